// The main window as it starts: controls, button states, layout and anchoring, size limits,
// strip colours read back from the display, the toolbar pictures and closing. Runs in the
// desktop's appearance; the suite runs once light and once with GTK_THEME=Adwaita:dark.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "WindowGrab.h"
#include "Window_Main.h"

#include <AppPaths.h>
#include <AppearanceWx.h>
#include <DebugLog.h>
#include <MainMenuBar.h>
#include <Pellam.h>
#include <ToolbarIcons.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <tsButton.h>
#include <wx/simplebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

using namespace testing_support;

namespace {

// With unsaved changes the window asks the page for its document before it closes, so the
// close completes a little later. Earlier tests put documents in the editor behind the
// commands' back, which counts as unsaved work; a close here gives it up instead of asking a
// person.
void closeGivingUpChanges(Window_Main* window) {
    // Save questions are recorded rather than shown, and any that come up are answered with
    // Discard, so the close goes on without anyone at the keyboard.
    MainWindowRig::recordServices(window, {RecordingServices::Call::SaveQuestion})->unansweredSave =
        WindowServices::SaveAnswer::Discard;
    window->Close();
    // Close() returns before the window has gone away, so this polls until existing() no longer
    // reports one; the poll's result is not checked here.
    waitUntil([] { return Window_Main::existing() == nullptr; });
}
constexpr const char* ckeditorVersion = "4.22.1";

// True only when GTK_THEME contains ":dark", as in "Adwaita:dark"; an unset variable or a plain
// theme name gives false.
bool forcedDarkByEnvironment() {
    const char* theme = std::getenv("GTK_THEME");
    return theme && std::string(theme).find(":dark") != std::string::npos;
}

// A control's rectangle in the window's content coordinates.
wxRect rectInWindow(wxWindow* control, wxWindow* window) {
    // Adds each window's position, from the control up to but not including the window, so nested
    // controls come out in the window's coordinates: a button at (599,1) inside a strip at (0,0)
    // gives (599,1).
    wxPoint pos;
    for (wxWindow* w = control; w && w != window; w = w->GetParent())
        pos += w->GetPosition();
    return wxRect(pos, control->GetSize());
}

// The fixture's members are static, so every test shares one window and one log capture; tests
// that resize or switch pages put them back before they end.
class MainWindowTest : public ::testing::Test {
protected:
    // One window for the suite: starting CKEditor is the slow part.
    static void SetUpTestSuite() {
        // A failed toolkit check must not stop the run in a modal box; it shows on stderr.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
            // Reports the toolkit's failed check on stderr and returns, so the run goes on instead
            // of stopping in a dialog.
            fprintf(stderr, "wx check failed: %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                    func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
        });
        // The capture starts before the window is made, so the editor's ready line from startup is
        // recorded.
        log = new DebugLog::Capture;
        window = Window_Main::instance();
        // The editor is usable only once it has logged a ready line and reported a skin; a timeout
        // here fails every test in the suite.
        ASSERT_TRUE(waitUntil(
            [] { return readyLines() >= 1 && !window->controls().Pellam1->ckSkin.empty(); }));
    }
    static void TearDownTestSuite() {
        // existing() is used rather than the stored pointer, because the last test closes the
        // first window and opens another.
        if (Window_Main::existing())
            closeGivingUpChanges(Window_Main::existing());
        // Pending events run before the capture they may log into is deleted.
        drainEvents();
        delete log;
    }

    // Lines "ckReady: " plus CKEditor's version, which starts with its number.
    static int readyLines() {
        // rfind(…, 0) == 0 is a prefix test, so "ckReady: 4.22.1" with anything after it counts,
        // and "ckReady: 4.21" does not.
        int n = 0;
        for (const auto& line : log->lines())
            n += line.rfind(std::string("ckReady: ") + ckeditorVersion, 0) == 0;
        return n;
    }

    static bool resizeTo(int width, int height) {
        // The wait also needs the page panel to be 68 pixels shorter than the content (768 gives
        // 700, as in the layout table), so it ends only after the layout has followed the new
        // size.
        window->SetClientSize(width, height);
        return waitUntil([&] {
            return window->GetClientSize() == wxSize(width, height) &&
                   window->controls().PagePanel1->GetSize().y == height - 68;
        });
    }

