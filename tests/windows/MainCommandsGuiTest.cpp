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

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class MainCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log = new DebugLog::Capture;
        window = Window_Main::instance();
        // The window's opening sets the skin and reloads the editor at once, long before any
        // page is ready, so the first ready report comes from the reloaded editor.
        ASSERT_TRUE(waitUntil(
            [] {
                return !window->Pellam1->ckSkin.empty() && !window->Pellam1->ckVersion().empty();
            },
            60s));
        // Every document the editor reports, in order, beside the window's own handling.
        auto previous = window->Pellam1->ckDataChanged;
        window->Pellam1->ckDataChanged = [previous](const std::string& html) {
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
        window->Pellam1->setDocumentFile(std::nullopt);
        reported->clear();
        log->clear();
    }

    MainCommands& commands() { return window->commands_; }
    const std::string& raw() { return window->Pellam1->rawHTML; }

    // Puts a document in the editor and waits for the editor to report it back.
    void showInEditor(const std::string& body, const std::string& marker) {
        window->Pellam1->loadData(body, false);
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
            return window->ck_filename == file.filename().string() ||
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

TEST_F(MainCommandsTest, openFromFilePutsTheFileInTheEditorAndSaveProposesItsName) {
    window->ck_filename = "index.html";
    writeBytes(dir / "notes.html",
               "\xEF\xBB\xBF<p>Opened from a file \xE6\xBC\xA2\xE5\xAD\x97</p>");
    openFile(dir / "notes.html");
    EXPECT_EQ(window->ck_filename, "notes.html");
    EXPECT_EQ(services->menus.at(0).items,
              (std::vector<std::string>{"From File", "From Clipboard"}));
    ASSERT_TRUE(
        waitUntil([&] { return contains(raw(), "Opened from a file \xE6\xBC\xA2\xE5\xAD\x97"); }));
    EXPECT_FALSE(contains(raw(), "\xEF\xBB\xBF"));

    saveToFile();
    EXPECT_EQ(services->proposedNames, std::vector<std::string>{(dir / "notes.html").string()});
    EXPECT_TRUE(services->messages.empty());
    window->ck_filename = "index.html";
}

TEST_F(MainCommandsTest, openDecodesUtf16WithItsByteOrderMark) {
    const std::u16string text = u"<p>Sixteen bits \u6F22\u5B57</p>";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeBytes(dir / "wide.html", bytes);
    openFile(dir / "wide.html");
    EXPECT_TRUE(services->messages.empty());
    EXPECT_EQ(window->ck_filename, "wide.html");
    EXPECT_TRUE(
        waitUntil([&] { return contains(raw(), "Sixteen bits \xE6\xBC\xA2\xE5\xAD\x97"); }));
    window->ck_filename = "index.html";
}

// Content that is not text and a file the system cannot open get different messages, so the
// user looks for the right problem; either way nothing changes.
TEST_F(MainCommandsTest, openRefusesWhatItCannotReadAndSaysWhy) {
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
        EXPECT_EQ(window->ck_filename, "index.html");
        expectNoDocumentWith("binary");
    }
}

// A legacy-encoded file opens decoded, the user hears once that it will be saved as UTF-8,
// and the saved file is UTF-8 and says so.
TEST_F(MainCommandsTest, aLegacyEncodedFileOpensDecodedAndIsSavedAsUtf8) {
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
        EXPECT_EQ(window->ck_filename, c.name);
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
    window->ck_filename = "index.html";
}

// CKEditor keeps a DOCTYPE and an XML declaration from an earlier document when the next one
// has none; every way of bringing in a document must start clean.
TEST_F(MainCommandsTest, everyNewDocumentStartsWithoutThePreviousOnesFullPageParts) {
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
    window->ck_filename = "index.html";
}

TEST_F(MainCommandsTest, anEmptyFileEmptiesTheDocumentAndGivesItsName) {
    showInEditor("<p>Replaced document</p>", "Replaced document");
    writeBytes(dir / "empty.html", "");
    reported->clear();
    openFile(dir / "empty.html");
    EXPECT_EQ(window->ck_filename, "empty.html");
    EXPECT_TRUE(services->messages.empty());
    ASSERT_TRUE(waitUntil([&] { return !reported->empty(); }));
    EXPECT_FALSE(contains(raw(), "Replaced document"));
    EXPECT_TRUE(contains(raw(), "<body></body>")) << raw();
    window->ck_filename = "index.html";
}

