// The toolbar commands end to end, against the real main window and CKEditor, with the
// platform services scripted (menu choices, dialogs, message box, printing, deferred calls)
// except the clipboard, which is the real one. Every case of each command is in the unit
// tests with a fake view; here each command runs one real path.

#include "DocumentAddress.h"
#include "EventWait.h"
#include "PageProbe.h"
#include "RecordingWxServices.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "TextChecks.h"
#include "WebViewGuard.h"
#include "WindowGrab.h"
#include "Window_About.h"
#include "Window_Main.h"
#include "WxWindowServices.h"

#include <DebugLog.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sstream>
#include <sys/wait.h>
#include <tsButton.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/simplebook.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Call = RecordingServices::Call;

namespace {

class MainCommandsGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log = new DebugLog::Capture;
        window = Window_Main::instance();
        // The window's opening sets the skin and reloads the editor at once, long before any
        // page is ready, so the first ready report comes from the reloaded editor.
        ASSERT_TRUE(waitUntil(
            [] {
                return !window->controls().Pellam1->ckSkin.empty() &&
                       !window->controls().Pellam1->ckVersion().empty();
            },
            60s));
        // Every document the editor reports, in order, beside the window's own handling.
        auto previous = window->controls().Pellam1->ckDataChanged;
        window->controls().Pellam1->ckDataChanged = [previous](const std::string& html) {
            reported->push_back(html);
            if (previous)
                previous(html);
        };
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
        delete log;
    }

    void SetUp() override {
        auto s = std::make_unique<RecordingWxServices>(window);
        services = s->record.get();
        services->passToReal({Call::Clipboard, Call::About, Call::ShippedFiles, Call::RecentFiles});
        // These tests put documents in the editor behind the commands' back, which counts as
        // unsaved work: it is given up whenever asked.
        services->unansweredSave = WindowServices::SaveAnswer::Discard;
        services->unansweredRestore = WindowServices::RestoreAnswer::Keep;
        services->unansweredOverwrite = true;
        window->setServices(std::move(s));
        // Each test starts with a document of no file, as the tests load theirs behind the
        // commands' back.
        window->controls().Pellam1->setDocumentFile(std::nullopt);
        reported->clear();
        log->clear();
    }

    MainCommands& commands() { return window->commands(); }
    const std::string& raw() { return window->controls().Pellam1->rawHTML(); }

    // Puts a document in the editor and waits for the editor to report it back.
    void showInEditor(const std::string& body, const std::string& marker) {
        window->controls().Pellam1->loadData(body, false);
        ASSERT_TRUE(waitUntil([&] { return contains(raw(), marker); }));
    }
    // Proves a command left the editor alone: a later document arrives, and nothing the
    // editor reported on the way holds `unwanted`.
    void expectNoDocumentWith(const std::string& unwanted) {
        static int round = 0;
        const std::string marker = "sentinel" + std::to_string(++round);
        showInEditor("<p>" + marker + "</p>", marker);
        for (const auto& html : *reported)
            EXPECT_FALSE(contains(html, unwanted)) << html;
    }

    // Over unsaved changes, Open first asks the page for its document (the scripted answer
    // to the question is not to save); the file comes in when it has answered.
    void openFile(const fs::path& file) {
        services->menuAnswers = {"From File"};
        services->openAnswer = file;
        const size_t messages = services->messages.size();
        commands().tsButton_Open_Action();
        waitUntil([&] {
            return window->commands().ck_filename == file.filename().string() ||
                   services->messages.size() > messages;
        });
    }
    // Save asks the page for its document first; the dialog, and the writing, follow when it
    // answers.
    void saveTo(const fs::path& file) {
        services->saveAnswer = file;
        saveToFile();
    }
    void saveToFile() {
        services->menuAnswers = {"To File"};
        const size_t dialogs = services->proposedNames.size();
        const size_t messages = services->messages.size();
        commands().tsButton_Save_Action();
        ASSERT_TRUE(waitUntil([&] {
            return services->proposedNames.size() > dialogs || services->messages.size() > messages;
        }));
    }

    static inline DebugLog::Capture* log = nullptr;
    static inline Window_Main* window = nullptr;
    static inline auto reported = std::make_unique<std::vector<std::string>>();
    RecordingServices* services = nullptr;
    TempFolder dir{"commands-test"};
};

TEST_F(MainCommandsGuiTest, openFromFilePutsTheFileInTheEditorAndSaveProposesItsName) {
    window->commands().ck_filename = "index.html";
    writeBytes(dir / "notes.html",
               "\xEF\xBB\xBF<p>Opened from a file \xE6\xBC\xA2\xE5\xAD\x97</p>");
    openFile(dir / "notes.html");
    EXPECT_EQ(window->commands().ck_filename, "notes.html");
    EXPECT_EQ(services->menus.at(0).items,
              (std::vector<std::string>{"From File", "From Clipboard"}));
    ASSERT_TRUE(
        waitUntil([&] { return contains(raw(), "Opened from a file \xE6\xBC\xA2\xE5\xAD\x97"); }));
    EXPECT_FALSE(contains(raw(), "\xEF\xBB\xBF"));

    saveToFile();
    EXPECT_EQ(services->proposedNames, std::vector<std::string>{(dir / "notes.html").string()});
    EXPECT_TRUE(services->messages.empty());
    window->commands().ck_filename = "index.html";
}