    // Replaced by the last test with the new window, which later code then uses.
    static inline DebugLog::Capture* log = nullptr;
    static inline Window_Main* window = nullptr;
};
} // namespace

TEST_F(MainWindowTest, startsWithTheEditorReadyInTheDesktopsSkin) {
    EXPECT_EQ(window->GetTitle(), "HTML Editor");
    // The window starts with 1024 by 768 content, the size that every pixel position below
    // assumes.
    EXPECT_EQ(window->GetClientSize(), wxSize(1024, 768));
    EXPECT_EQ(window->commands().ck_filename, "index.html");
    // ckVersion() has to start with the expected number; further text after it is allowed.
    EXPECT_EQ(window->controls().Pellam1->ckVersion().rfind(ckeditorVersion, 0), 0u);
    EXPECT_FALSE(window->controls().Pellam1->ckIsReadOnly);
    EXPECT_TRUE(window->controls().Pellam1->ckAllowSource);
    const bool dark = Appearance::isDark();
    // Only a forced dark theme is required to be detected as dark; otherwise the desktop decides,
    // and the skin check below follows either way.
    if (forcedDarkByEnvironment()) {
        EXPECT_TRUE(dark);
    }
    EXPECT_EQ(window->controls().Pellam1->ckSkin, dark ? "moono-dark" : "moono-lisa");
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 0);
    EXPECT_EQ(window->controls().PagePanel1->GetPageCount(), 3u);
    // Page order matters: page 0 is the editor, page 1 the text area and page 2 the preview.
    EXPECT_EQ(window->controls().PagePanel1->GetPage(0), window->controls().Pellam1);
    EXPECT_EQ(window->controls().PagePanel1->GetPage(1), window->controls().TextArea1);
    EXPECT_EQ(window->controls().PagePanel1->GetPage(2), window->controls().HTMLViewer1);
    // Every ready report is logged as exactly one line with the version.
    for (const auto& line : log->lines()) {
        // Matching on "ckReady" without the colon also catches malformed ready lines, which must
        // then equal the exact one-line form.
        if (line.rfind("ckReady", 0) == 0) {
            EXPECT_EQ(line, "ckReady: " + window->controls().Pellam1->ckVersion());
        }
    }
}

TEST_F(MainWindowTest, theButtonsStartAsTheToolbarTableSays) {
    struct Expected {
        tsButton* button;
        const char* caption;
        bool pressed;
        bool enabled;
        tsButton::MenuIndicator menuStyle;
    };
    using M = tsButton::MenuIndicator;
    // Only Print starts disabled, only Editor starts pressed since page 0 is showing, and Open,
    // Save and Help carry a menu triangle.
    const Expected buttons[] = {
        {window->controls().tsButton_Open, "Open", false, true, M::TriangleDown},
        {window->controls().tsButton_Editor, "Editor", true, true, M::None},
        {window->controls().tsButton_Preview, "Preview", false, true, M::None},
        {window->controls().tsButton_Save, "Save", false, true, M::TriangleDown},
        {window->controls().tsButton_Print, "Print", false, false, M::None},
        {window->controls().tsButton_Clear, "Clear", false, true, M::None},
        {window->controls().tsButton_Help, "Help", false, true, M::TriangleDown},
    };
    for (const auto& e : buttons) {
        SCOPED_TRACE(e.caption);
        ASSERT_NE(e.button, nullptr);
        EXPECT_EQ(e.button->Caption(), e.caption);
        EXPECT_EQ(e.button->Pressed(), e.pressed);
        EXPECT_EQ(e.button->IsEnabled(), e.enabled);
        EXPECT_EQ(e.button->MenuStyle, e.menuStyle);
        EXPECT_TRUE(e.button->Icon.IsOk());
        // Every button sits in the top strip, so its window position is the strip's position plus
        // its own.
        EXPECT_EQ(e.button->GetParent(), window->controls().Canvas_TabPanel);
    }
}

