// The main window as the desktop reaches it: a document handed over at start-up, the window's
// keyboard shortcuts pressed on the real X display while the focus is inside CKEditor, and
// the web engine's own spell checking in the editing area. The platform's dialogs and
// message box are recorded instead of shown.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "StartupDocument.h"
#include "TextChecks.h"
#include "WindowGrab.h"
#include "Window_Main.h"

#include <DebugLog.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <tsButton.h>
#include <unistd.h>
#include <webkit2/webkit2.h>
#include <wx/simplebook.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Call = RecordingServices::Call;

namespace {

const fs::path dir = fs::temp_directory_path() / ("desktop-test-" + std::to_string(::getpid()));

class DesktopAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log = new DebugLog::Capture;
        fs::create_directories(dir);
        std::ofstream(dir / "notes.html") << "<p>Started with the notes</p>";
        // As the program does with the file it is given: handed over before the editor's
        // first page has even been built.
        window = Window_Main::instance();
        StartupDocument::openWhenReady(*window, {(dir / "notes.html").string()});
        ASSERT_TRUE(MainWindowRig::waitForEditor(window));
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
        delete log;
        fs::remove_all(dir);
    }

    void SetUp() override {
        services = MainWindowRig::recordServices(
                       window, {Call::Menus, Call::OpenDialog, Call::SaveDialog, Call::Messages,
                                Call::Clipboard, Call::About, Call::Printing, Call::Timers})
                       .get();
    }

    static wxWebView* editorView() { return window->controls().Pellam1->Pellamvw1->webView(); }

    // Runs a script in the editor page and returns its value as text (nothing on failure).
    static std::optional<std::string> evaluate(const std::string& script) {
        struct Answer {
            bool done = false;
            std::optional<std::string> value;
        };
        auto* answer = new Answer;
        webkit_web_view_evaluate_javascript(
            WEBKIT_WEB_VIEW(editorView()->GetNativeBackend()), script.c_str(), -1, nullptr, nullptr,
            nullptr,
            [](GObject* view, GAsyncResult* result, gpointer data) {
                auto* a = static_cast<Answer*>(data);
                if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(
                        WEBKIT_WEB_VIEW(view), result, nullptr)) {
                    gchar* text = jsc_value_to_string(value);
                    a->value = text;
                    g_free(text);
                    g_object_unref(value);
                }
                a->done = true;
            },
            answer);
        const bool done = waitUntil([answer] { return answer->done; }, 10s);
        auto value = answer->value;
        // An answer that never came still writes to its record later, so it stays alive.
        if (done)
            delete answer;
        return value;
    }

    // CKEditor's editing area, "left top width height" in the editor view.
    static std::optional<std::string> editingArea() {
        return evaluate(
            "(function() { var r = myCKE.ui.space('contents').$.getBoundingClientRect(); "
            "return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); })()");
    }

    // The keyboard focus in CKEditor's editing area, put there as the user does: a click.
    static bool focusInsideEditor() {
        window->Raise();
        int left = 0, top = 0, width = 0, height = 0;
        const auto area = editingArea();
        if (!area || std::sscanf(area->c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4)
            return false;
        wxUIActionSimulator sim;
        sim.MouseMove(editorView()->ClientToScreen(wxPoint(left + width / 2, top + height / 2)));
        sim.MouseClick();
        GtkWidget* engine = GTK_WIDGET(editorView()->GetNativeBackend());
        return waitUntil([engine] {
            return gtk_widget_has_focus(engine) && window->IsActive() &&
                   evaluate("String(myCKE.focusManager.hasFocus)") == "true";
        });
    }

    static void pressControl(int key) {
        wxUIActionSimulator sim;
        sim.Char(key, wxMOD_CONTROL);
    }

    static inline DebugLog::Capture* log = nullptr;
    static inline Window_Main* window = nullptr;
    RecordingServices* services = nullptr;
};

TEST_F(DesktopAccessTest, theStartFileIsInTheEditorAndCtrlSInsideItProposesItsName) {
    // Still there once the editor has settled: the first page did not replace it.
    ASSERT_TRUE(waitUntil([] {
        return contains(window->controls().Pellam1->rawHTML(), "<p>Started with the notes</p>");
    }));
    EXPECT_EQ(window->commands().ck_filename, "notes.html");

    ASSERT_TRUE(focusInsideEditor());
    pressControl('S');
    ASSERT_TRUE(waitUntil([&] { return !services->proposedNames.empty(); }));
    // The file it was started with, whole, so the dialog opens in its folder.
    ASSERT_EQ(services->proposedNames.size(), 1u);
    const fs::path proposed = services->proposedNames[0];
    EXPECT_TRUE(proposed.is_absolute()) << proposed;
    EXPECT_EQ(proposed.filename(), "notes.html");
    EXPECT_TRUE(services->messages.empty());
}