TEST_F(MainCommandsGuiTest, openDecodesUtf16WithItsByteOrderMark) {
    const std::u16string text = u"<p>Sixteen bits \u6F22\u5B57</p>";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeBytes(dir / "wide.html", bytes);
    openFile(dir / "wide.html");
    EXPECT_TRUE(services->messages.empty());
    EXPECT_EQ(window->commands().ck_filename, "wide.html");
    EXPECT_TRUE(
        waitUntil([&] { return contains(raw(), "Sixteen bits \xE6\xBC\xA2\xE5\xAD\x97"); }));
    window->commands().ck_filename = "index.html";
}

// Content that is not text and a file the system cannot open get different messages, so the
// user looks for the right problem; either way nothing changes.
TEST_F(MainCommandsGuiTest, openRefusesWhatItCannotReadAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        bool create;
        std::string message;
    };
    using namespace std::string_literals; // keeps the NULs, and counts the bytes itself
    const Case cases[] = {
        {"binary.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR binary"s, true,
         "The selected file is not a text file."},
        {"binary-latin.html", "<p>caf\xE9 binary\0</p>"s, true,
         "The selected file is not a text file."},
        {"gone.html", "", false,
         "The file \u201Cgone.html\u201D could not be opened: No such file or directory."},
        {"folder.html", "", false,
         "The file \u201Cfolder.html\u201D could not be opened: Is a directory."},
    };
    fs::create_directory(dir / "folder.html");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.create)
            writeBytes(dir / c.name, c.bytes);
        services->messages.clear();
        reported->clear();
        openFile(dir / c.name);
        EXPECT_EQ(services->messages, std::vector<std::string>{c.message});
        EXPECT_EQ(window->commands().ck_filename, "index.html");
        expectNoDocumentWith("binary");
    }
}

// A legacy-encoded file opens decoded, the user hears once that it will be saved as UTF-8,
// and the saved file is UTF-8 and says so.
TEST_F(MainCommandsGuiTest, aLegacyEncodedFileOpensDecodedAndIsSavedAsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string encoding;
        std::string shown; // in CKEditor's normal form, which writes Latin letters as entities
        std::string declaration;
    };
    const Case cases[] = {
        {"latin1.html",
         "<html><head><meta charset=\"iso-8859-1\"><title>t</title></head>"
         "<body><p>Caf\xE9 cr\xE8me</p></body></html>",
         "ISO-8859-1", "Caf&eacute; cr&egrave;me", "<meta charset=\"utf-8\""},
        {"cp1252.html", "<p>\x93Quoted\x94 \x80 price</p>", "Windows-1252",
         "&ldquo;Quoted&rdquo; &euro; price", ""},
        {"sjis.html",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=Shift_JIS\"><title>t</title></head>"
         "<body><p>\x93\xFA\x96\x7B\x8C\xEA text</p></body></html>",
         "SHIFT_JIS", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E text", "charset=utf-8\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / c.name, c.bytes);
        services->messages.clear();
        openFile(dir / c.name);
        EXPECT_EQ(services->messages,
                  std::vector<std::string>{"\u201C" + std::string(c.name) +
                                           "\u201D was written in " + c.encoding +
                                           ". It will be saved as UTF-8."});
        EXPECT_EQ(window->commands().ck_filename, c.name);
        ASSERT_TRUE(waitUntil([&] { return contains(raw(), c.shown); })) << raw();
        saveTo(dir / ("saved-" + std::string(c.name)));
        const std::string saved = readBytes(dir / ("saved-" + std::string(c.name)));
        EXPECT_TRUE(g_utf8_validate(saved.data(), static_cast<gssize>(saved.size()), nullptr));
        EXPECT_TRUE(contains(saved, c.shown)) << saved;
        EXPECT_TRUE(contains(saved, c.declaration)) << saved;
        for (const char* old : {"iso-8859-1", "Shift_JIS"})
            EXPECT_FALSE(contains(saved, old)) << saved;
    }
    EXPECT_EQ(services->messages.size(), 1u); // saving said nothing more
    window->commands().ck_filename = "index.html";
}