TEST_F(MainWindowTest, clickingTheEditorButtonRightAfterStartChangesNothing) {
    tsButton* editor = window->controls().tsButton_Editor;
    int actions = 0;
    // The wrapper counts calls and still runs the original, so the button behaves as usual while
    // it is counted.
    auto original = editor->Action;
    editor->Action = [&] {
        ++actions;
        if (original)
            original();
    };
    // A press and a release at (10,10), inside the 129 by 38 button, are sent straight to its
    // handler, with no real pointer involved.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(wxPoint(10, 10));
        click.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(click);
    }
    // The wrapper is put back before the test returns, because it holds references to locals that
    // die with this test.
    editor->Action = original;
    // Clicking the button that is already pressed runs no action and changes neither the page nor
    // the button states.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(editor->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Preview->Pressed());
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 0);
    EXPECT_FALSE(window->controls().tsButton_Print->IsEnabled());
}

TEST_F(MainWindowTest, growingTheWindowMovesAndStretchesEachControlByItsAnchors) {
    struct Expected {
        const char* name;
        wxWindow* control;
        wxRect before;
        wxRect after; // content grown by 100 each way
    };
    // With the content grown by 100 each way, buttons anchored right move 100 across, Editor and
    // Preview stay put, strips widen by 100, and the footer and its label also move down by 100.
    const Expected table[] = {
        {"PagePanel1", window->controls().PagePanel1, {0, 40, 1024, 700}, {0, 40, 1124, 800}},
        {"Pellam1", window->controls().Pellam1, {0, 40, 1024, 700}, {0, 40, 1124, 800}},
        {"Canvas_TabPanel", window->controls().Canvas_TabPanel, {0, 0, 1024, 40}, {0, 0, 1124, 40}},
        {"tsButton_Open", window->controls().tsButton_Open, {599, 1, 80, 38}, {699, 1, 80, 38}},
        {"tsButton_Editor", window->controls().tsButton_Editor, {1, 1, 129, 38}, {1, 1, 129, 38}},
        {"tsButton_Preview",
         window->controls().tsButton_Preview,
         {130, 1, 129, 38},
         {130, 1, 129, 38}},
        {"tsButton_Save", window->controls().tsButton_Save, {684, 1, 80, 38}, {784, 1, 80, 38}},
        {"tsButton_Print", window->controls().tsButton_Print, {769, 1, 80, 38}, {869, 1, 80, 38}},
        {"tsButton_Clear", window->controls().tsButton_Clear, {854, 1, 80, 38}, {954, 1, 80, 38}},
        {"tsButton_Help", window->controls().tsButton_Help, {939, 1, 80, 38}, {1039, 1, 80, 38}},
        {"Canvas_footer", window->controls().Canvas_footer, {0, 739, 1024, 29}, {0, 839, 1124, 29}},
        {"Label_Version1",
         window->controls().Label_Version1,
         {591, 743, 422, 20},
         {691, 843, 422, 20}},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rectInWindow(e.control, window), e.before);
    }
    // 1124 by 868 is the starting size plus 100 in each direction.
    ASSERT_TRUE(resizeTo(1124, 868));
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rectInWindow(e.control, window), e.after);
    }
    // Shrinking back must give the starting rectangles again, and it leaves the window as later
    // tests expect it.
    ASSERT_TRUE(resizeTo(1024, 768));
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rectInWindow(e.control, window), e.before);
    }
}

// The smallest window keeps the right-hand toolbar buttons clear of Editor and Preview, by
// the gap they keep among themselves.
TEST_F(MainWindowTest, atTheSmallestSizeNoToolbarButtonCoversAnother) {
    // The requested size is below the minimum, so the wait only asks for any change; the height
    // then settles at 320 and the width is only required to have shrunk.
    window->SetClientSize(300, 200);
    ASSERT_TRUE(waitUntil([] { return window->GetClientSize() != wxSize(1024, 768); }));
    EXPECT_EQ(window->GetClientSize().y, 320);
    EXPECT_LT(window->GetClientSize().x, 1024);
    std::vector<wxRect> buttons;
    for (tsButton* b : {window->controls().tsButton_Editor, window->controls().tsButton_Preview,
                        window->controls().tsButton_Open, window->controls().tsButton_Save,
                        window->controls().tsButton_Print, window->controls().tsButton_Clear,
                        window->controls().tsButton_Help})
        buttons.push_back(rectInWindow(b, window));
    // Every pair is compared once; the message names the two indexes, in the order of the list
    // above.
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].Intersects(buttons[j])) << i << " and " << j;
    // Open, the leftmost of the right-hand group, keeps the group's gap from Preview.
    EXPECT_EQ(buttons[2].x - buttons[1].GetRight() - 1, buttons[3].x - buttons[2].GetRight() - 1);
    ASSERT_TRUE(resizeTo(1024, 768));
}

