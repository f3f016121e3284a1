// The desktop switching between light and dark while the program runs, driven through a
// stand-in settings portal on this test's private session bus (the test runs under its own
// dbus-run-session). Each real change reloads the editor once with the matching skin and the
// document it held; the strips repaint in the new colours.

#include "App.h"
#include "AppearanceFollower.h"
#include "AppearanceWx.h"
#include "EventWait.h"
#include "WindowGrab.h"
#include "Window_Main.h"

#include <DebugLog.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <csignal>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string>
#include <wx/webview.h>

using namespace testing_support;

namespace {
constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
const std::string document = "<p>Kept across the switch</p>";

class StandInPortal {
public:
    explicit StandInPortal(unsigned scheme) {
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        const std::string schemeText = std::to_string(scheme);
        gchar* argv[] = {const_cast<gchar*>("/usr/bin/python3"),
                         const_cast<gchar*>(HTMLED_STAND_IN_PORTAL),
                         const_cast<gchar*>(schemeText.c_str()), nullptr};
        GError* error = nullptr;
        if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &pid_,
                           &error)) {
            ADD_FAILURE() << "cannot start the stand-in portal: " << error->message;
            g_error_free(error);
        }
    }
    ~StandInPortal() {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
        if (bus_)
            g_object_unref(bus_);
    }

    bool onBus() const {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", portalName), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        return owned;
    }

    void setColorScheme(unsigned scheme) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, portalName, portalPath, "org.htmled.StandInPortal", "SetColorScheme",
            g_variant_new("(u)", scheme), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }

private:
    GDBusConnection* bus_ = nullptr;
    GPid pid_ = 0;
};

int readyLines(const DebugLog::Capture& log) {
    int n = 0;
    for (const auto& line : log.lines())
        n += line.rfind("ckReady: 4.22.1", 0) == 0;
    return n;
}

std::string evaluate(Window_Main* window, const std::string& script) {
    wxString result;
    window->controls().Pellam1->Pellamvw1->webView()->RunScript(wxString::FromUTF8(script),
                                                                &result);
    return result.utf8_string();
}