// CKEditor keeps a DOCTYPE and an XML declaration from an earlier document when the next one
// has none; every way of bringing in a document must start clean.
TEST_F(MainCommandsGuiTest, everyNewDocumentStartsWithoutThePreviousOnesFullPageParts) {
    writeBytes(dir / "full.html",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
               "<html lang=\"fr\" dir=\"rtl\"><head><title>Old title</title></head>"
               "<body class=\"old\"><p>Full page</p></body></html>");
    writeBytes(dir / "plain.html", "<p>Plain file</p>");
    struct Case {
        const char* name;
        std::function<void()> load;
        std::string marker;
    };
    const Case cases[] = {
        {"open a file", [&] { openFile(dir / "plain.html"); }, "Plain file"},
        {"open the clipboard",
         [&] {
             gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                    "<p>Pasted text</p>", -1);
             services->menuAnswers = {"From Clipboard"};
             commands().tsButton_Open_Action();
         },
         "Pasted text"},
        {"clear", [&] { commands().tsButton_Clear_Action(); }, "<body>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFile(dir / "full.html");
        ASSERT_TRUE(waitUntil([&] { return contains(raw(), "Full page"); }));
        ASSERT_TRUE(raw().starts_with("<!DOCTYPE html>")) << raw();
        ASSERT_TRUE(contains(raw(), "<?xml version")) << raw();
        c.load();
        ASSERT_TRUE(
            waitUntil([&] { return !contains(raw(), "Full page") && contains(raw(), c.marker); }));
        for (const char* old : {"<!DOCTYPE", "<?xml", "lang=\"fr\"", "Old title", "class=\"old\""})
            EXPECT_FALSE(contains(raw(), old)) << raw();
    }
    window->commands().ck_filename = "index.html";
}

TEST_F(MainCommandsGuiTest, anEmptyFileEmptiesTheDocumentAndGivesItsName) {
    showInEditor("<p>Replaced document</p>", "Replaced document");
    writeBytes(dir / "empty.html", "");
    reported->clear();
    openFile(dir / "empty.html");
    EXPECT_EQ(window->commands().ck_filename, "empty.html");
    EXPECT_TRUE(services->messages.empty());
    ASSERT_TRUE(waitUntil([&] { return !reported->empty(); }));
    EXPECT_FALSE(contains(raw(), "Replaced document"));
    EXPECT_TRUE(contains(raw(), "<body></body>")) << raw();
    window->commands().ck_filename = "index.html";
}

TEST_F(MainCommandsGuiTest, cancellingTheOpenDialogDoesNothing) {
    services->menuAnswers = {"From File"};
    services->openAnswer = std::nullopt;
    commands().tsButton_Open_Action();
    EXPECT_EQ(services->openDialogs, 1);
    EXPECT_EQ(window->commands().ck_filename, "index.html");
    EXPECT_TRUE(services->messages.empty());
}

TEST_F(MainCommandsGuiTest, saveWritesExactlyTheDocumentAndOneLineFeed) {
    showInEditor("<p>Saved \xE6\xBC\xA2 &amp; kept</p>", "Saved");
    const std::string document = raw();
    saveTo(dir / "out.html");
    // What it proposes depends on the file opened last in this window; the unit tests cover it.
    EXPECT_EQ(services->proposedNames.size(), 1u);
    EXPECT_EQ(readBytes(dir / "out.html"), document + "\n");
    EXPECT_TRUE(services->messages.empty());

    // Saving over an older file replaces it whole.
    writeBytes(dir / "old.html", std::string(100000, 'o'));
    saveTo(dir / "old.html");
    EXPECT_EQ(readBytes(dir / "old.html"), document + "\n");

    // A hard-linked file stays one file: the other name sees the saved text too.
    fs::create_hard_link(dir / "old.html", dir / "other-name.html");
    showInEditor("<p>Seen through both names</p>", "Seen through both names");
    saveTo(dir / "old.html");
    EXPECT_EQ(readBytes(dir / "other-name.html"), raw() + "\n");
    EXPECT_EQ(fs::hard_link_count(dir / "old.html"), 2u);
    EXPECT_TRUE(services->messages.empty());
}

// Keys typed into the editing frame (key down, the engine's own insertion, key up) and Save
// chosen at once, before the editor has reported them: the file has the last key.
TEST_F(MainCommandsGuiTest, keysTypedJustBeforeSaveAreInTheFile) {
    showInEditor("<p>typed-into</p>", "typed-into");
    ASSERT_TRUE(window->controls().Pellam1->Pellamvw1->webView());
    const std::string typing = R"(myCKE.focus();
        (function() {
            var range = myCKE.createRange();
            range.moveToElementEditEnd(myCKE.editable());
            range.select();
            var d = myCKE.document.$;
            'WXYZ'.split('').forEach(function(c) {
                function key(type) {
                    var e = new KeyboardEvent(type, {bubbles: true, cancelable: true, key: c});
                    var code = {get: function() { return c.charCodeAt(0); }};
                    Object.defineProperty(e, 'keyCode', code);
                    Object.defineProperty(e, 'which', code);
                    return d.body.dispatchEvent(e);
                }
                if (key('keydown'))
                    d.execCommand('insertText', false, c);
                key('keyup');
            });
        })();)";
    window->controls().Pellam1->Pellamvw1->webView()->RunScriptAsync(typing);
    saveTo(dir / "typed.html");
    EXPECT_TRUE(contains(readBytes(dir / "typed.html"), "typed-intoWXYZ"))
        << readBytes(dir / "typed.html");
}