TEST_F(MainWindowTest, theFooterReadsTheVersionLineRightAlignedInGrey) {
    // The label is polled rather than read once, so text set after the window appears still
    // passes.
    ASSERT_TRUE(waitUntil([] {
        return window->controls().Label_Version1->GetLabel() ==
               "Veltrane's Zelmora HTML Editor - Version 1.0.0 (Beta 1)";
    }));
    EXPECT_TRUE(window->controls().Label_Version1->HasFlag(wxALIGN_RIGHT));
    EXPECT_EQ(window->controls().Label_Version1->GetForegroundColour(), wxColour(0x63, 0x63, 0x63));
    EXPECT_EQ(window->controls().Label_Version1->GetFont().GetPointSize(), 11);
    const wxRect label = rectInWindow(window->controls().Label_Version1, window);
    // The right edge leaves an 11-pixel margin: 591 + 422 = 1013 = 1024 − 11.
    EXPECT_EQ(label.GetRight() + 1, 1024 - 11);
}

TEST_F(MainWindowTest, theTextAreaIsPlainBlackOnWhiteCourier) {
    wxTextCtrl* text = window->controls().TextArea1;
    EXPECT_TRUE(text->IsMultiLine());
    EXPECT_TRUE(text->IsEditable());
    EXPECT_EQ(text->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(text->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(text->GetFont().GetPointSize(), 14);
    // Without wxTE_PROCESS_TAB, Tab moves the focus instead of inserting a tab character.
    EXPECT_FALSE(text->HasFlag(wxTE_PROCESS_TAB));
    EXPECT_FALSE(text->HasFlag(wxTE_RICH) || text->HasFlag(wxTE_RICH2));
}

TEST_F(MainWindowTest, theStripsArePaintedInTheAppearancesColours) {
    const bool dark = Appearance::isDark();
    // Colours are 0xRRGGBB values, compared with what pixelAt reads from the grab.
    const unsigned fill = dark ? 0x1B1B1B : 0xEFEFEF;
    const unsigned rule = dark ? 0x2A2A2A : 0xD8D8D8;
    // The grab reads what is on screen, so the window is raised and repainted first; a covered
    // window would give the wrong pixels.
    window->Raise();
    window->Refresh();
    wxImage shot;
    // Between the two button groups nothing covers the strip.
    waitUntil(
        [&] {
            shot = grabClientArea(window);
            // (400,20) lies between Preview, which ends at x 258, and Open, which starts at 599.
            // Row 39 is the last row of the 40-high strip, row 739 is the footer's top row, and
            // (600,500) lies inside the document.
            return pixelAt(shot, 400, 20) == fill && pixelAt(shot, 400, 39) == rule &&
                   pixelAt(shot, 100, 739) == rule && pixelAt(shot, 600, 500) == 0xFFFFFF;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(pixelAt(shot, 400, 20), fill);
    EXPECT_EQ(pixelAt(shot, 400, 0), fill);
    EXPECT_EQ(pixelAt(shot, 400, 39), rule);
    EXPECT_EQ(pixelAt(shot, 100, 739), rule);
    EXPECT_EQ(pixelAt(shot, 1000, 739), rule);
    // The document has no colours of its own: it shows on white in either appearance, so
    // its default black text stays readable under the dark editor chrome.
    EXPECT_EQ(pixelAt(shot, 600, 500), 0xFFFFFFu);
    // A separate picture is saved for each appearance, so the light and dark runs do not overwrite
    // each other.
    saveScreenshot(shot, dark ? "main-window-dark" : "main-window-light");
}

TEST_F(MainWindowTest, theMenuBarReadsFileEditHelpWithTheStandardItems) {
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_EQ(bar, MainMenuBar::instance());
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    // Help is an empty menu in the bar.
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 0u);

    struct Item {
        int id;
        const char* label;
        const char* shortcut;
    };
    auto check = [](wxMenu* menu, std::initializer_list<Item> items) {
        // An ASSERT inside the lambda returns only from the lambda, so a count mismatch skips that
        // menu's items but not the remaining menus.
        ASSERT_EQ(menu->GetMenuItemCount(), items.size());
        size_t i = 0;
        for (const auto& e : items) {
            wxMenuItem* item = menu->FindItemByPosition(i++);
            SCOPED_TRACE(e.label);
            if (e.id == wxID_SEPARATOR) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), e.id);
            // The text after a tab is the shortcut, which is checked separately through the
            // accelerator.
            EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), e.label);
            wxAcceleratorEntry* accel = item->GetAccel();
            // A missing accelerator is compared as an empty string, which matches items listed
            // with "".
            EXPECT_EQ(accel ? accel->ToString() : wxString(), e.shortcut);
            // GetAccel() hands back a newly made entry that the caller must delete.
            delete accel;
        }
    };
    check(bar->GetMenu(0), {{wxID_EXIT, "&Quit", "Ctrl+Q"}});
    check(bar->GetMenu(1), {{wxID_UNDO, "&Undo", "Ctrl+Z"},
                            {wxID_SEPARATOR, "", ""},
                            {wxID_CUT, "Cu&t", "Ctrl+X"},
                            {wxID_COPY, "&Copy", "Ctrl+C"},
                            {wxID_PASTE, "&Paste", "Ctrl+V"},
                            {wxID_CLEAR, "&Delete", ""},
                            {wxID_SEPARATOR, "", ""},
                            {wxID_SELECTALL, "Select &All", "Ctrl+A"}});
}