TEST_F(MainCommandsTest, cancellingTheOpenDialogDoesNothing) {
    services->menuAnswers = {"From File"};
    services->openAnswer = std::nullopt;
    commands().tsButton_Open_Action();
    EXPECT_EQ(services->openDialogs, 1);
    EXPECT_EQ(window->ck_filename, "index.html");
    EXPECT_TRUE(services->messages.empty());
}

TEST_F(MainCommandsTest, saveWritesExactlyTheDocumentAndOneLineFeed) {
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
TEST_F(MainCommandsTest, keysTypedJustBeforeSaveAreInTheFile) {
    showInEditor("<p>typed-into</p>", "typed-into");
    ASSERT_TRUE(window->Pellam1->Pellamvw1->webView());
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
    window->Pellam1->Pellamvw1->webView()->RunScriptAsync(typing);
    saveTo(dir / "typed.html");
    EXPECT_TRUE(contains(readBytes(dir / "typed.html"), "typed-intoWXYZ"))
        << readBytes(dir / "typed.html");
}

// Save chosen while a large file is still going into the editor writes the new document over
// the file, never the one before it nor an empty one.
TEST_F(MainCommandsTest, saveDuringALargeLoadWritesTheNewDocument) {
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
    ASSERT_TRUE(waitUntil([&] { return window->ck_filename == "large.html"; }));
    saveTo(file);
    const std::string saved = readBytes(file);
    EXPECT_TRUE(contains(saved, "large-document"));
    EXPECT_FALSE(contains(saved, "document-before"));
    EXPECT_GT(saved.size(), 2'000'000u);
}

TEST_F(MainCommandsTest, saveToClipboardPutsExactlyTheDocumentOnTheRealClipboard) {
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

TEST_F(MainCommandsTest, openFromClipboardTakesTheRealClipboardsText) {
    window->ck_filename = "kept-name.html";
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, "<p>From the clipboard \xE6\xBC\xA2</p>", -1);
    services->menuAnswers = {"From Clipboard"};
    commands().tsButton_Open_Action();
    EXPECT_TRUE(waitUntil([&] { return contains(raw(), "From the clipboard \xE6\xBC\xA2"); }));
    EXPECT_EQ(window->ck_filename, "kept-name.html");

    // No text on the clipboard: nothing happens.
    gtk_clipboard_clear(clipboard);
    ASSERT_FALSE(gtk_clipboard_wait_is_text_available(clipboard));
    reported->clear();
    services->menuAnswers = {"From Clipboard"};
    commands().tsButton_Open_Action();
    expectNoDocumentWith("From the clipboard");
    window->ck_filename = "index.html";
}

TEST_F(MainCommandsTest, clearHandsTheEditorASingleSpace) {
    showInEditor("<p>Soon cleared</p>", "Soon cleared");
    commands().tsButton_Clear_Action();
    EXPECT_TRUE(waitUntil([&] { return !contains(raw(), "Soon cleared"); }));
    EXPECT_EQ(window->ck_filename, "index.html");
}

TEST_F(MainCommandsTest, dismissedMenusAreLoggedAndOpenUnderTheirButtons) {
    for (tsButton* button : {window->tsButton_Open, window->tsButton_Save, window->tsButton_Help}) {
        if (button == window->tsButton_Open)
            commands().tsButton_Open_Action();
        else if (button == window->tsButton_Save)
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

TEST_F(MainCommandsTest, aboutShowsAFreshModalWindowWithTheEditorsVersion) {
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
    const std::string expected = "CKEditor Version " + window->Pellam1->ckVersion();
    EXPECT_TRUE(expected.starts_with("CKEditor Version 4.22.1")) << expected;
    EXPECT_EQ(lastLines, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(wasFresh, (std::vector<bool>{true, true}));
}

TEST_F(MainCommandsTest, theViewButtonsSwitchPagesAndTheEnableRules) {
    showInEditor("<p>Shown in preview</p>", "Shown in preview");
    commands().tsButton_Preview_Action();
    EXPECT_EQ(window->PagePanel1->GetSelection(), 2);
    EXPECT_FALSE(window->tsButton_Editor->Pressed());
    EXPECT_TRUE(window->tsButton_Print->IsEnabled());
    EXPECT_FALSE(window->tsButton_Clear->IsEnabled());
    EXPECT_TRUE(waitUntil([&] {
        return contains(window->HTMLViewer1->GetPageSource().utf8_string(), "Shown in preview");
    }));

    window->tsButton_Editor->Pressed(true); // as the click on it leaves it
    commands().tsButton_Editor_Action();
    EXPECT_EQ(window->PagePanel1->GetSelection(), 0);
    EXPECT_FALSE(window->tsButton_Preview->Pressed());
    EXPECT_FALSE(window->tsButton_Print->IsEnabled());
    EXPECT_TRUE(window->tsButton_Clear->IsEnabled());
}

// Through the real pointer: a second click on Preview while it shows changes nothing, not even
// the preview's page; the Editor button switches back.
TEST_F(MainCommandsTest, clickingThePressedViewButtonAgainDoesNotRefresh) {
    showInEditor("<p>First version</p>", "First version");
    wxUIActionSimulator sim;
    auto click = [&](tsButton* b) {
        sim.MouseMove(b->ClientToScreen(wxPoint(20, 19)));
        sim.MouseClick();
    };
    click(window->tsButton_Preview);
    ASSERT_TRUE(waitUntil([&] { return window->PagePanel1->GetSelection() == 2; }));
    EXPECT_TRUE(window->tsButton_Preview->Pressed());
    EXPECT_FALSE(window->tsButton_Editor->Pressed());
    ASSERT_TRUE(waitUntil([&] {
        return contains(window->HTMLViewer1->GetPageSource().utf8_string(), "First version");
    }));

    showInEditor("<p>Second version</p>", "Second version");
    int actions = 0, releases = 0;
    tsButton* preview = window->tsButton_Preview;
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
    EXPECT_EQ(window->PagePanel1->GetSelection(), 2);
    EXPECT_TRUE(contains(window->HTMLViewer1->GetPageSource().utf8_string(), "First version"));

    click(window->tsButton_Editor);
    ASSERT_TRUE(waitUntil([&] { return window->PagePanel1->GetSelection() == 0; }));
    EXPECT_TRUE(window->tsButton_Editor->Pressed());
    EXPECT_FALSE(window->tsButton_Preview->Pressed());
    EXPECT_FALSE(window->tsButton_Print->IsEnabled());
}

TEST_F(MainCommandsTest, printRefreshesThePreviewAndPrintsHalfASecondLaterOncePerClick) {
    showInEditor("<p>Printed page</p>", "Printed page");
    commands().tsButton_Print_Action();
    commands().tsButton_Print_Action();
    // Each click asks the page for its document; the print is scheduled when it arrives.
    EXPECT_TRUE(waitUntil([&] { return services->delays.size() == 2; }));
    EXPECT_EQ(services->delays, (std::vector<int>{500, 500}));
    EXPECT_TRUE(services->printed.empty());
    EXPECT_TRUE(waitUntil([&] {
        return contains(window->HTMLViewer1->GetPageSource().utf8_string(), "Printed page");
    }));
    for (auto& fn : services->deferred)
        fn();
    EXPECT_EQ(services->printed,
              (std::vector<wxWebView*>{window->HTMLViewer1, window->HTMLViewer1}));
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

TEST_F(MainCommandsTest, aPageFromAFileShowsItsOwnPicturesStylesAndFontsInTheEditorAndPreview) {
    const Site site = makeSite(dir / "site");
    for (const fs::path& file : {site.page, site.inner}) {
        SCOPED_TRACE(file.string());
        openFile(file);
        // The document the editor reports is the file's own text: no base, no other address.
        ASSERT_TRUE(waitUntil([&] { return raw() + "\n" == readBytes(file); }));
        wxWebView* editor = window->Pellam1->Pellamvw1->webView();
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
            return pixelsOf(window->Pellam1, 0xFF0000) >= 1600 &&
                   pixelsOf(window->Pellam1, 0x0000FF) >= 1600 &&
                   pixelsOf(window->Pellam1, 0x00FF00) >= 1600;
        }));
        saveScreenshot(grabClientArea(window), "document-folder-editor");
        EXPECT_FALSE(contains(raw(), "<base"));
        EXPECT_FALSE(contains(raw(), "htmled-document"));
        // A screen reader calls the editing area by the file's name; the text keeps no label.
        EXPECT_EQ(evalInPage(editor, frame + ".body.getAttribute('aria-label')"), "page.html");
        EXPECT_FALSE(contains(raw(), "aria-label"));

        window->tsButton_Preview->Pressed(true);
        commands().tsButton_Preview_Action();
        ASSERT_TRUE(waitUntil([&] {
            return window->HTMLViewer1->IsShownOnScreen() &&
                   window->HTMLViewer1->GetCurrentURL().utf8_string() ==
                       DocumentAddress::ofDocument(file) &&
                   !window->HTMLViewer1->IsBusy();
        })) << window->PagePanel1->GetSelection()
            << " " << window->HTMLViewer1->GetCurrentURL().utf8_string();
        const bool shown = waitUntil([&] {
            return pixelsOf(window->HTMLViewer1, 0xFF0000) >= 1600 &&
                   pixelsOf(window->HTMLViewer1, 0x0000FF) >= 1600 &&
                   pixelsOf(window->HTMLViewer1, 0x00FF00) >= 1600;
        });
        saveScreenshot(grabClientArea(window), "document-folder-preview");
        ASSERT_TRUE(shown);
        window->tsButton_Editor->Pressed(true);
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

TEST_F(MainCommandsTest, aPageSavedToAnotherFolderShowsWhatThatFolderHolds) {
    const Site site = makeSite(dir / "site");
    // The copy's folder has a picture of the same name in another colour.
    writePicture(dir / "copy" / "pictures" / "sea.png", 255, 255, 0);
    openFile(site.page);
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(window->Pellam1, 0xFF0000) >= 1600; }));
    services->saveAnswer = dir / "copy" / "page.html";
    saveToFile();
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir / "copy" / "page.html"); }));
    const bool followed = waitUntil([&] { return pixelsOf(window->Pellam1, 0xFFFF00) >= 1600; });
    ASSERT_TRUE(followed);
    EXPECT_LT(pixelsOf(window->Pellam1, 0xFF0000), 100);
}