// Save chosen while a large file is still going into the editor writes the new document over
// the file, never the one before it nor an empty one.
TEST_F(MainCommandsGuiTest, saveDuringALargeLoadWritesTheNewDocument) {
    showInEditor("<p>document-before</p>", "document-before");
    std::string large = "<p>large-document</p>";
    while (large.size() < 3'000'000)
        large += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do.</p>\n";
    const fs::path file = dir / "large.html";
    writeBytes(file, large);
    services->menuAnswers = {"From File"};
    services->openAnswer = file;
    commands().tsButton_Open_Action();
    // The load has begun (the window takes the file's name just before it) and is still on
    // its way: CKEditor takes seconds over a document this size.
    ASSERT_TRUE(waitUntil([&] { return window->commands().ck_filename == "large.html"; }));
    saveTo(file);
    const std::string saved = readBytes(file);
    EXPECT_TRUE(contains(saved, "large-document"));
    EXPECT_FALSE(contains(saved, "document-before"));
    EXPECT_GT(saved.size(), 2'000'000u);
}

TEST_F(MainCommandsGuiTest, saveToClipboardPutsExactlyTheDocumentOnTheRealClipboard) {
    showInEditor("<p>To the clipboard \xE6\xBC\xA2</p>", "To the clipboard");
    services->menuAnswers = {"To Clipboard"};
    commands().tsButton_Save_Action();
    const auto onClipboard = [] {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        std::string result = text ? text : "";
        g_free(text);
        return result;
    };
    EXPECT_TRUE(waitUntil([&] { return onClipboard() == raw(); })) << onClipboard();
}

TEST_F(MainCommandsGuiTest, openFromClipboardTakesTheRealClipboardsText) {
    window->commands().ck_filename = "kept-name.html";
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, "<p>From the clipboard \xE6\xBC\xA2</p>", -1);
    services->menuAnswers = {"From Clipboard"};
    commands().tsButton_Open_Action();
    EXPECT_TRUE(waitUntil([&] { return contains(raw(), "From the clipboard \xE6\xBC\xA2"); }));
    EXPECT_EQ(window->commands().ck_filename, "kept-name.html");

    // No text on the clipboard: nothing happens.
    gtk_clipboard_clear(clipboard);
    ASSERT_FALSE(gtk_clipboard_wait_is_text_available(clipboard));
    reported->clear();
    services->menuAnswers = {"From Clipboard"};
    commands().tsButton_Open_Action();
    expectNoDocumentWith("From the clipboard");
    window->commands().ck_filename = "index.html";
}

TEST_F(MainCommandsGuiTest, clearHandsTheEditorASingleSpace) {
    showInEditor("<p>Soon cleared</p>", "Soon cleared");
    commands().tsButton_Clear_Action();
    EXPECT_TRUE(waitUntil([&] { return !contains(raw(), "Soon cleared"); }));
    EXPECT_EQ(window->commands().ck_filename, "index.html");
}

TEST_F(MainCommandsGuiTest, dismissedMenusAreLoggedAndOpenUnderTheirButtons) {
    for (tsButton* button : {window->controls().tsButton_Open, window->controls().tsButton_Save,
                             window->controls().tsButton_Help}) {
        if (button == window->controls().tsButton_Open)
            commands().tsButton_Open_Action();
        else if (button == window->controls().tsButton_Save)
            commands().tsButton_Save_Action();
        else
            commands().tsButton_Help_Action();
        const wxPoint bottomLeft = button->ClientToScreen(wxPoint(0, button->GetSize().y));
        EXPECT_EQ(services->menus.back().x, bottomLeft.x);
        EXPECT_EQ(services->menus.back().y, bottomLeft.y);
    }
    EXPECT_EQ(log->count("Menu Button one pressed"), 3);
    EXPECT_EQ(services->menus.at(1).items, (std::vector<std::string>{"To File", "To Clipboard"}));
    EXPECT_EQ(services->menus.at(2).items,
              (std::vector<std::string>{"Help Topics", "Check For Update", "-", "About"}));
    EXPECT_EQ(services->openDialogs, 0);
    EXPECT_TRUE(services->proposedNames.empty());
}