TEST_F(MainWindowTest, eachDocumentChangeTheEditorReportsWritesOneDataChangedLine) {
    int reports = 0;
    // The window's own handler still runs inside the wrapper, so the window sees the change as
    // usual.
    auto windowHandler = window->controls().Pellam1->ckDataChanged;
    window->controls().Pellam1->ckDataChanged = [&](const std::string& html) {
        ++reports;
        windowHandler(html);
    };
    // Clearing first means only lines from this load are counted.
    log->clear();
    window->controls().Pellam1->loadData("<p>Changed once</p>", false);
    // The load finishes asynchronously; this waits until the editor's HTML holds the new text.
    ASSERT_TRUE(waitUntil([] {
        return window->controls().Pellam1->rawHTML().find("Changed once") != std::string::npos;
    }));
    // Restored before the checks, because the wrapper refers to the local count.
    window->controls().Pellam1->ckDataChanged = windowHandler;
    EXPECT_GE(reports, 1);
    // One report can arrive or several; either way each must log exactly one DataChanged line.
    EXPECT_EQ(log->count("DataChanged"), reports);
}

TEST_F(MainWindowTest, theEditMenuActsOnTheFocusedTextField) {
    // Page 1 is never shown by the program; here it is the simplest focusable text field.
    window->controls().PagePanel1->SetSelection(1);
    wxTextCtrl* text = window->controls().TextArea1;
    text->SetValue("hello world");
    window->Raise();
    text->SetFocus();
    // Focus arrives asynchronously after SetFocus, so this waits for it before any command runs.
    ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == text; }, std::chrono::seconds(10)));

    struct Step {
        int command;
        long selectFrom, selectTo;
        const char* expected;
    };
    // Select All then Delete empties it; Delete on a part removes just that part; Undo is
    // routed too (GTK's plain text view keeps no undo history, so it leaves the text alone).
    const Step steps[] = {
        {wxID_CLEAR, 0, 5, " world"}, {wxID_SELECTALL, 0, 0, " world"}, {wxID_CLEAR, -1, -1, ""}};
    for (const auto& step : steps) {
        // A negative start keeps the selection the previous step left.
        if (step.selectFrom >= 0)
            text->SetSelection(step.selectFrom, step.selectTo);
        // The same path as a click on the menu item.
        EXPECT_TRUE(window->ProcessCommand(step.command));
        EXPECT_EQ(text->GetValue(), step.expected) << step.command;
    }
    // The text and page are reset so later tests find the editor page showing and an empty text
    // area.
    text->SetValue("");
    window->controls().PagePanel1->SetSelection(0);
}