TEST_F(MainCommandsTest, theViewsReadFromDiskOnlyWhatAPageShows) {
    const Site site = makeSite(dir / "site");
    writeBytes(dir / "site" / "secret.txt", "secret words");
    openFile(site.page);
    ASSERT_TRUE(waitUntil([&] { return contains(raw(), "Seaside"); }));
    wxWebView* editor = window->Pellam1->Pellamvw1->webView();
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
TEST_F(MainCommandsTest, aCraftedFileRunsNothingAndIsSavedAsShown) {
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
    wxWebView* editor = window->Pellam1->Pellamvw1->webView();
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

// The real deferred call runs once after its delay, and never after its services are gone.
TEST(WxWindowServicesTest, aDeferredCallRunsOnceAndDiesWithItsServices) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "deferred");
    int ran = 0, cancelledRan = 0;
    bool later = false;
    auto services = std::make_unique<WxWindowServices>(frame);
    auto doomed = std::make_unique<WxWindowServices>(frame);
    doomed->callLater(20, [&] { ++cancelledRan; });
    doomed.reset();
    services->callLater(20, [&] { ++ran; });
    services->callLater(120, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelledRan, 0);
    frame->Destroy();
    drainEvents();
}

// The clipboard's text as the services read it, waiting for their answer.
std::optional<WindowServices::ClipboardRead> readClipboard(WindowServices& services) {
    std::optional<WindowServices::ClipboardRead> read;
    services.readClipboardText([&](WindowServices::ClipboardRead r) { read = std::move(r); });
    if (!waitUntil([&] { return read.has_value(); }))
        return std::nullopt;
    return read;
}