TEST_F(MainCommandsGuiTest, aboutShowsAFreshModalWindowWithTheEditorsVersion) {
    std::vector<std::string> lastLines;
    std::vector<bool> wasFresh;
    for (int round = 0; round < 2; ++round) {
        services->menuAnswers = {"About"};
        wxTheApp->CallAfter([&] {
            Window_About* about = Window_About::existing();
            ASSERT_NE(about, nullptr);
            EXPECT_TRUE(about->IsModal());
            wasFresh.push_back(about->GetName() != "seen");
            about->SetName("seen");
            const std::string text = about->Label3->GetLabelText().utf8_string();
            lastLines.push_back(text.substr(text.rfind('\n') + 1));
            wxCommandEvent click(wxEVT_BUTTON, about->Button_Ok->GetId());
            click.SetEventObject(about->Button_Ok);
            about->Button_Ok->ProcessWindowEvent(click);
        });
        commands().tsButton_Help_Action();
        EXPECT_EQ(Window_About::existing(), nullptr);
        drainEvents();
    }
    const std::string expected = "CKEditor Version " + window->controls().Pellam1->ckVersion();
    EXPECT_TRUE(expected.starts_with("CKEditor Version 4.22.1")) << expected;
    EXPECT_EQ(lastLines, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(wasFresh, (std::vector<bool>{true, true}));
}

TEST_F(MainCommandsGuiTest, theViewButtonsSwitchPagesAndTheEnableRules) {
    showInEditor("<p>Shown in preview</p>", "Shown in preview");
    commands().tsButton_Preview_Action();
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 2);
    EXPECT_FALSE(window->controls().tsButton_Editor->Pressed());
    EXPECT_TRUE(window->controls().tsButton_Print->IsEnabled());
    EXPECT_FALSE(window->controls().tsButton_Clear->IsEnabled());
    EXPECT_TRUE(waitUntil([&] {
        return contains(window->controls().HTMLViewer1->GetPageSource().utf8_string(),
                        "Shown in preview");
    }));

    window->controls().tsButton_Editor->Pressed(true); // as the click on it leaves it
    commands().tsButton_Editor_Action();
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 0);
    EXPECT_FALSE(window->controls().tsButton_Preview->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Print->IsEnabled());
    EXPECT_TRUE(window->controls().tsButton_Clear->IsEnabled());
}

// Through the real pointer: a second click on Preview while it shows changes nothing, not even
// the preview's page; the Editor button switches back.
TEST_F(MainCommandsGuiTest, clickingThePressedViewButtonAgainDoesNotRefresh) {
    showInEditor("<p>First version</p>", "First version");
    wxUIActionSimulator sim;
    auto click = [&](tsButton* b) {
        sim.MouseMove(b->ClientToScreen(wxPoint(20, 19)));
        sim.MouseClick();
    };
    click(window->controls().tsButton_Preview);
    ASSERT_TRUE(waitUntil([&] { return window->controls().PagePanel1->GetSelection() == 2; }));
    EXPECT_TRUE(window->controls().tsButton_Preview->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Editor->Pressed());
    ASSERT_TRUE(waitUntil([&] {
        return contains(window->controls().HTMLViewer1->GetPageSource().utf8_string(),
                        "First version");
    }));

    showInEditor("<p>Second version</p>", "Second version");
    int actions = 0, releases = 0;
    tsButton* preview = window->controls().tsButton_Preview;
    auto previousAction = preview->Action;
    auto previousUp = preview->MouseUp;
    preview->Action = [&] {
        ++actions;
        previousAction();
    };
    preview->MouseUp = [&](int x, int y) {
        ++releases;
        if (previousUp)
            previousUp(x, y);
    };
    click(preview);
    ASSERT_TRUE(waitUntil([&] { return releases == 1; }));
    preview->Action = previousAction;
    preview->MouseUp = previousUp;
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(window->controls().PagePanel1->GetSelection(), 2);
    EXPECT_TRUE(
        contains(window->controls().HTMLViewer1->GetPageSource().utf8_string(), "First version"));

    click(window->controls().tsButton_Editor);
    ASSERT_TRUE(waitUntil([&] { return window->controls().PagePanel1->GetSelection() == 0; }));
    EXPECT_TRUE(window->controls().tsButton_Editor->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Preview->Pressed());
    EXPECT_FALSE(window->controls().tsButton_Print->IsEnabled());
}

TEST_F(MainCommandsGuiTest, printRefreshesThePreviewAndPrintsHalfASecondLaterOncePerClick) {
    showInEditor("<p>Printed page</p>", "Printed page");
    commands().tsButton_Print_Action();
    commands().tsButton_Print_Action();
    // Each click asks the page for its document; the print is scheduled when it arrives.
    EXPECT_TRUE(waitUntil([&] { return services->delays.size() == 2; }));
    EXPECT_EQ(services->delays, (std::vector<int>{500, 500}));
    EXPECT_TRUE(services->printed.empty());
    EXPECT_TRUE(waitUntil([&] {
        return contains(window->controls().HTMLViewer1->GetPageSource().utf8_string(),
                        "Printed page");
    }));
    for (auto& fn : services->deferred)
        fn();
    EXPECT_EQ(services->printed, (std::vector<wxWebView*>{window->controls().HTMLViewer1,
                                                          window->controls().HTMLViewer1}));
}

// ---- A page and its folder -----------------------------------------------------------------

// A site as people have them: a page beside its pictures, style sheet and font, and a page in a
// sub-folder that reaches them with "../".
struct Site {
    fs::path root;
    fs::path page;
    fs::path inner;
};

void writePicture(const fs::path& file, unsigned char r, unsigned char g, unsigned char b) {
    fs::create_directories(file.parent_path());
    wxImage picture(40, 40);
    picture.SetRGB(wxRect(0, 0, 40, 40), r, g, b);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}