TEST_F(DesktopAccessTest, ctrlTwoAndCtrlOneSwitchTheViewsAsTheirButtonsDo) {
    ASSERT_TRUE(focusInsideEditor());
    pressControl('2');
    ASSERT_TRUE(waitUntil([] { return window->controls().PagePanel1->GetSelection() == 2; }));
    EXPECT_TRUE(window->controls().tsButton_Preview->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Editor->Pressed());
    EXPECT_TRUE(window->controls().tsButton_Print->IsEnabled());
    EXPECT_FALSE(window->controls().tsButton_Clear->IsEnabled());

    // Back, from wherever the focus went with the page.
    pressControl('1');
    ASSERT_TRUE(waitUntil([] { return window->controls().PagePanel1->GetSelection() == 0; }));
    EXPECT_TRUE(window->controls().tsButton_Editor->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Preview->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Print->IsEnabled());
    EXPECT_TRUE(window->controls().tsButton_Clear->IsEnabled());
}

TEST_F(DesktopAccessTest, ctrlPFromTheEditorShowsThePreviewAndPrintsIt) {
    ASSERT_TRUE(focusInsideEditor());
    pressControl('P');
    ASSERT_TRUE(waitUntil([&] { return !services->delays.empty(); }));
    EXPECT_EQ(services->delays, std::vector<int>{500});
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 2);
    EXPECT_TRUE(window->controls().tsButton_Preview->Pressed());

    window->controls().tsButton_Editor->Pressed(true);
    ASSERT_EQ(window->controls().PagePanel1->GetSelection(), 0);
}

TEST_F(DesktopAccessTest, ctrlOInsideTheEditorShowsTheOpenDialogAtOnceAndF1TheHelpMenu) {
    ASSERT_TRUE(focusInsideEditor());
    pressControl('O');
    ASSERT_TRUE(waitUntil([&] { return services->openDialogs == 1; }));
    EXPECT_TRUE(services->menus.empty());

    ASSERT_TRUE(focusInsideEditor());
    wxUIActionSimulator sim;
    sim.Char(WXK_F1);
    ASSERT_TRUE(waitUntil([&] { return !services->menus.empty(); }));
    EXPECT_EQ(services->menus.at(0).items,
              (std::vector<std::string>{"Help Topics", "Check For Update", "-", "About"}));
}

// The keys the window takes never reach CKEditor; a key that is not a shortcut still does.
TEST_F(DesktopAccessTest, theShortcutsDoNotAlsoActInsideCKEditor) {
    ASSERT_TRUE(focusInsideEditor());
    ASSERT_EQ(evaluate("window.keysSeen = []; myCKE.on('key', function(e) { "
                       "keysSeen.push(e.data.keyCode); }); 'ok'"),
              "ok");
    pressControl('S');
    pressControl('O');
    // Ctrl+I: italic, CKEditor's own.
    pressControl('I');
    ASSERT_TRUE(waitUntil([] {
        return evaluate("keysSeen.indexOf(CKEDITOR.CTRL + 73) >= 0 ? 'yes' : 'no'") == "yes";
    }));
    EXPECT_EQ(evaluate("keysSeen.filter(function(k) { return k == CKEDITOR.CTRL + 83 || "
                       "k == CKEDITOR.CTRL + 79; }).length"),
              "0");
    EXPECT_TRUE(waitUntil([&] { return services->openDialogs == 1; }));
    EXPECT_EQ(services->proposedNames.size(), 1u);
}

TEST_F(DesktopAccessTest, eachShortcutIsNamedInItsButtonsTooltip) {
    const std::vector<std::pair<tsButton*, std::string>> expected = {
        {window->controls().tsButton_Open, "Open (Ctrl+O)\nFrom Clipboard: Ctrl+Shift+O"},
        {window->controls().tsButton_Save, "Save (Ctrl+S)\nTo Clipboard: Ctrl+Shift+S"},
        {window->controls().tsButton_Print, "Print (Ctrl+P)"},
        {window->controls().tsButton_Preview, "Preview (Ctrl+2)"},
        {window->controls().tsButton_Help, "Help (F1)"},
    };
    for (const auto& [button, tooltip] : expected)
        EXPECT_EQ(button->GetToolTipText().utf8_string(), tooltip) << button->GetName();
    EXPECT_EQ(window->controls().tsButton_Editor->GetToolTipText().BeforeFirst('\n'),
              "Editor (Ctrl+1)");
    EXPECT_TRUE(window->controls().tsButton_Editor->GetToolTipText().Contains("Ctrl+right-click"));
}