TEST(WxWindowServicesTest, theClipboardCarriesUnicodeTextBothWays) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "clipboard");
    WxWindowServices services(frame);
    const std::string text = "<p>caf\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97</p>";
    services.setClipboardText(text);
    auto read = readClipboard(services);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, WindowServices::ClipboardStatus::Text);
    EXPECT_EQ(read->text, text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "from elsewhere", -1);
    read = readClipboard(services);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "from elsewhere");
    frame->Destroy();
    drainEvents();
}

// An owner that never answers: the window goes on handling events meanwhile, and after the time
// limit the read ends with NoAnswer, once; services gone before then hear nothing.
TEST(WxWindowServicesTest, aClipboardOwnerThatNeverAnswersIsGivenUpOnWhileTheWindowGoesOn) {
    int toOwner[2], fromOwner[2];
    ASSERT_EQ(::pipe(toOwner), 0);
    ASSERT_EQ(::pipe(fromOwner), 0);
    const pid_t owner = ::fork();
    if (owner == 0) {
        ::dup2(toOwner[0], 0);
        ::dup2(fromOwner[1], 1);
        ::close(toOwner[1]);
        ::close(fromOwner[0]);
        ::execl(SILENT_CLIPBOARD_OWNER, SILENT_CLIPBOARD_OWNER, nullptr);
        ::_exit(127);
    }
    ::close(toOwner[0]);
    ::close(fromOwner[1]);
    char said[6] = {};
    ASSERT_EQ(::read(fromOwner[0], said, 5), 5);
    ASSERT_STREQ(said, "owner");

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "clipboard");
    WxWindowServices services(frame);
    auto doomed = std::make_unique<WxWindowServices>(frame);
    int answers = 0, doomedAnswers = 0;
    std::optional<WindowServices::ClipboardRead> read;
    services.readClipboardText([&](WindowServices::ClipboardRead r) {
        ++answers;
        read = std::move(r);
    });
    doomed->readClipboardText([&](WindowServices::ClipboardRead) { ++doomedAnswers; });
    doomed.reset();
    // Events keep flowing while the owner is silent.
    bool ticked = false;
    services.callLater(100, [&] { ticked = true; });
    ASSERT_TRUE(waitUntil([&] { return ticked; }));
    EXPECT_FALSE(read);
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    // GTK gives up on its own only after half a minute, and then says there was no text.
    EXPECT_EQ(read->status, WindowServices::ClipboardStatus::NoAnswer);
    drainEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(doomedAnswers, 0);

    ::close(toOwner[1]);
    ::close(fromOwner[0]);
    ::waitpid(owner, nullptr, 0);
    frame->Destroy();
    drainEvents();
}