Site makeSite(const fs::path& root) {
    Site site{root, root / "page.html", root / "inner" / "page.html"};
    writePicture(root / "pictures" / "sea.png", 255, 0, 0);
    writePicture(root / "pictures" / "sand.png", 0, 0, 255);
    fs::create_directories(root / "style");
    fs::create_directories(root / "fonts");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                  root / "fonts" / "shipped.ttf", fs::copy_options::overwrite_existing);
    writeBytes(root / "style" / "look.css",
               "@font-face { font-family: Shipped; src: url(../fonts/shipped.ttf); }\n"
               ".sand { width: 40px; height: 40px; background: url(../pictures/sand.png); }\n"
               ".block { width: 40px; height: 40px; background-color: rgb(0, 255, 0); }\n"
               "p { font-family: Shipped; }\n");
    // In the form the editor writes, with the line feed Save adds, so a save writes the file's
    // own bytes back.
    auto page = [&](const std::string& up) {
        return "<html>\n<head>\n\t<title>Seaside</title>\n\t<link href=\"" + up +
               "style/look.css\" rel=\"stylesheet\" type=\"text/css\" />\n</head>\n<body>\n"
               "<p>Seaside</p>\n\n<p><img src=\"" +
               up +
               "pictures/sea.png\" /></p>\n\n<div class=\"sand\">&nbsp;</div>\n\n<div "
               "class=\"block\">&nbsp;</div>\n</body>\n</html>\n\n";
    };
    writeBytes(site.page, page(""));
    fs::create_directories(site.inner.parent_path());
    writeBytes(site.inner, page("../"));
    return site;
}

// How many pixels of `window` are (nearly) this colour.
int pixelsOf(wxWindow* window, unsigned colour) {
    const wxImage image = grabClientArea(window);
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned p = pixelAt(image, x, y);
            int far = 0;
            for (int shift : {16, 8, 0})
                far += std::abs(static_cast<int>((p >> shift) & 255) -
                                static_cast<int>((colour >> shift) & 255));
            if (far < 24)
                ++count;
        }
    return count;
}

TEST_F(MainCommandsGuiTest, aPageFromAFileShowsItsOwnPicturesStylesAndFontsInTheEditorAndPreview) {
    const Site site = makeSite(dir / "site");
    for (const fs::path& file : {site.page, site.inner}) {
        SCOPED_TRACE(file.string());
        openFile(file);
        // The document the editor reports is the file's own text: no base, no other address.
        ASSERT_TRUE(waitUntil([&] { return raw() + "\n" == readBytes(file); }));
        wxWebView* editor = window->controls().Pellam1->Pellamvw1->webView();
        const std::string frame = "myCKE.document.$";
        ASSERT_TRUE(waitUntil([&] {
            return evalInPage(editor, "String(" + frame + ".images[0].naturalWidth)") == "40";
        }));
        ASSERT_TRUE(waitUntil([&] {
            return evalInPage(editor, "String(" + frame + ".fonts.check('12px Shipped'))") ==
                   "true";
        }));
        // The picture, the style sheet's background picture and its coloured block, painted.
        ASSERT_TRUE(waitUntil([&] {
            return pixelsOf(window->controls().Pellam1, 0xFF0000) >= 1600 &&
                   pixelsOf(window->controls().Pellam1, 0x0000FF) >= 1600 &&
                   pixelsOf(window->controls().Pellam1, 0x00FF00) >= 1600;
        }));
        saveScreenshot(grabClientArea(window), "document-folder-editor");
        EXPECT_FALSE(contains(raw(), "<base"));
        EXPECT_FALSE(contains(raw(), "htmled-document"));
        // A screen reader calls the editing area by the file's name; the text keeps no label.
        EXPECT_EQ(evalInPage(editor, frame + ".body.getAttribute('aria-label')"), "page.html");
        EXPECT_FALSE(contains(raw(), "aria-label"));

        window->controls().tsButton_Preview->Pressed(true);
        commands().tsButton_Preview_Action();
        ASSERT_TRUE(waitUntil([&] {
            return window->controls().HTMLViewer1->IsShownOnScreen() &&
                   window->controls().HTMLViewer1->GetCurrentURL().utf8_string() ==
                       DocumentAddress::ofDocument(file) &&
                   !window->controls().HTMLViewer1->IsBusy();
        })) << window->controls().PagePanel1->GetSelection()
            << " " << window->controls().HTMLViewer1->GetCurrentURL().utf8_string();
        const bool shown = waitUntil([&] {
            return pixelsOf(window->controls().HTMLViewer1, 0xFF0000) >= 1600 &&
                   pixelsOf(window->controls().HTMLViewer1, 0x0000FF) >= 1600 &&
                   pixelsOf(window->controls().HTMLViewer1, 0x00FF00) >= 1600;
        });
        saveScreenshot(grabClientArea(window), "document-folder-preview");
        ASSERT_TRUE(shown);
        window->controls().tsButton_Editor->Pressed(true);
        commands().tsButton_Editor_Action();
    }
    // Saved unchanged, the file keeps its bytes.
    const std::string before = readBytes(site.page);
    openFile(site.page);
    ASSERT_TRUE(waitUntil([&] { return raw() + "\n" == before; }));
    services->saveAnswer = site.page;
    saveToFile();
    EXPECT_EQ(readBytes(site.page), before);
}