// A file that cannot be read, and more than one file: each said, and nothing opened.
TEST_F(DesktopAccessTest, anUnreadableStartFileOrMoreThanOneAreReportedNotOpened) {
    const std::string before = window->commands().ck_filename;
    std::ofstream(dir / "other.html") << "<p>Not wanted</p>";
    const std::string missing = (dir / "missing.html").string();
    const std::string other = (dir / "other.html").string();
    const std::vector<std::vector<std::string>> cases = {{missing}, {other, other}};
    for (const auto& files : cases) {
        const size_t said = services->messages.size();
        StartupDocument::openWhenReady(*window, files);
        window->controls().Pellam1->reloadEditor("");
        ASSERT_TRUE(waitUntil([&] { return services->messages.size() == said + 1; }, 60s));
    }
    EXPECT_TRUE(contains(services->messages[0], "missing.html")) << services->messages[0];
    EXPECT_EQ(services->messages[1], "HTML Editor opens one file at a time and was given 2:\n" +
                                         other + "\n" + other +
                                         "\nOpen one of them with Open, From File.");
    EXPECT_EQ(window->commands().ck_filename, before);
    EXPECT_FALSE(contains(window->controls().Pellam1->rawHTML(), "Not wanted"));
}

// Every address the editor's web view asks for while it builds a page.
void recordRequest(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                   gpointer requests) {
    static_cast<std::vector<std::string>*>(requests)->push_back(
        webkit_web_resource_get_uri(resource));
}

TEST_F(DesktopAccessTest, spellingIsTheEnginesOwnAndTheEditorAsksNothingOfTheNetwork) {
    auto* view = WEBKIT_WEB_VIEW(editorView()->GetNativeBackend());
    std::vector<std::string> requests;
    const gulong handler =
        g_signal_connect(view, "resource-load-started", G_CALLBACK(recordRequest), &requests);
    const std::string before = window->controls().Pellam1->ckVersion();
    bool ready = false;
    auto previous = window->controls().Pellam1->ckReady;
    window->controls().Pellam1->ckReady = [&](const std::string& v) {
        ready = true;
        previous(v);
    };
    window->controls().Pellam1->reloadEditor("<p>Checked here</p>");
    EXPECT_TRUE(waitUntil([&] { return ready; }, 60s));
    window->controls().Pellam1->ckReady = previous;

    // The cloud checker is not in the editor; the engine checks the editing area.
    EXPECT_EQ(evaluate("String(!!myCKE.plugins.scayt || !!myCKE.plugins.wsc)"), "false");
    ASSERT_TRUE(waitUntil([] { return evaluate("String(!!myCKE.editable())") == "true"; }));
    EXPECT_EQ(evaluate("String(myCKE.editable().$.spellcheck)"), "true");
    WebKitWebContext* context = webkit_web_view_get_context(view);
    EXPECT_TRUE(webkit_web_context_get_spell_checking_enabled(context));
    const gchar* const* languages = webkit_web_context_get_spell_checking_languages(context);
    ASSERT_NE(languages, nullptr);
    EXPECT_NE(languages[0], nullptr);

    g_signal_handler_disconnect(view, handler);
    EXPECT_FALSE(requests.empty());
    for (const std::string& uri : requests)
        EXPECT_EQ(uri.rfind("file:", 0), 0u) << uri;
}

// The whole window with its menu bar, as the display shows it.
wxImage grabFrame(wxWindow* frame) {
    const wxRect r = frame->GetScreenRect();
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!pixbuf)
        return {};
    wxImage image(r.width, r.height);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// The red marks under misspelt words, counted in CKEditor's editing area as the display
