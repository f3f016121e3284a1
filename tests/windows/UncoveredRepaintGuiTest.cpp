// What a menu or the About window covered shows again as soon as it closes: the editor and the
// preview repaint what was under it without waiting for a change of their own. Run on a display
// with a window manager and no compositor, where nothing keeps a copy of a covered window.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "WindowGrab.h"
#include "Window_About.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <cstring>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string>
#include <tsButton.h>
#include <wx/simplebook.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;

namespace {

// Pixels that differ between two grabs of the same size, within `area`.
int differing(const wxImage& a, const wxImage& b, const wxRect& area) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    const wxRect within = area.Intersect(wxRect(a.GetSize()));
    int n = 0;
    for (int y = within.GetTop(); y <= within.GetBottom(); ++y)
        for (int x = within.GetLeft(); x <= within.GetRight(); ++x)
            n += pixelAt(a, x, y) != pixelAt(b, x, y);
    return n;
}

bool same(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Where the last shown pop-up or dialog was on the screen.
wxRect covered;

void noteCover(GtkWindow* shown) {
    int x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(shown, &x, &y);
    gtk_window_get_size(shown, &w, &h);
    covered = wxRect(x, y, w, h);
}

// The shown pop-up window of a menu, once it is on screen.
GtkWindow* shownPopup() {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* w = all; w; w = w->next)
        if (gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_POPUP &&
            gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            found = GTK_WINDOW(w->data);
    g_list_free(all);
    return found;
}

class UncoveredRepaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = Window_Main::instance();
        ASSERT_TRUE(MainWindowRig::waitForEditor(window));
        std::string body;
        for (int i = 0; i < 12; ++i)
            body += "<p>Line " + std::to_string(i) + " of a document that fills the view</p>";
        window->controls().Pellam1->loadData(body, false);
        ASSERT_TRUE(waitUntil([] {
            return window->controls().Pellam1->rawHTML().find("Line 11") != std::string::npos;
        }));
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
    }

    // The page panel as shown once it has stopped changing.
    static wxImage settled() {
        wxImage last = grabClientArea(window->controls().PagePanel1);
        wxImage now;
        waitUntil([&] {
            now = grabClientArea(window->controls().PagePanel1);
            const bool still = same(now, last);
            last = now;
            // Black: nothing painted yet; the editor's background: no page painted yet.
            const unsigned corner = pixelAt(now, 5, 5);
            return still && corner != 0x000000u && corner != 0xA38585u;
        });
        return now;
    }

    // Opens the Help menu with a real click and leaves it with Escape once it is shown.
    static void openAndLeaveHelpMenu() {
        wxUIActionSimulator sim;
        bool shown = false;
        const auto leave = [&](wxMenuEvent& event) {
            event.Skip();
            if (shown)
                return;
            shown = true;
            window->CallAfter([&] {
                waitUntil([] { return shownPopup() != nullptr; });
                drainEvents();
                if (GtkWindow* popup = shownPopup())
                    noteCover(popup);
                sim.Char(WXK_ESCAPE);
            });
        };
        window->Bind(wxEVT_MENU_OPEN, leave);
        tsButton* help = window->controls().tsButton_Help;
        sim.MouseMove(help->ClientToScreen(wxPoint(help->GetSize().x / 2, help->GetSize().y / 2)));
        drainEvents();
        sim.MouseClick();
        EXPECT_TRUE(waitUntil([&] { return shown; }));
        drainEvents();
        window->Unbind(wxEVT_MENU_OPEN, leave);
        sim.MouseMove(window->ClientToScreen(wxPoint(10, window->GetClientSize().y - 10)));
    }

    static void showAndCloseAbout() {
        Window_About* about = Window_About::instance("4.22.1");
        // Over the page panel's middle, where the document is.
        about->Bind(wxEVT_SHOW, [about](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown())
                about->CallAfter([about] {
                    waitUntil([about] { return about->IsShownOnScreen(); });
                    drainEvents();
                    covered = about->GetScreenRect();
                    about->EndModal(wxID_OK);
                });
        });
        about->CentreOnParent();
        Window_About::showModal("4.22.1");
    }

    void expectRepaintedAfter(const std::string& name, void (*cover)()) {
        const wxImage before = settled();
        saveScreenshot(before, name + "-before");
        covered = wxRect();
        cover();
        // The part of the page panel that was covered, in the panel's own coordinates.
        const wxRect panel = window->controls().PagePanel1->GetScreenRect();
        wxRect area = covered.Intersect(panel);
        area.Offset(-panel.GetPosition());
        ASSERT_FALSE(area.IsEmpty()) << "nothing of the page panel was covered";
        // What the display shows once the uncovering has been handled, and stays there.
        wxImage after;
        const bool restored = waitUntil([&] {
            after = grabClientArea(window->controls().PagePanel1);
            if (differing(after, before, area) != 0)
                return false;
            drainEvents();
            after = grabClientArea(window->controls().PagePanel1);
            return differing(after, before, area) == 0;
        });
        saveScreenshot(after, name + "-after");
        EXPECT_TRUE(restored) << differing(after, before, area) << " pixels of the " << area.width
                              << "x" << area.height << " covered at " << area.x << "," << area.y
                              << " still differ";
    }

    static inline Window_Main* window = nullptr;
};

TEST_F(UncoveredRepaint, theEditorShowsWhatAMenuCoveredOnceItCloses) {
    expectRepaintedAfter("editor-menu", &openAndLeaveHelpMenu);
}

TEST_F(UncoveredRepaint, theEditorShowsWhatTheAboutWindowCoveredOnceItCloses) {
    expectRepaintedAfter("editor-about", &showAndCloseAbout);
}

TEST_F(UncoveredRepaint, thePreviewShowsWhatAMenuOrTheAboutWindowCoveredOnceTheyClose) {
    window->commands().tsButton_Preview_Action();
    ASSERT_TRUE(waitUntil([] {
        return !window->controls().HTMLViewer1->IsBusy() &&
               window->controls().HTMLViewer1->GetPageSource().Contains("Line 11");
    }));
    expectRepaintedAfter("preview-menu", &openAndLeaveHelpMenu);
    expectRepaintedAfter("preview-about", &showAndCloseAbout);
    window->controls().tsButton_Editor->Pressed(true);
    window->commands().tsButton_Editor_Action();
}

} // namespace