// The real pop-up menu, driven by the keyboard once it is open: separators are skipped, the
// chosen item's text comes back, and Escape dismisses it.
TEST(WxWindowServicesTest, thePopupMenuReturnsTheChosenTextOrNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
    ASSERT_TRUE(waitUntil([&] { return frame->IsShownOnScreen(); }));
    WxWindowServices services(frame);
    std::vector<std::vector<int>> scripts = {{WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN},
                                             {WXK_ESCAPE}};
    size_t next = 0;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        const auto keys = scripts.at(next++);
        wxTheApp->CallAfter([keys] {
            wxUIActionSimulator sim;
            for (int key : keys)
                sim.Char(key);
        });
    });
    const std::vector<std::string> items = {"Help Topics", "Check For Update", "-", "About"};
    const wxPoint at = frame->ClientToScreen(wxPoint(10, 10));
    EXPECT_EQ(services.popupMenu(items, at.x, at.y), "About");
    EXPECT_EQ(services.popupMenu(items, at.x, at.y), std::nullopt);
    EXPECT_EQ(next, 2u);
    frame->Destroy();
    drainEvents();
}

// The open dialog offers text files, HTML among them, and not pictures or programs; cancelling
// it returns nothing.
TEST(WxWindowServicesTest, theOpenDialogOffersTextFilesOnlyAndCancelReturnsNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    std::vector<std::pair<std::string, bool>> offered;
    // The dialog shows some turns after it is asked for; look for it until it is there.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data) ||
                !gtk_widget_get_visible(GTK_WIDGET(w->data)))
                continue;
            if (GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(w->data))) {
                for (const char* mime : {"text/plain", "text/html", "text/css", "image/png",
                                         "application/x-executable", "application/pdf"}) {
                    GtkFileFilterInfo info{};
                    info.contains = GTK_FILE_FILTER_MIME_TYPE;
                    info.mime_type = mime;
                    offered.emplace_back(mime, gtk_file_filter_filter(filter, &info) != 0);
                }
            }
            poll.Stop();
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            break;
        }
        g_list_free(windows);
    });
    poll.Start(50);
    EXPECT_EQ(services.chooseFileToOpen(), std::nullopt);
    const std::vector<std::pair<std::string, bool>> expected = {{"text/plain", true},
                                                                {"text/html", true},
                                                                {"text/css", true},
                                                                {"image/png", false},
                                                                {"application/x-executable", false},
                                                                {"application/pdf", false}};
    EXPECT_EQ(offered, expected);
    frame->Destroy();
    drainEvents();
}