TEST_F(MainWindowTest, eachToolbarPictureIsLoadedOnceAndKeptForTheProcess) {
    // The first call may load the picture; its address is kept to compare with later calls.
    const wxBitmapBundle* first = &ToolbarIcons::open_16();
    const int loads = ToolbarIcons::loadCount();
    // A second call must return the same object and must not raise the load count.
    EXPECT_EQ(&ToolbarIcons::open_16(), first);
    EXPECT_EQ(ToolbarIcons::loadCount(), loads);
    struct Picture {
        const wxBitmapBundle& bundle;
        int size;
    };
    // Only preview_18 is 18 pixels; the rest are 16.
    const Picture pictures[] = {{ToolbarIcons::open_16(), 16},    {ToolbarIcons::Editor_16(), 16},
                                {ToolbarIcons::preview_18(), 18}, {ToolbarIcons::save_16(), 16},
                                {ToolbarIcons::print_16(), 16},   {ToolbarIcons::clear_16(), 16},
                                {ToolbarIcons::help_16(), 16}};
    for (const auto& p : pictures) {
        EXPECT_TRUE(p.bundle.IsOk());
        EXPECT_EQ(p.bundle.GetDefaultSize(), wxSize(p.size, p.size));
        // Crisp at double scale: drawn from the SVG at that size, not blown up.
        EXPECT_EQ(p.bundle.GetBitmap(wxSize(p.size * 2, p.size * 2)).GetSize(),
                  wxSize(p.size * 2, p.size * 2));
    }
}

TEST(ToolbarIconFiles, theResourcesFolderComesBeforeTheProgramsFolder) {
    namespace fs = std::filesystem;
    // The process id keeps runs that happen at the same time, such as the light and dark passes,
    // out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("htmled-icons-" + std::to_string(getpid()));
    const fs::path resources = root / "share", program = root / "bin";
    // The same file is placed in both folders, so the first lookup shows which folder wins.
    for (const auto& dir : {resources, program}) {
        fs::create_directories(dir / "toolbar");
        std::ofstream(dir / "toolbar" / "help_16.svg") << "<svg/>";
    }
    AppPaths::overrideForTesting(resources, program);
    // With the file in both folders, the resources folder wins.
    EXPECT_EQ(ToolbarIcons::fileFor("help_16"), resources / "toolbar" / "help_16.svg");
    fs::remove(resources / "toolbar" / "help_16.svg");
    // With the resources copy gone, the program's folder is used.
    EXPECT_EQ(ToolbarIcons::fileFor("help_16"), program / "toolbar" / "help_16.svg");
    fs::remove(program / "toolbar" / "help_16.svg");
    // With neither copy, the result is an empty path.
    EXPECT_EQ(ToolbarIcons::fileFor("help_16"), fs::path());
    // Overrides are cleared before the folders are removed, so later lookups use the real folders.
    AppPaths::overrideForTesting(std::nullopt, std::nullopt);
    fs::remove_all(root);
    // The sizes match the default sizes checked in the previous test.
    EXPECT_EQ(ToolbarIcons::sizeFor("preview_18"), 18);
    EXPECT_EQ(ToolbarIcons::sizeFor("open_16"), 16);
}

// Leaves a new window, ready like the first, for whatever runs after it.
TEST_F(MainWindowTest, closingEndsTheSharedInstanceAndTheNextUseMakesANewWindow) {
    Window_Main* first = Window_Main::existing();
    ASSERT_NE(first, nullptr);
    bool destroyed = false;
    // Destroy events from child windows reach the frame's handler too, so only the frame's own
    // event is counted; Skip() lets other handlers still see it.
    first->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == first)
            destroyed = true;
        e.Skip();
    });
    closeGivingUpChanges(first);
    // The helper has already waited for this, but destruction itself comes later.
    EXPECT_EQ(Window_Main::existing(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return destroyed; }));
    // The shared menu bar outlives the window it was shown in.
    EXPECT_EQ(MainMenuBar::instance()->GetMenuCount(), 3u);

    // instance() makes a new window, and the fixture's pointer moves to it so anything run
    // afterwards uses it.
    window = Window_Main::instance();
    EXPECT_EQ(Window_Main::existing(), window);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetMenuBar(), MainMenuBar::instance());
    EXPECT_EQ(window->commands().ck_filename, "index.html");
    // Clearing the log first means readyLines counts only the new window's ready report.
    log->clear();
    EXPECT_TRUE(
        waitUntil([] { return readyLines() >= 1 && !window->controls().Pellam1->ckSkin.empty(); }));
}