void expectStrips(Window_Main* window, bool dark) {
    const unsigned fill = dark ? 0x1B1B1B : 0xEFEFEF;
    const unsigned rule = dark ? 0x2A2A2A : 0xD8D8D8;
    wxImage shot;
    waitUntil(
        [&] {
            shot = grabClientArea(window);
            return pixelAt(shot, 400, 20) == fill && pixelAt(shot, 100, 739) == rule;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(pixelAt(shot, 400, 20), fill);
    EXPECT_EQ(pixelAt(shot, 400, 39), rule);
    EXPECT_EQ(pixelAt(shot, 100, 739), rule);
}
} // namespace

TEST(AppearanceFromThePortal, eachRealChangeReloadsTheEditorOnceWithItsSkinAndTheDocument) {
    StandInPortal portal(1);
    ASSERT_TRUE(waitUntil([&] { return portal.onBus(); }));

    DebugLog::Capture log;
    AppearanceFollower follower(&App::AppearanceChanged);
    // Read at start: the desktop prefers dark, so the window opens dark.
    EXPECT_TRUE(Appearance::isDark());
    Window_Main* window = Window_Main::instance();
    ASSERT_TRUE(waitUntil(
        [&] { return readyLines(log) >= 1 && !window->controls().Pellam1->ckSkin.empty(); }));
    EXPECT_EQ(window->controls().Pellam1->ckSkin, "moono-dark");
    expectStrips(window, true);

    window->controls().Pellam1->loadData(document, false);
    ASSERT_TRUE(waitUntil([&] {
        return window->controls().Pellam1->rawHTML().find("Kept across the switch") !=
               std::string::npos;
    }));

    struct Step {
        unsigned scheme;
        bool dark;
        const char* skin;
    };
    // 2 and 0 both mean light; the repeated 2 is no change and must not reload.
    for (const Step step : {Step{2, false, "moono-lisa"}, Step{1, true, "moono-dark"},
                            Step{0, false, "moono-lisa"}}) {
        SCOPED_TRACE(step.skin);
        const int readyBefore = readyLines(log);
        if (step.scheme == 1)
            portal.setColorScheme(2); // the same appearance as now
        portal.setColorScheme(step.scheme);
        ASSERT_TRUE(waitUntil([&] {
            return window->controls().Pellam1->ckSkin == step.skin && readyLines(log) > readyBefore;
        }));
        EXPECT_EQ(readyLines(log), readyBefore + 1);
        EXPECT_EQ(Appearance::isDark(), step.dark);
        EXPECT_EQ(evaluate(window, "CKEDITOR.skinName"), step.skin);
        EXPECT_NE(evaluate(window, "CKEDITOR.instances[Object.keys(CKEDITOR.instances)[0]]"
                                   ".getData()")
                      .find("Kept across the switch"),
                  std::string::npos);
        EXPECT_NE(window->controls().Pellam1->rawHTML().find("Kept across the switch"),
                  std::string::npos);
        expectStrips(window, step.dark);
        saveScreenshot(grabClientArea(window),
                       std::string("portal-switch-") + (step.dark ? "dark" : "light"));
    }

    // The loaded document counts as unsaved work; forced, the close asks nothing.
    window->Close(/*force=*/true);
    drainEvents();
}

// Without any portal: a desktop that switches GTK's theme variant (as a settings daemon does
// through XSETTINGS) reaches the program through wx's system-colour event alone.
TEST(AppearanceFromGtk, aThemeSwitchWithoutAPortalAlsoReloadsTheEditorOnce) {
    GtkSettings* settings = gtk_settings_get_default();
    auto desktopSwitchesGtk = [settings](bool dark) {
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
        g_object_set(settings, "gtk-theme-name", "Adwaita", nullptr);
    };
    desktopSwitchesGtk(false);
    drainEvents();

    DebugLog::Capture log;
    AppearanceFollower follower(&App::AppearanceChanged);
    Window_Main* window = Window_Main::instance();
    ASSERT_TRUE(waitUntil(
        [&] { return readyLines(log) >= 1 && !window->controls().Pellam1->ckSkin.empty(); }));
    EXPECT_EQ(window->controls().Pellam1->ckSkin, "moono-lisa");

    for (const bool dark : {true, false}) {
        const int readyBefore = readyLines(log);
        const std::string skin = dark ? "moono-dark" : "moono-lisa";
        desktopSwitchesGtk(dark);
        ASSERT_TRUE(waitUntil([&] {
            return window->controls().Pellam1->ckSkin == skin && readyLines(log) > readyBefore;
        }));
        EXPECT_EQ(readyLines(log), readyBefore + 1);
        expectStrips(window, dark);
    }

    window->Close();
    drainEvents();
}

// The switch rebuilds the editor; the user's caret, the scroll position and the keyboard come
// back with the document.
TEST(AppearanceFromThePortal, theSwitchKeepsTheCaretTheScrollPositionAndTheFocus) {
    StandInPortal portal(2);
    ASSERT_TRUE(waitUntil([&] { return portal.onBus(); }));
    DebugLog::Capture log;
    AppearanceFollower follower(&App::AppearanceChanged);
    Window_Main* window = Window_Main::instance();
    ASSERT_TRUE(waitUntil([&] { return readyLines(log) >= 1; }));
    std::string paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs += "<p>Paragraph " + std::to_string(i) + "</p>";
    window->controls().Pellam1->loadData(paragraphs, false);
    ASSERT_TRUE(waitUntil([&] {
        return window->controls().Pellam1->rawHTML().find("Paragraph 299") != std::string::npos;
    }));
    // The caret inside paragraph 200, the view scrolled to it, the keyboard in the editor.
    window->controls().Pellam1->Pellamvw1->webView()->SetFocus();
    evaluate(window, "var p = myCKE.editable().find('p').getItem(200);"
                     "var r = myCKE.createRange(); r.setStart(p.getFirst(), 5); r.collapse(true);"
                     "myCKE.focus(); myCKE.getSelection().selectRanges([r]);"
                     "myCKE.window.$.scrollTo(0, 3000); 'ok'");
    const std::string caret = "myCKE.getSelection().getStartElement().getText() + ':' + "
                              "myCKE.getSelection().getRanges()[0].startOffset";
    ASSERT_EQ(evaluate(window, caret), "Paragraph 200:5");
    const std::string scrolled = evaluate(window, "String(myCKE.window.$.scrollY)");
    ASSERT_NE(scrolled, "0");

    const int readyBefore = readyLines(log);
    portal.setColorScheme(1);
    ASSERT_TRUE(waitUntil([&] { return readyLines(log) > readyBefore; }));
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(window, "String(myCKE.focusManager.hasFocus)") == "true" &&
               evaluate(window, caret) == "Paragraph 200:5" &&
               evaluate(window, "String(myCKE.window.$.scrollY)") == scrolled;
    }));
    EXPECT_EQ(evaluate(window, "String(myCKE.focusManager.hasFocus)"), "true");
    EXPECT_EQ(evaluate(window, caret), "Paragraph 200:5");
    EXPECT_EQ(evaluate(window, "String(myCKE.window.$.scrollY)"), scrolled);
    window->Close(/*force=*/true);
    drainEvents();
}