namespace {

GtkFileChooserDialog* shownFileDialog() {
    GtkFileChooserDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_FILE_CHOOSER_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

void findChooserWidget(GtkWidget* widget, gpointer found) {
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        *static_cast<GtkWidget**>(found) = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), findChooserWidget, found);
}

// What a user does who types a name: Ctrl+L (or a first "/") opens the location field with the
// text.
void typeLocation(GtkFileChooserDialog* dialog, const std::string& text) {
    GtkWidget* chooser = nullptr;
    findChooserWidget(GTK_WIDGET(dialog), &chooser);
    ASSERT_NE(chooser, nullptr);
    g_signal_emit_by_name(chooser, "location-popup", text.c_str());
}

// Return, as a real key event through GTK's own dispatch.
void pressReturn(GtkFileChooserDialog* dialog) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(dialog))));
    event->key.keyval = GDK_KEY_Return;
    // Key bindings (the field's Return) are looked up by the key's code, not its name.
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                          GDK_KEY_Return, &keys, &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

// Return on a file typed in the open dialog gives that file at once, within the key's own
// handling; Return with the focus on
// the dialog's Cancel button still cancels.
TEST(WxWindowServicesTest, returnOnATypedFileOpensItAndOnCancelCancels) {
    const TempFolder dir("open-return");
    const fs::path file = dir / "page.html";
    std::ofstream(file) << "<p>page</p>";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    bool closedAtOnce = false;
    auto choose = [&](bool onCancel) {
        bool typed = false;
        wxTimer poll;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkFileChooserDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            if (typed || std::chrono::steady_clock::now() > giveUp) {
                // Still open: the key did nothing.
                poll.Stop();
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
                return;
            }
            typed = true;
            typeLocation(dialog, file.string());
            if (onCancel)
                gtk_widget_grab_focus(
                    gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL));
            pressReturn(dialog);
            closedAtOnce = !gtk_widget_get_visible(GTK_WIDGET(dialog));
        });
        // Long enough for GTK's own answer to a key on a button, a quarter of a second.
        poll.Start(1000);
        auto chosen = services.chooseFileToOpen();
        EXPECT_TRUE(typed);
        return chosen;
    };
    EXPECT_EQ(choose(false), file);
    // Not after GTK's quarter-second button press, twice over.
    EXPECT_TRUE(closedAtOnce);
    EXPECT_EQ(choose(true), std::nullopt);
    frame->Destroy();
    drainEvents();
}

