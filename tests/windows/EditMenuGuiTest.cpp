// The Edit menu used with the mouse, on the real main window with CKEditor: the pointer opens
// the menu in the menu bar and clicks its items, so the menu takes the focus while it is open
// as it does for a person. Each item must act on the view that had the focus before, and be
// greyed when that view cannot carry it out.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "PageProbe.h"
#include "TextChecks.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <Pellamvw.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <tsButton.h>
#include <wx/menu.h>
#include <wx/simplebook.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;

namespace {

wxPoint centreOnScreen(GtkWidget* widget) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxPoint(x + a.x + a.width / 2, y + a.y + a.height / 2);
}

std::string clipboardText() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

class EditMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = Window_Main::instance();
        ASSERT_TRUE(MainWindowRig::waitForEditor(window));
        ASSERT_TRUE(MainWindowRig::activate(window));
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
    }

    static wxWebView* editorView() { return window->controls().Pellam1->Pellamvw1->webView(); }
    static const std::string& raw() { return window->controls().Pellam1->rawHTML(); }
    static wxMenu* editMenu() { return window->GetMenuBar()->GetMenu(1); }

    // Clicks into a view, as a person does before using the menu.
    static void clickInto(wxWindow* view, wxPoint at = wxPoint(300, 200)) {
        sim.MouseMove(view->ClientToScreen(at));
        sim.MouseClick();
        GtkWidget* engine = GTK_WIDGET(static_cast<wxWebView*>(view)->GetNativeBackend());
        ASSERT_TRUE(waitUntil(
            [&] { return gtk_window_get_focus(GTK_WINDOW(window->GetHandle())) == engine; }));
    }

    // Opens the Edit menu with the pointer and waits until the focused view has told which
    // items it can carry out, as `expected` says (undo, cut, copy, paste, delete, select all;
    // nothing where either will do).
    static void openEditMenu(const std::vector<std::optional<bool>>& expected) {
        sim.MouseMove(centreOnScreen(editMenu()->m_owner));
        sim.MouseClick();
        ASSERT_TRUE(waitUntil([] { return gtk_widget_get_mapped(editMenu()->m_menu) != 0; }));
        std::vector<bool> seen;
        const bool matched = waitUntil(
            [&] {
                seen.clear();
                bool all = true;
                for (size_t i = 0; i < std::size(ids); ++i) {
                    seen.push_back(editMenu()->FindItem(ids[i])->IsEnabled());
                    all = all && (!expected[i] || *expected[i] == seen.back());
                }
                return all;
            },
            10s);
        if (!matched)
            closeMenu();
        ASSERT_TRUE(matched) << ::testing::PrintToString(seen);
    }
    static void clickItem(int id) {
        sim.MouseMove(centreOnScreen(editMenu()->FindItem(id)->GetMenuItem()));
        sim.MouseClick();
        ASSERT_TRUE(waitUntil([] { return !gtk_widget_get_mapped(editMenu()->m_menu); }));
    }
    static void closeMenu() {
        sim.Char(WXK_ESCAPE);
        waitUntil([] { return !gtk_widget_get_mapped(editMenu()->m_menu); });
    }

    static std::optional<std::string> selectedInEditor() {
        return evalInPage(editorView(), "myCKE.getSelection().getSelectedText()");
    }

    static constexpr int ids[] = {wxID_UNDO,  wxID_CUT,   wxID_COPY,
                                  wxID_PASTE, wxID_CLEAR, wxID_SELECTALL};
    static inline Window_Main* window = nullptr;
    static inline wxUIActionSimulator sim;
};