// shows it.
int redMarksInEditingArea(wxWindow* view, const std::string& area) {
    int left = 0, top = 0, width = 0, height = 0;
    if (std::sscanf(area.c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4)
        return -1;
    const wxImage image = grabClientArea(view);
    int red = 0;
    for (int y = top; y < top + height && y < image.GetHeight(); ++y)
        for (int x = left; x < left + width && x < image.GetWidth(); ++x)
            // The marks are drawn smoothed, so their dots are reddish rather than pure red;
            // text and its smoothing stay grey.
            if (image.GetRed(x, y) >= 170 && image.GetRed(x, y) - image.GetGreen(x, y) >= 60 &&
                image.GetRed(x, y) - image.GetBlue(x, y) >= 60)
                ++red;
    return red;
}

TEST_F(DesktopAccessTest, aMisspeltWordIsUnderlinedAsItIsTypedAndCtrlRightClickOffersSuggestions) {
    ASSERT_TRUE(waitUntil([] { return evaluate("typeof myCKE") == "object"; }));
    const auto area =
        evaluate("(function() { var r = myCKE.ui.space('contents').$.getBoundingClientRect(); "
                 "return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); })()");
    ASSERT_TRUE(area);
    // The paragraph is typed into a small page, which the misspelt round leaves as the
    // screenshot of the main window that the program's desktop metadata shows.
    const std::string page = "<h1>Garden club</h1><p>.</p><ul><li>Seed swap on Saturday</li>"
                             "<li>Bring your own pots</li></ul>";
    const auto typeInto = [&](const std::string& text, const std::string& word) {
        window->controls().Pellam1->loadData(page, false);
        EXPECT_TRUE(
            waitUntil([] { return contains(window->controls().Pellam1->rawHTML(), "<p>.</p>"); }));
        EXPECT_TRUE(focusInsideEditor());
        ASSERT_EQ(evaluate("var r = myCKE.createRange(); "
                           "r.selectNodeContents(myCKE.editable().findOne('p')); "
                           "r.select(); 'ok'"),
                  "ok");
        wxUIActionSimulator sim;
        sim.Text(text.c_str());
        EXPECT_TRUE(
            waitUntil([&] { return contains(window->controls().Pellam1->rawHTML(), word); }));
    };

    typeInto("the roses need watering every morning ", "every morning");
    // The same paint that shows the words would show their marks.
    ASSERT_TRUE(waitUntil([&] { return redMarksInEditingArea(editorView(), *area) == 0; }));
    saveScreenshot(grabClientArea(editorView()), "spelling_correct");
    EXPECT_EQ(redMarksInEditingArea(editorView(), *area), 0);

    typeInto("the roses need waterring every mornning ", "every mornning");
    EXPECT_TRUE(waitUntil([&] { return redMarksInEditingArea(editorView(), *area) > 20; }));
    saveScreenshot(grabClientArea(editorView()), "spelling_misspelt");
    saveScreenshot(grabFrame(window), "main-window");

    // Ctrl+right-click on the word: the engine's own menu, with its suggestions, instead of
    // CKEditor's. The menu is looked at and not shown.
    const auto word =
        evaluate("(function() { var doc = myCKE.document.$, t,"
                 " walk = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);"
                 " while ((t = walk.nextNode()) && t.data.indexOf('waterring') < 0) {}"
                 " var i = t.data.indexOf('waterring'), r = doc.createRange();"
                 " r.setStart(t, i + 2); r.setEnd(t, i + 3);"
                 " var b = r.getBoundingClientRect(), f = myCKE.window.$.frameElement"
                 ".getBoundingClientRect();"
                 " return [f.left + b.left + b.width / 2, f.top + b.top + b.height / 2]"
                 ".map(Math.round).join(' '); })()");
    int x = 0, y = 0;
    ASSERT_TRUE(word && std::sscanf(word->c_str(), "%d %d", &x, &y) == 2);
    std::vector<int> actions;
    auto* view = WEBKIT_WEB_VIEW(editorView()->GetNativeBackend());
    const gulong handler = g_signal_connect(
        view, "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer seen) -> gboolean {
            for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
                static_cast<std::vector<int>*>(seen)->push_back(
                    webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(i->data)));
            return TRUE;
        }),
        &actions);
    wxUIActionSimulator sim;
    sim.MouseMove(editorView()->ClientToScreen(wxPoint(x, y)));
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    sim.KeyUp(WXK_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !actions.empty(); }));
    g_signal_handler_disconnect(view, handler);
    EXPECT_NE(std::find(actions.begin(), actions.end(), WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS),
              actions.end());
    EXPECT_NE(std::find(actions.begin(), actions.end(), WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING),
              actions.end());
}

} // namespace