// GTK's question whether to replace a file, shown over the save dialog.
GtkMessageDialog* shownQuestion() {
    GtkMessageDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_MESSAGE_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

// The save dialog opens in the folder of the document's own file with its name in the name
// field; Return then chooses that very file, after GTK's question whether to replace it. A
// name that is not UTF-8 stands there as its display name and still means the file itself.
TEST(WxWindowServicesTest, theSaveDialogOpensOnTheDocumentsFileAndReturnChoosesIt) {
    const TempFolder dir("save-return");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    struct Seen {
        std::string folder, name, question;
    };
    auto choose = [&](const fs::path& proposed) {
        Seen seen;
        bool pressed = false;
        wxTimer poll;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (GtkMessageDialog* question = shownQuestion()) {
                gchar* text = nullptr;
                g_object_get(question, "text", &text, nullptr);
                seen.question = text ? text : "";
                g_free(text);
                gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
                return;
            }
            GtkFileChooserDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            if (pressed || std::chrono::steady_clock::now() > giveUp) {
                if (std::chrono::steady_clock::now() > giveUp) {
                    poll.Stop();
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
                }
                return;
            }
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
            // GTK fills the name field once it has read the folder.
            gchar* name = gtk_file_chooser_get_current_name(chooser);
            seen.name = name ? name : "";
            g_free(name);
            if (seen.name.empty())
                return;
            gchar* folder = gtk_file_chooser_get_current_folder(chooser);
            seen.folder = folder ? folder : "";
            g_free(folder);
            pressed = true;
            pressReturn(dialog);
        });
        poll.Start(100);
        auto chosen = services.chooseFileToSave(proposed);
        poll.Stop();
        EXPECT_TRUE(pressed);
        return std::make_pair(chosen, seen);
    };

    const fs::path own = dir / "notes.html";
    std::ofstream(own) << "<p>notes</p>";
    auto [chosen, seen] = choose(own);
    EXPECT_EQ(chosen, own);
    EXPECT_EQ(seen.folder, dir.string());
    EXPECT_EQ(seen.name, "notes.html");
    EXPECT_TRUE(contains(seen.question, "notes.html")) << seen.question;

    const fs::path latin = dir / "caf\xE9.html";
    std::ofstream(latin) << "<p>latin</p>";
    std::tie(chosen, seen) = choose(latin);
    EXPECT_EQ(chosen, latin);
    EXPECT_TRUE(seen.name.starts_with("caf\xEF\xBF\xBD.html")) << seen.name;

    frame->Destroy();
    drainEvents();
}

// A link clicked in the preview goes to the desktop's browser through the window's services,
// and the preview keeps showing the document.
TEST_F(MainCommandsTest, aLinkClickedInThePreviewOpensInTheBrowserAndThePreviewStays) {
    // The link covers the preview's top left corner, where the pointer clicks.
    showInEditor("<p><a href=\"https://example.invalid/away\" style=\"position:fixed;left:0;"
                 "top:0;width:300px;height:200px;display:block\">Go away</a></p>",
                 "Go away");
    commands().tsButton_Preview_Action();
    wxWebView* preview = window->HTMLViewer1;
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
    window->tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

// A menu holds the pointer while it is open, so the button under it hears nothing of the
// pointer leaving; once the menu is gone with the pointer elsewhere the button must look as
// it did before it was hovered. Real clicks on the real menu.
TEST_F(MainCommandsTest, aMenuButtonLooksUnhoveredOnceItsMenuClosesWithThePointerElsewhere) {
    tsButton* open = window->tsButton_Open;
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
TEST_F(MainCommandsTest, thePreviewShowsImagesByFileAddressAndLeavesRelativeOnesUnresolved) {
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
    wxWebView* preview = window->HTMLViewer1;
    wxImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = grabClientArea(preview);
        return pixelAt(shot, 100, 75) == 0xFF0000u;
    })) << std::hex
        << pixelAt(shot, 100, 75);
    saveScreenshot(shot, "preview-file-image");
    EXPECT_NE(pixelAt(shot, 350, 75), 0xFF0000u);
    window->tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

// A document's script does not run in the preview, even on the user's click that would have
// opened a window, and the program goes on.
TEST_F(MainCommandsTest, noScriptOfTheDocumentRunsInThePreviewAndNoWindowOpensThere) {
    showInEditor("<p><button onclick=\"document.title = 'opened ' + "
                 "String(window.open('https://example.invalid/popup', '_blank', "
                 "'width=300,height=200'))\" style=\"position:fixed;left:0;top:0;width:300px;"
                 "height:200px\">Open a window</button></p>",
                 "Open a window");
    commands().tsButton_Preview_Action();
    wxWebView* preview = window->HTMLViewer1;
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
    window->tsButton_Editor->Pressed(true);
    commands().tsButton_Editor_Action();
}

} // namespace