TEST_F(EditMenuTest, theItemsActOnTheEditorThatHadTheFocus) {
    window->controls().Pellam1->loadData("<p>hello world</p>", false);
    ASSERT_TRUE(waitUntil([] { return contains(raw(), "hello world"); }));
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "on the clipboard", -1);
    clickInto(editorView());
    ASSERT_TRUE(waitUntil(
        [] { return evalInPage(editorView(), "myCKE.focusManager.hasFocus") == "true"; }));
    ASSERT_TRUE(MainWindowRig::type(window, "typed"));

    // Nothing selected: no cut, copy or delete; CKEditor has the typing to undo.
    openEditMenu({true, false, false, true, false, true});
    clickItem(wxID_UNDO);
    ASSERT_TRUE(waitUntil([] { return !contains(raw(), "typed"); })) << raw();
    EXPECT_TRUE(contains(raw(), "hello world"));

    openEditMenu({true, false, false, true, false, true});
    clickItem(wxID_SELECTALL);
    ASSERT_TRUE(waitUntil([] { return selectedInEditor() == "hello world"; }));

    openEditMenu({true, true, true, true, true, true});
    clickItem(wxID_COPY);
    ASSERT_TRUE(waitUntil([] { return clipboardText() == "hello world"; }));

    openEditMenu({true, true, true, true, true, true});
    clickItem(wxID_CUT);
    ASSERT_TRUE(waitUntil([] { return !contains(raw(), "hello world"); })) << raw();

    openEditMenu({true, false, false, true, false, true});
    clickItem(wxID_PASTE);
    ASSERT_TRUE(waitUntil([] { return contains(raw(), "hello world"); })) << raw();

    openEditMenu({true, false, false, true, false, true});
    clickItem(wxID_SELECTALL);
    ASSERT_TRUE(waitUntil([] { return selectedInEditor() == "hello world"; }));
    openEditMenu({true, true, true, true, true, true});
    clickItem(wxID_CLEAR);
    ASSERT_TRUE(waitUntil([] { return !contains(raw(), "hello world"); })) << raw();
}

TEST_F(EditMenuTest, inThePreviewOnlySelectAllAndCopyOfASelectionWork) {
    window->controls().Pellam1->loadData("<p>previewed text</p>", false);
    ASSERT_TRUE(waitUntil([] { return contains(raw(), "previewed text"); }));
    window->commands().tsButton_Preview_Action();
    window->controls().tsButton_Preview->Pressed(true);
    wxWebView* preview = window->controls().HTMLViewer1;
    ASSERT_TRUE(waitUntil(
        [&] { return evalInPage(preview, "document.body.innerText") == "previewed text"; }));
    clickInto(preview, wxPoint(600, 400));

    // Whether a click in a page leaves something to copy is the engine's to say.
    openEditMenu({false, false, std::nullopt, false, false, true});
    clickItem(wxID_SELECTALL);
    ASSERT_TRUE(waitUntil([&] {
        return evalInPage(preview, "window.getSelection().toString()") == "previewed text";
    }));
    openEditMenu({false, false, true, false, false, true});
    clickItem(wxID_COPY);
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "previewed text"; }));

    window->commands().tsButton_Editor_Action();
    window->controls().tsButton_Editor->Pressed(true);
}

// The view that had the focus is hidden now (the other page shows): the items have nothing
// to act on.
TEST_F(EditMenuTest, aHiddenViewGetsNothing) {
    clickInto(editorView());
    window->commands().tsButton_Preview_Action();
    window->controls().tsButton_Preview->Pressed(true);
    openEditMenu({false, false, false, false, false, false});
    closeMenu();
    window->commands().tsButton_Editor_Action();
    window->controls().tsButton_Editor->Pressed(true);
}

// The shortcuts reach the focused view whatever the items showed when the menu was last
// open: here they were all greyed.
TEST_F(EditMenuTest, theShortcutsWorkWhateverTheItemsLastShowed) {
    window->controls().Pellam1->loadData("<p>by keyboard</p>", false);
    ASSERT_TRUE(waitUntil([] { return contains(raw(), "by keyboard"); }));
    window->commands().tsButton_Preview_Action();
    window->controls().tsButton_Preview->Pressed(true);
    openEditMenu({false, false, false, false, false, false});
    closeMenu();
    window->commands().tsButton_Editor_Action();
    window->controls().tsButton_Editor->Pressed(true);

    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);
    clickInto(editorView());
    ASSERT_TRUE(waitUntil(
        [] { return evalInPage(editorView(), "myCKE.focusManager.hasFocus") == "true"; }));
    sim.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(waitUntil([] { return selectedInEditor() == "by keyboard"; }));
    sim.Char('c', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "by keyboard"; }));
}

} // namespace