TEST_F(MainCommandsGuiTest, aPageSavedToAnotherFolderShowsWhatThatFolderHolds) {
    const Site site = makeSite(dir / "site");
    // The copy's folder has a picture of the same name in another colour.
    writePicture(dir / "copy" / "pictures" / "sea.png", 255, 255, 0);
    openFile(site.page);
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(window->controls().Pellam1, 0xFF0000) >= 1600; }));
    services->saveAnswer = dir / "copy" / "page.html";
    saveToFile();
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir / "copy" / "page.html"); }));
    const bool followed =
        waitUntil([&] { return pixelsOf(window->controls().Pellam1, 0xFFFF00) >= 1600; });
    ASSERT_TRUE(followed);
    EXPECT_LT(pixelsOf(window->controls().Pellam1, 0xFF0000), 100);
}

TEST_F(MainCommandsGuiTest, theViewsReadFromDiskOnlyWhatAPageShows) {
    const Site site = makeSite(dir / "site");
    writeBytes(dir / "site" / "secret.txt", "secret words");
    openFile(site.page);
    ASSERT_TRUE(waitUntil([&] { return contains(raw(), "Seaside"); }));
    wxWebView* editor = window->controls().Pellam1->Pellamvw1->webView();
    // Even the program's own page, which runs scripts, reads only pictures, style sheets,
    // fonts and media through the documents' scheme: no other file, no folder.
    const auto fetched = [&](const fs::path& file) {
        const std::string address = DocumentAddress::ofDocument(file);
        // Without CORS the answer is opaque, so this tells only whether one came.
        evalInPage(editor, "(window.htmledFetched='', fetch('" + address +
                               "', {mode: 'no-cors'}).then(function(){"
                               "window.htmledFetched='answered'},function(){"
                               "window.htmledFetched='refused'}), 1)");
        std::string result;
        waitUntil([&] {
            result = evalInPage(editor, "window.htmledFetched").value_or("");
            return !result.empty();
        });
        return result;
    };
    EXPECT_EQ(fetched(dir / "site" / "pictures" / "sea.png"), "answered");
    EXPECT_EQ(fetched(dir / "site" / "secret.txt"), "refused");
    EXPECT_EQ(fetched(dir / "site" / "page.html"), "refused");
    EXPECT_EQ(fetched(dir / "site" / "pictures"), "refused");
    EXPECT_EQ(fetched("/etc/passwd"), "refused");
    EXPECT_EQ(fetched("/dev/zero"), "refused");
}

// A crafted file, as a stranger would send it: markup that imitates CKEditor's own hiding of
// markup and its frame's start-up script. Opened the way a user opens it, nothing of it runs,
// nothing reaches the host, and Save writes the document as the editor shows it.
TEST_F(MainCommandsGuiTest, aCraftedFileRunsNothingAndIsSavedAsShown) {
    const std::string payload = "top.htmledPwned=1;top.executeInHostix('ckData=PWNED','');";
    const std::string encoded =
        percentEncoded("<script id=\"cke_actscrpt\">" + payload + "</script>");
    const fs::path file = dir / "crafted.html";
    writeBytes(file, "<html><head><cke:encoded/>" + encoded + "<script id=\"cke_actscrpt\">" +
                         payload +
                         "</script></head><body><p>crafted</p><img src=\"x:none\" "
                         "onerror=\"" +
                         payload + "\"></body></html>");
    openFile(file);
    ASSERT_TRUE(waitUntil([&] { return contains(raw(), "crafted"); }));
    wxWebView* editor = window->controls().Pellam1->Pellamvw1->webView();
    ASSERT_TRUE(waitUntil([&] {
        return evalInPage(editor, "String(myCKE.document.$.images[0].complete)") == "true";
    }));
    drainEvents();
    EXPECT_EQ(evalInPage(editor, "String(window.htmledPwned)"), "undefined");
    EXPECT_FALSE(contains(raw(), "PWNED\n")) << raw();
    for (const auto& html : *reported)
        EXPECT_NE(html, "PWNED");
    const std::string shown = raw();
    services->saveAnswer = dir / "saved.html";
    saveToFile();
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir / "saved.html"); }));
    EXPECT_EQ(readBytes(dir / "saved.html"), shown + "\n");
}

// A link clicked in the preview goes to the desktop's browser through the window's services,
// and the preview keeps showing the document.
TEST_F(MainCommandsGuiTest, aLinkClickedInThePreviewOpensInTheBrowserAndThePreviewStays) {
    // The link covers the preview's top left corner, where the pointer clicks.
    showInEditor("<p><a href=\"https://example.invalid/away\" style=\"position:fixed;left:0;"
                 "top:0;width:300px;height:200px;display:block\">Go away</a></p>",
                 "Go away");
    commands().tsButton_Preview_Action();
    wxWebView* preview = window->controls().HTMLViewer1;
    ASSERT_TRUE(waitUntil([&] {
        return !preview->IsBusy() && contains(preview->GetPageSource().utf8_string(), "Go away");
    }));
    wxUIActionSimulator sim;
    sim.MouseMove(preview->ClientToScreen(wxPoint(60, 60)));
    drainEvents();
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return !services->browsed.empty(); }));
    EXPECT_EQ(services->browsed, std::vector<std::string>{"https://example.invalid/away"});
    drainEvents();
    EXPECT_TRUE(contains(preview->GetPageSource().utf8_string(), "Go away"));
    EXPECT_EQ(preview->GetCurrentURL(), DocumentAddress::ofDocument(std::nullopt));
    window->controls().tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

// A menu holds the pointer while it is open, so the button under it hears nothing of the
// pointer leaving; once the menu is gone with the pointer elsewhere the button must look as
// it did before it was hovered. Real clicks on the real menu.
TEST_F(MainCommandsGuiTest, aMenuButtonLooksUnhoveredOnceItsMenuClosesWithThePointerElsewhere) {
    tsButton* open = window->controls().tsButton_Open;
    wxUIActionSimulator sim;
    const wxPoint away = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, 10));
    sim.MouseMove(away);
    drainEvents();
    const wxImage before = grabClientArea(open);
    ASSERT_TRUE(before.IsOk());
    // The real menu, left with the pointer elsewhere and Escape.
    services->passToReal({Call::Menus});
    bool menuShown = false;
    const auto dismiss = [&](wxMenuEvent& event) {
        event.Skip();
        if (menuShown)
            return;
        menuShown = true;
        window->CallAfter([&] {
            sim.MouseMove(away);
            drainEvents();
            sim.Char(WXK_ESCAPE);
        });
    };
    window->Bind(wxEVT_MENU_OPEN, dismiss);
    sim.MouseMove(open->ClientToScreen(wxPoint(open->GetSize().x / 2, open->GetSize().y / 2)));
    ASSERT_TRUE(waitUntil([&] { return open->mouseOver(); }));
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return services->menus.size() == 1; }));
    window->Unbind(wxEVT_MENU_OPEN, dismiss);
    services->realCalls.erase(Call::Menus);
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(open->mouseOver());
    wxImage after;
    EXPECT_TRUE(waitUntil([&] {
        after = grabClientArea(open);
        return after.IsOk() && memcmp(after.GetData(), before.GetData(),
                                      size_t(before.GetWidth()) * before.GetHeight() * 3) == 0;
    })) << std::hex
        << pixelAt(after, 4, after.GetHeight() / 2) << " not "
        << pixelAt(before, 4, before.GetHeight() / 2);
}

// An image given by an absolute file address shows in the preview as a browser shows it; one
// given by a relative path that climbs to the same file stays unresolved, since the document
// has no folder.
TEST_F(MainCommandsGuiTest, thePreviewShowsImagesByFileAddressAndLeavesRelativeOnesUnresolved) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage red(20, 20);
    red.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8((dir / "red.png").string()), wxBITMAP_TYPE_PNG));
    std::string climbing = "..";
    for (int i = 0; i < 12; ++i)
        climbing += "/..";
    const std::string placed = "style=\"position:fixed;top:0;width:200px;height:150px;";
    showInEditor("<p><img alt=\"missing\" src=\"file://" + (dir / "red.png").string() + "\" " +
                     placed + "left:0\"><img alt=\"missing\" src=\"" + climbing +
                     (dir / "red.png").string() + "\" " + placed + "left:250px\">Seen</p>",
                 "Seen");
    commands().tsButton_Preview_Action();
    wxWebView* preview = window->controls().HTMLViewer1;
    wxImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = grabClientArea(preview);
        return pixelAt(shot, 100, 75) == 0xFF0000u;
    })) << std::hex
        << pixelAt(shot, 100, 75);
    saveScreenshot(shot, "preview-file-image");
    EXPECT_NE(pixelAt(shot, 350, 75), 0xFF0000u);
    window->controls().tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

// A document's script does not run in the preview, even on the user's click that would have
// opened a window, and the program goes on.
TEST_F(MainCommandsGuiTest, noScriptOfTheDocumentRunsInThePreviewAndNoWindowOpensThere) {
    showInEditor("<p><button onclick=\"document.title = 'opened ' + "
                 "String(window.open('https://example.invalid/popup', '_blank', "
                 "'width=300,height=200'))\" style=\"position:fixed;left:0;top:0;width:300px;"
                 "height:200px\">Open a window</button></p>",
                 "Open a window");
    commands().tsButton_Preview_Action();
    wxWebView* preview = window->controls().HTMLViewer1;
    ASSERT_TRUE(waitUntil([&] {
        return !preview->IsBusy() &&
               contains(preview->GetPageSource().utf8_string(), "Open a window");
    }));
    wxUIActionSimulator sim;
    sim.MouseMove(preview->ClientToScreen(wxPoint(60, 60)));
    drainEvents();
    sim.MouseClick();
    drainEvents();
    EXPECT_EQ(preview->GetCurrentTitle().Find("opened"), wxNOT_FOUND);
    EXPECT_TRUE(services->browsed.empty());
    EXPECT_EQ(preview->GetCurrentURL(), DocumentAddress::ofDocument(std::nullopt));
    window->controls().tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

} // namespace
