// The toolbar commands with a fake document view and fake platform services: no window, no
// CKEditor. Each command's paths, with real files for Open and Save.

#include "MainCommands.h"

#include "AppPaths.h"
#include "AppVersion.h"
#include "CommandTable.h"
#include "DebugLog.h"
#include "HelpTopics.h"
#include "RecordingServices.h"
#include "RecoveryDrafts.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

class FakeView : public DocumentView {
public:
    std::string document = "<p>doc</p>";
    // Answer requests at once (the editor's stored document), keep them for later, or answer
    // that the editor did not hand the document over.
    enum class Answer { AtOnce, Later, Never } answer = Answer::AtOnce;
    std::vector<std::function<void(std::optional<std::string>)>> waiting;

    std::vector<std::string> loaded;
    std::vector<std::string> calls; // view switches, preview loads, prints in order
    std::vector<std::string> names; // the names the views were given
    std::string version = "4.22.1 (Standard)";

    // What the editor last reported, as the editor keeps it: its reports and its answers.
    std::string reported;
    /// The editor reports `html`; for MainCommands::documentReported.
    const std::string& reports(std::string html) {
        reported = std::move(html);
        return reported;
    }

    void loadDocument(const std::string& html) override { loaded.push_back(html); }
    const std::string& reportedDocument() override { return reported; }
    void requestDocument(std::function<void(std::optional<std::string>)> done) override {
        calls.push_back("request");
        auto answered = [this, done = std::move(done)](std::optional<std::string> d) {
            if (d)
                reported = *d;
            done(std::move(d));
        };
        if (answer == Answer::AtOnce)
            answered(document);
        else if (answer == Answer::Never)
            answered(std::nullopt);
        else
            waiting.push_back(std::move(answered));
    }
    void showView(View view) override {
        calls.push_back(view == View::Editor ? "show editor" : "show preview");
    }
    void showInPreview(const std::string& html) override { calls.push_back("preview " + html); }
    std::optional<fs::path> file;
    void setDocumentFile(const std::optional<fs::path>& f) override { file = f; }
    void printPreview() override { calls.push_back("print"); }
    ScreenPoint menuPosition(CommandId button) override {
        return {100 * (static_cast<int>(button) + 1), 40};
    }
    void nameDocument(const std::string& n) override { names.push_back(n); }
    std::string editorVersion() override { return version; }
};

class MainCommandsTest : public ::testing::Test {
protected:
    // The editor is up: what it holds then is what the user has not changed.
    void SetUp() override {
        commands.editorReady();
        view.calls.clear();
    }

    FakeView view;
    RecordingServices services;
    MainCommands commands{view, services};
    DebugLog::Capture log;
    testing_support::TempFolder dir{"commands-unit"};
};

TEST_F(MainCommandsTest, openFromFileLoadsWhatDecodesAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nothing: the file does not exist
        std::vector<std::string> loaded;
        std::string fileName;
        std::vector<std::string> messages;
    };
    const std::string utf16 = std::string("\xFF\xFE<\0p\0>\0\x22\x6F", 10);
    const Case cases[] = {
        {"notes.html", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>", {"<p>caf\xC3\xA9</p>"}, "notes.html", {}},
        {"wide.html", utf16, {"<p>\xE6\xBC\xA2"}, "wide.html", {}},
        // An empty file (or a byte-order mark alone) is an empty document: it replaces the old one.
        {"empty.html", "", {" "}, "empty.html", {}},
        {"bom-only.html", "\xEF\xBB\xBF", {" "}, "bom-only.html", {}},
        // A legacy file loads decoded, and the user hears once how it will be saved.
        {"latin1.html",
         "<p>caf\xE9</p>",
         {"<p>caf\xC3\xA9</p>"},
         "latin1.html",
         {"\u201Clatin1.html\u201D was written in Windows-1252. It will be saved as UTF-8."}},
        {"binary.png",
         std::string("\x89PNG\r\n\x1A\n\0\0", 10),
         {},
         "index.html",
         {"The selected file is not a text file."}},
        {"gone.html",
         std::nullopt,
         {},
         "index.html",
         {"The file \u201Cgone.html\u201D could not be opened: No such file or directory."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands.ck_filename = "index.html";
        view.loaded.clear();
        services.messages.clear();
        if (c.bytes)
            writeBytes(dir / c.name, *c.bytes);
        services.menuAnswers = {"From File"};
        services.openAnswer = dir / c.name;
        commands.tsButton_Open_Action();
        EXPECT_EQ(view.loaded, c.loaded);
        EXPECT_EQ(commands.ck_filename, c.fileName);
        EXPECT_EQ(services.messages, c.messages);
    }
}

TEST_F(MainCommandsTest, openFromClipboardTakesItsTextAndKeepsTheName) {
    commands.ck_filename = "kept.html";
    services.clipboard = "<p>clip</p>";
    services.menuAnswers = {"From Clipboard", "From Clipboard"};
    commands.tsButton_Open_Action();
    services.clipboard.reset();
    commands.tsButton_Open_Action();
    EXPECT_EQ(view.loaded, std::vector<std::string>{"<p>clip</p>"});
    EXPECT_EQ(commands.ck_filename, "kept.html");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MainCommandsTest, theDocumentsFileIsTheOneOpenedOrLastSavedAndNoneFromTheClipboard) {
    writeBytes(dir / "page.html", "<p>page</p>");
    const auto open = [&](const char* item) {
        services.menuAnswers = {item};
        commands.tsButton_Open_Action();
    };
    services.openAnswer = dir / "page.html";
    open("From File");
    EXPECT_EQ(view.file, dir / "page.html");
    // A copy saved elsewhere shows what that copy will show.
    fs::create_directories(dir / "copy");
    services.menuAnswers = {"To File"};
    services.saveAnswer = dir / "copy" / "page.html";
    commands.tsButton_Save_Action();
    EXPECT_EQ(view.file, dir / "copy" / "page.html");
    services.clipboard = "<p>clip</p>";
    open("From Clipboard");
    EXPECT_EQ(view.file, std::nullopt);
    open("From File");
    services.menuAnswers = {"Clear"};
    commands.tsButton_Clear_Action();
    EXPECT_EQ(view.file, std::nullopt);
}

TEST_F(MainCommandsTest, dismissingOrCancellingChangesNothing) {
    services.openAnswer.reset();
    services.menuAnswers = {std::nullopt, "From File"};
    commands.tsButton_Open_Action();
    commands.tsButton_Open_Action();
    services.menuAnswers = {std::nullopt, "To File"};
    commands.tsButton_Save_Action();
    commands.tsButton_Save_Action();
    commands.tsButton_Help_Action();
    EXPECT_EQ(log.count("Menu Button one pressed"), 3);
    EXPECT_EQ(services.openDialogs, 1);
    EXPECT_EQ(services.proposedNames, std::vector<std::string>{"index.html"});
    EXPECT_TRUE(view.loaded.empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(services.abouts.empty());
}

TEST_F(MainCommandsTest, eachMenuOpensUnderItsButtonWithItsItems) {
    commands.tsButton_Open_Action();
    commands.tsButton_Save_Action();
    commands.tsButton_Help_Action();
    ASSERT_EQ(services.menus.size(), 3u);
    EXPECT_EQ(services.menus[0].items, (std::vector<std::string>{"From File", "From Clipboard"}));
    EXPECT_EQ(services.menus[1].items, (std::vector<std::string>{"To File", "To Clipboard"}));
    EXPECT_EQ(services.menus[2].items,
              (std::vector<std::string>{"Help Topics", "Check For Update", "-", "About"}));
    EXPECT_EQ(services.menus[0].x, view.menuPosition(CommandId::Open).x);
    EXPECT_EQ(services.menus[1].x, view.menuPosition(CommandId::Save).x);
    EXPECT_EQ(services.menus[2].x, view.menuPosition(CommandId::Help).x);
    EXPECT_EQ(services.menus[2].y, 40);
}

TEST_F(MainCommandsTest, saveToFileWritesTheDocumentAndOneLineFeedUnderTheProposedName) {
    commands.ck_filename = "notes.html";
    view.document = "<p>Saved \xE6\xBC\xA2</p>";
    writeBytes(dir / "old.html", std::string(1000, 'o'));
    for (const char* target : {"new.html", "old.html"}) {
        services.menuAnswers = {"To File"};
        services.saveAnswer = dir / target;
        commands.tsButton_Save_Action();
        EXPECT_EQ(readBytes(dir / target), view.document + "\n") << target;
    }
    // No file was opened: the name alone, in the dialog's usual folder.
    EXPECT_EQ(services.proposedNames, (std::vector<std::string>{"notes.html", "notes.html"}));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(commands.ck_filename, "notes.html");
}

TEST_F(MainCommandsTest, aFailedSaveKeepsTheOldFileAndSaysWhy) {
    view.document = "<p>new text that will not fit</p>";
    writeBytes(dir / "kept.html", "old");
    writeBytes(dir / "plain-file", "a file, not a folder");
    struct Case {
        fs::path target;
        std::string message;
        bool tinyFileLimit;
    };
    const Case cases[] = {
        {dir / "missing" / "a.html", "No such file or directory.", false},
        {dir / "plain-file" / "a.html", "Not a directory.", false},
        // The write itself fails halfway: the process may write no file beyond 4 bytes.
        {dir / "kept.html", "File too large. The file on disk is unchanged.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        services.messages.clear();
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.tinyFileLimit) {
            rlimit tiny = saved;
            tiny.rlim_cur = 4;
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
        services.menuAnswers = {"To File"};
        services.saveAnswer = c.target;
        commands.tsButton_Save_Action();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        // The message names the file and ends with the system's reason.
        ASSERT_EQ(services.messages.size(), 1u);
        const std::string& message = services.messages[0];
        EXPECT_TRUE(message.starts_with("The file \u201C" + c.target.filename().string() +
                                        "\u201D could not be saved. "))
            << message;
        EXPECT_TRUE(message.ends_with(c.message)) << message;
    }
    EXPECT_EQ(readBytes(dir / "kept.html"), "old");
    EXPECT_EQ(commands.ck_filename, "index.html");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.html", "plain-file"}));
}

TEST_F(MainCommandsTest, saveToClipboardPutsExactlyTheDocument) {
    view.document = "<p>exact</p>";
    services.menuAnswers = {"To Clipboard"};
    commands.tsButton_Save_Action();
    EXPECT_EQ(services.clipboard, "<p>exact</p>");
}

// The document arrives later, or not at all: Save waits for it, and writes nothing without it.
TEST_F(MainCommandsTest, saveWaitsForTheDocumentAndWritesNothingWhenItDoesNotCome) {
    struct Case {
        const char* item;
        FakeView::Answer answer;
    };
    for (const Case c :
         {Case{"To File", FakeView::Answer::Later}, Case{"To Clipboard", FakeView::Answer::Later},
          Case{"To File", FakeView::Answer::Never},
          Case{"To Clipboard", FakeView::Answer::Never}}) {
        SCOPED_TRACE(c.item);
        services = RecordingServices{};
        view.waiting.clear();
        view.answer = c.answer;
        services.menuAnswers = {c.item};
        services.saveAnswer = dir / "later.html";
        commands.tsButton_Save_Action();
        EXPECT_TRUE(services.proposedNames.empty());
        EXPECT_FALSE(services.clipboard);
        if (c.answer == FakeView::Answer::Later) {
            ASSERT_EQ(view.waiting.size(), 1u);
            view.waiting[0]("<p>later</p>");
            EXPECT_TRUE(services.messages.empty());
            if (std::string(c.item) == "To File") {
                EXPECT_EQ(readBytes(dir / "later.html"), "<p>later</p>\n");
            } else {
                EXPECT_EQ(services.clipboard, "<p>later</p>");
            }
        } else {
            EXPECT_EQ(services.messages,
                      std::vector<std::string>{std::string(MainCommands::notSavedMessage)});
        }
        fs::remove(dir / "later.html");
    }
    EXPECT_FALSE(fs::exists(dir / "later.html"));
}

TEST_F(MainCommandsTest, clearHandsTheEditorASingleSpace) {
    commands.tsButton_Clear_Action();
    EXPECT_EQ(view.loaded, std::vector<std::string>{" "});
    EXPECT_EQ(commands.ck_filename, "index.html");
}

TEST_F(MainCommandsTest, theViewButtonsSwitchAndSetTheEnableRules) {
    const auto enabled = [this](CommandId id) {
        return CommandTable::isEnabled(CommandTable::get(id), commands);
    };
    EXPECT_FALSE(enabled(CommandId::Print));
    EXPECT_TRUE(enabled(CommandId::Clear));
    view.document = "<p>shown</p>";
    commands.tsButton_Preview_Action();
    EXPECT_TRUE(enabled(CommandId::Print));
    EXPECT_FALSE(enabled(CommandId::Clear));
    commands.tsButton_Editor_Action();
    EXPECT_FALSE(enabled(CommandId::Print));
    EXPECT_TRUE(enabled(CommandId::Clear));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"request", "preview <p>shown</p>",
                                                    "show preview", "show editor"}));
}

TEST_F(MainCommandsTest, thePreviewShowsTheDocumentWhenItComesOrSaysItCouldNot) {
    view.answer = FakeView::Answer::Later;
    commands.tsButton_Preview_Action();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"request", "show preview"}));
    view.waiting.at(0)("<p>late</p>");
    EXPECT_EQ(view.calls.back(), "preview <p>late</p>");

    view.calls.clear();
    view.answer = FakeView::Answer::Never;
    commands.tsButton_Preview_Action();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"request", "show preview"}));
    EXPECT_EQ(services.messages,
              std::vector<std::string>{std::string(MainCommands::notRefreshedMessage)});
}

TEST_F(MainCommandsTest, printRefreshesThePreviewAndPrintsHalfASecondLaterOncePerClick) {
    view.document = "<p>printed</p>";
    commands.tsButton_Print_Action();
    commands.tsButton_Print_Action();
    EXPECT_EQ(services.delays, (std::vector<int>{500, 500}));
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "print"), 0);
    for (auto& fn : services.deferred)
        fn();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"request", "preview <p>printed</p>", "request",
                                                    "preview <p>printed</p>", "print", "print"}));
}

TEST_F(MainCommandsTest, printWithoutTheDocumentPrintsNothingAndSaysSo) {
    view.answer = FakeView::Answer::Never;
    commands.tsButton_Print_Action();
    EXPECT_TRUE(services.delays.empty());
    EXPECT_EQ(view.calls, std::vector<std::string>{"request"});
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(MainCommandsTest, eachHelpItemAnswersWithoutTheNetwork) {
    const fs::path resources = dir / "share";
    fs::create_directories(resources / "help");
    writeBytes(resources / "help" / "index.html", "<title>guide</title>");
    AppPaths::overrideForTesting(resources, dir / "bin");

    services.menuAnswers = {"About", "Help Topics", "Check For Update"};
    commands.tsButton_Help_Action();
    EXPECT_EQ(services.abouts, std::vector<std::string>{"4.22.1 (Standard)"});
    commands.tsButton_Help_Action();
    EXPECT_EQ(services.shippedFiles, std::vector<fs::path>{resources / "help" / "index.html"});
    commands.tsButton_Help_Action();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find(std::string(AppVersion::text)), std::string::npos);
    EXPECT_NE(services.messages[0].find("package manager"), std::string::npos);

    // A program run from the build folder finds the guide beside itself; one with neither
    // says so rather than doing nothing.
    fs::create_directories(dir / "bin" / "help");
    writeBytes(dir / "bin" / "help" / "index.html", "<title>guide</title>");
    fs::remove_all(resources);
    services.menuAnswers = {"Help Topics"};
    commands.tsButton_Help_Action();
    EXPECT_EQ(services.shippedFiles.back(), dir / "bin" / "help" / "index.html");
    fs::remove_all(dir / "bin");
    services.menuAnswers = {"Help Topics"};
    commands.tsButton_Help_Action();
    EXPECT_EQ(services.shippedFiles.size(), 2u);
    EXPECT_EQ(services.messages.back(), HelpTopics::guideMissingMessage);
    AppPaths::overrideForTesting(std::nullopt, std::nullopt);

    EXPECT_TRUE(view.loaded.empty());
}

TEST_F(MainCommandsTest, openedAndSavedFilesAreRecentAndTheOpenDialogStartsBesideThem) {
    fs::create_directories(dir / "site");
    fs::create_directories(dir / "elsewhere");
    writeBytes(dir / "site" / "index.html", "<p>site</p>");
    writeBytes(dir / "site" / "photo.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));

    // Without a file yet, the dialog starts where the platform would.
    services.openAnswer = dir / "site" / "index.html";
    commands.openFromFile();
    EXPECT_EQ(services.openFolders, std::vector<fs::path>{fs::path()});
    EXPECT_EQ(services.recentFiles, std::vector<fs::path>{dir / "site" / "index.html"});
    EXPECT_EQ(commands.documentFolder(), dir / "site");

    // A file that is refused is neither recent nor the document's.
    services.openAnswer = dir / "site" / "photo.png";
    commands.openFromFile();
    EXPECT_EQ(services.openFolders.back(), dir / "site");
    EXPECT_EQ(services.recentFiles.size(), 1u);

    // Saving elsewhere moves the document there; a cancelled save changes nothing.
    services.saveAnswer = std::nullopt;
    commands.saveToFile();
    EXPECT_EQ(services.recentFiles.size(), 1u);
    services.saveAnswer = dir / "elsewhere" / "copy.html";
    commands.saveToFile();
    EXPECT_EQ(services.recentFiles.back(), dir / "elsewhere" / "copy.html");
    services.openAnswer = std::nullopt;
    commands.openFromFile();
    EXPECT_EQ(services.openFolders.back(), dir / "elsewhere");

    // A path given relative to the working folder (the command line) is remembered whole.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    commands.openFile("site/index.html");
    fs::current_path(before);
    EXPECT_EQ(services.recentFiles.back(), dir / "site" / "index.html");
    EXPECT_EQ(commands.documentFolder(), dir / "site");
}

TEST_F(MainCommandsTest, saveProposesTheOpenedFileAndAsksWhenItChangedOnDisk) {
    const fs::path file = dir / "notes.html";
    writeBytes(file, "<p>as opened</p>");
    services.menuAnswers = {"From File"};
    services.openAnswer = file;
    commands.tsButton_Open_Action();
    view.document = "<p>mine</p>";
    const std::string question =
        "The file \u201Cnotes.html\u201D has changed on disk since it was opened. Overwrite it?";
    auto save = [&](const fs::path& to) {
        services.menuAnswers = {"To File"};
        services.saveAnswer = to;
        commands.tsButton_Save_Action();
    };

    // Unchanged on disk: saved over without a question, and saved again after that.
    save(file);
    save(file);
    EXPECT_EQ(services.proposedNames, (std::vector<std::string>{file.string(), file.string()}));
    EXPECT_TRUE(services.overwriteQuestions.empty());
    EXPECT_EQ(readBytes(file), "<p>mine</p>\n");

    // Another program writes it: asked; Cancel keeps the other program's text.
    writeBytes(file, "<p>another program's text</p>");
    view.document = "<p>mine again</p>";
    save(file);
    EXPECT_EQ(services.overwriteQuestions, std::vector<std::string>{question});
    EXPECT_EQ(readBytes(file), "<p>another program's text</p>");
    EXPECT_TRUE(services.messages.empty());

    // Another file is no concern of this question (GTK asks about replacing it).
    writeBytes(dir / "other.html", "<p>other</p>");
    save(dir / "other.html");
    EXPECT_EQ(services.overwriteQuestions.size(), 1u);
    EXPECT_EQ(readBytes(dir / "other.html"), "<p>mine again</p>\n");

    // Overwrite: saved, and from then on this version is the one on disk.
    services.overwriteAnswers = {true};
    save(file);
    EXPECT_EQ(services.overwriteQuestions.size(), 2u);
    EXPECT_EQ(readBytes(file), "<p>mine again</p>\n");
    save(file);
    EXPECT_EQ(services.overwriteQuestions.size(), 2u);

    // Replaced by a new file of the same length (as an editor saving beside and renaming does).
    writeBytes(dir / "replacement", "<p>mine again</p>\n");
    fs::rename(dir / "replacement", file);
    save(file);
    EXPECT_EQ(services.overwriteQuestions.size(), 3u);
}

TEST_F(MainCommandsTest, aFileNameThatIsNotUtf8IsShownThroughItsDisplayNameAndProposedWhole) {
    const fs::path file = dir / "caf\xE9.html";
    writeBytes(file, "<p>latin name</p>");
    services.menuAnswers = {"From File"};
    services.openAnswer = file;
    commands.tsButton_Open_Action();
    EXPECT_EQ(view.loaded, std::vector<std::string>{"<p>latin name</p>"});
    EXPECT_EQ(commands.ck_filename, "caf\xEF\xBF\xBD.html");
    services.menuAnswers = {"To File"};
    commands.tsButton_Save_Action();
    EXPECT_EQ(services.proposedNames, std::vector<std::string>{file.string()});
}

TEST_F(MainCommandsTest, filesThatAreNotRegularOrTooLargeAreRefusedBeforeAnyRead) {
    ASSERT_EQ(::mkfifo((dir / "pipe.html").c_str(), 0600), 0);
    { std::ofstream big(dir / "big.html"); }
    fs::resize_file(dir / "big.html", (size_t{64} << 20) + 1);
    writeBytes(dir / "bad.html", "<p>\xE2\x82\xAC and caf\xE9</p>");
    struct Case {
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {dir / "pipe.html", "The file \u201Cpipe.html\u201D could not be opened: it is a named "
                            "pipe, not a regular file."},
        {"/dev/zero", "The file \u201Czero\u201D could not be opened: it is a device, not a "
                      "regular file."},
        {dir / "big.html", "The file \u201Cbig.html\u201D could not be opened: it is larger than "
                           "64 MiB, the largest document the editor takes."},
        {dir / "bad.html", "The file \u201Cbad.html\u201D could not be opened: it is not valid "
                           "UTF-8 (the byte at offset 14 is wrong)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services.messages.clear();
        services.menuAnswers = {"From File"};
        services.openAnswer = c.file;
        commands.tsButton_Open_Action();
        EXPECT_EQ(services.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(view.loaded.empty());
        EXPECT_EQ(commands.ck_filename, "index.html");
    }
}

TEST_F(MainCommandsTest, aClipboardThatDoesNotAnswerIsReportedAndALateOpenTakesOneRead) {
    services.clipboardSilent = true;
    services.menuAnswers = {"From Clipboard", "From Clipboard"};
    commands.tsButton_Open_Action();
    // A second click while the owner is silent is the same wish.
    commands.tsButton_Open_Action();
    ASSERT_EQ(services.clipboardReads.size(), 1u);
    EXPECT_TRUE(view.loaded.empty());
    services.clipboardReads[0]({WindowServices::ClipboardStatus::NoAnswer, {}});
    EXPECT_EQ(services.messages,
              std::vector<std::string>{std::string(MainCommands::clipboardNoAnswerMessage)});
    EXPECT_TRUE(view.loaded.empty());

    // After that, a new click reads again, and an answer that comes later is taken.
    services.menuAnswers = {"From Clipboard"};
    commands.tsButton_Open_Action();
    ASSERT_EQ(services.clipboardReads.size(), 2u);
    services.clipboardReads[1]({WindowServices::ClipboardStatus::Text, "<p>late</p>"});
    EXPECT_EQ(view.loaded, std::vector<std::string>{"<p>late</p>"});

    // A text larger than the editor could hand back is refused like such a file.
    services.messages.clear();
    services.menuAnswers = {"From Clipboard"};
    commands.tsButton_Open_Action();
    ASSERT_EQ(services.clipboardReads.size(), 3u);
    services.clipboardReads[2](
        {WindowServices::ClipboardStatus::Text, std::string((size_t{64} << 20) + 1, 'x')});
    EXPECT_EQ(services.messages,
              std::vector<std::string>{"The clipboard holds more than 64 MiB, the largest "
                                       "document the editor takes, so nothing was opened."});
    EXPECT_EQ(view.loaded.size(), 1u);
}

} // namespace

// The unsaved-changes guard: what was last opened or saved is the editor's first report after
// the load, in the editor's own form; a later report that differs is unsaved work.
class UnsavedChangesTest : public MainCommandsTest {
protected:
    // A document opened from the clipboard, which the editor reports back in its own form,
    // then edited.
    void openedAndEdited(const std::string& edited = "<p>edited</p>") {
        if (commands.hasUnsavedChanges())
            services.saveAnswers = {WindowServices::SaveAnswer::Discard};
        services.clipboard = "<p>opened</p>";
        services.menuAnswers = {"From Clipboard"};
        commands.tsButton_Open_Action();
        commands.documentReported(view.reports("<html><body><p>opened</p></body></html>"));
        commands.documentReported(view.reports(edited));
        view.document = edited;
        view.loaded.clear();
        services.menus.clear();
        services.saveQuestions.clear();
    }

    struct Replacement {
        const char* what;
        std::function<void(UnsavedChangesTest&)> run;
        std::string question;
        std::string discardLabel;
        std::vector<std::string> loaded; // when it goes on
    };
    static std::vector<Replacement> replacements() {
        return {
            {"Open, From File",
             [](UnsavedChangesTest& t) {
                 writeBytes(t.dir / "other.html", "<p>other</p>");
                 t.services.menuAnswers = {"From File"};
                 t.services.openAnswer = t.dir / "other.html";
                 t.commands.tsButton_Open_Action();
             },
             "Save changes to \u201Cnotes.html\u201D before opening another document?",
             "Open Without Saving", std::vector<std::string>{"<p>other</p>"}},
            {"Open, From Clipboard",
             [](UnsavedChangesTest& t) {
                 t.services.clipboard = "<p>pasted</p>";
                 t.services.menuAnswers = {"From Clipboard"};
                 t.commands.tsButton_Open_Action();
             },
             "Save changes to \u201Cnotes.html\u201D before opening another document?",
             "Open Without Saving", std::vector<std::string>{"<p>pasted</p>"}},
            {"Open, From File, an empty file",
             [](UnsavedChangesTest& t) {
                 writeBytes(t.dir / "empty.html", "");
                 t.services.menuAnswers = {"From File"};
                 t.services.openAnswer = t.dir / "empty.html";
                 t.commands.tsButton_Open_Action();
             },
             "Save changes to \u201Cnotes.html\u201D before opening another document?",
             "Open Without Saving", std::vector<std::string>{" "}},
            {"Clear", [](UnsavedChangesTest& t) { t.commands.tsButton_Clear_Action(); },
             "Save changes to \u201Cnotes.html\u201D before clearing?", "Clear Without Saving",
             std::vector<std::string>{" "}},
            {"closing",
             [](UnsavedChangesTest& t) {
                 t.commands.whenChangesAreSafe(MainCommands::Intent::Close,
                                               [&t] { t.view.loaded.push_back("closed"); });
             },
             "Save changes to \u201Cnotes.html\u201D before closing?", "Close Without Saving",
             std::vector<std::string>{"closed"}},
        };
    }
};

TEST_F(UnsavedChangesTest, withoutUnsavedChangesNothingIsAsked) {
    // Right after the editor reported a load (in its own form, not the loaded text), and
    // after typing was undone back to that form.
    const std::vector<std::string> afterLoad = {};
    const std::vector<std::string> undone = {"<p>typed</p>",
                                             "<html><body><p>opened</p></body></html>"};
    for (const auto& reportsAfterLoad : {afterLoad, undone})
        for (const auto& r : replacements()) {
            SCOPED_TRACE(r.what);
            services.clipboard = "<p>opened</p>";
            services.menuAnswers = {"From Clipboard"};
            commands.tsButton_Open_Action();
            commands.documentReported(view.reports("<html><body><p>opened</p></body></html>"));
            for (const auto& report : reportsAfterLoad)
                commands.documentReported(view.reports(report));
            view.document = "<html><body><p>opened</p></body></html>";
            view.loaded.clear();
            r.run(*this);
            EXPECT_TRUE(services.saveQuestions.empty());
            EXPECT_EQ(view.loaded, r.loaded);
        }
}

TEST_F(UnsavedChangesTest, eachAnswerDoesWhatItSays) {
    enum class Outcome { GoesOn, Stays };
    struct Answer {
        const char* what;
        WindowServices::SaveAnswer answer;
        std::optional<std::string> saveTo; // the save dialog's answer
        Outcome outcome;
        bool fileWritten;
    };
    const Answer answers[] = {
        {"Save", WindowServices::SaveAnswer::Save, "saved.html", Outcome::GoesOn, true},
        {"Save, dialog cancelled", WindowServices::SaveAnswer::Save, std::nullopt, Outcome::Stays,
         false},
        {"Save, write failed", WindowServices::SaveAnswer::Save, "missing/saved.html",
         Outcome::Stays, false},
        {"discard", WindowServices::SaveAnswer::Discard, std::nullopt, Outcome::GoesOn, false},
        {"Cancel", WindowServices::SaveAnswer::Cancel, std::nullopt, Outcome::Stays, false},
    };
    for (const auto& r : replacements())
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(r.what) + " / " + a.what);
            commands.ck_filename = "notes.html";
            openedAndEdited();
            fs::remove(dir / "saved.html");
            services.saveQuestions.clear();
            services.messages.clear();
            services.saveAnswers = {a.answer};
            services.saveAnswer =
                a.saveTo ? std::optional<fs::path>(dir / *a.saveTo) : std::nullopt;
            r.run(*this);
            ASSERT_EQ(services.saveQuestions.size(), 1u);
            EXPECT_EQ(services.saveQuestions[0].first, r.question);
            EXPECT_EQ(services.saveQuestions[0].second, r.discardLabel);
            EXPECT_EQ(view.loaded,
                      a.outcome == Outcome::GoesOn ? r.loaded : std::vector<std::string>{});
            EXPECT_EQ(fs::exists(dir / "saved.html"), a.fileWritten);
            if (a.fileWritten) {
                EXPECT_EQ(readBytes(dir / "saved.html"), "<p>edited</p>\n");
            }
            // Whatever stayed is still unsaved: the next attempt asks again.
            EXPECT_EQ(commands.hasUnsavedChanges(), a.outcome == Outcome::Stays);
        }
}

// The question waits for the editor's current document, and Save writes that one, not the
// last report.
TEST_F(UnsavedChangesTest, theQuestionComesWithTheCurrentDocumentAndSavesIt) {
    openedAndEdited();
    view.answer = FakeView::Answer::Later;
    services.saveAnswers = {WindowServices::SaveAnswer::Save};
    services.saveAnswer = dir / "current.html";
    commands.tsButton_Clear_Action();
    EXPECT_TRUE(services.saveQuestions.empty());
    ASSERT_EQ(view.waiting.size(), 1u);
    // Clicked again while the editor has not answered: still one request and one question.
    commands.tsButton_Clear_Action();
    ASSERT_EQ(view.waiting.size(), 1u);
    view.waiting[0]("<p>edited further</p>");
    EXPECT_EQ(services.saveQuestions.size(), 1u);
    EXPECT_EQ(readBytes(dir / "current.html"), "<p>edited further</p>\n");
    EXPECT_EQ(view.loaded, std::vector<std::string>{" "});
}

TEST_F(UnsavedChangesTest, aSavedDocumentHasNoUnsavedChangesUntilItIsEditedAgain) {
    openedAndEdited();
    services.menuAnswers = {"To File"};
    services.saveAnswer = dir / "saved.html";
    commands.tsButton_Save_Action();
    EXPECT_FALSE(commands.hasUnsavedChanges());
    commands.tsButton_Clear_Action();
    EXPECT_TRUE(services.saveQuestions.empty());
    commands.documentReported(view.reports("<p>cleared</p>"));
    commands.documentReported(view.reports("<p>typed after clearing</p>"));
    EXPECT_TRUE(commands.hasUnsavedChanges());
    // A save that did not happen changes nothing.
    services.menuAnswers = {"To File"};
    services.saveAnswer.reset();
    commands.tsButton_Save_Action();
    EXPECT_TRUE(commands.hasUnsavedChanges());
}

// A draft follows the unsaved changes: written once the typing pauses, removed by a save,
// written at once when the program ends with unsaved changes.
TEST_F(UnsavedChangesTest, theDraftFollowsTheUnsavedChanges) {
    RecoveryDrafts drafts(dir / "drafts");
    commands.useDrafts(&drafts);
    commands.ck_filename = "notes.html";
    openedAndEdited("<p>one</p>");
    commands.documentReported(view.reports("<p>two</p>"));
    view.document = "<p>two</p>";
    ASSERT_EQ(services.delays, (std::vector<int>{MainCommands::draftDelayMilliseconds,
                                                 MainCommands::draftDelayMilliseconds}));
    services.deferred[0](); // overtaken by the later change
    EXPECT_FALSE(fs::exists(drafts.file()));
    services.deferred[1]();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readBytes(drafts.file()) != "notes.html\n<p>two</p>" &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::yield(); // the write runs on a worker thread
    EXPECT_EQ(readBytes(drafts.file()), "notes.html\n<p>two</p>");

    services.menuAnswers = {"To File"};
    services.saveAnswer = dir / "notes.html";
    view.document = "<p>two</p>";
    commands.tsButton_Save_Action();
    EXPECT_FALSE(fs::exists(drafts.file()));

    commands.documentReported(view.reports("<p>three</p>"));
    commands.sessionEnding();
    // Saved, the document has a file: the draft names all of it.
    EXPECT_EQ(readBytes(drafts.file()), (dir / "notes.html").string() + "\n<p>three</p>");
    commands.documentReported(view.reports("<p>two</p>")); // typed back to what was saved
    EXPECT_FALSE(fs::exists(drafts.file()));
    commands.sessionEnding();
    EXPECT_FALSE(fs::exists(drafts.file()));
}

TEST_F(UnsavedChangesTest, aRestoredDraftShowsItsPicturesFromBesideTheFileItBelongedTo) {
    const fs::path page = dir / "site" / "page.html";
    RecoveryDrafts(dir / "drafts").write(page.string(), "<p>page</p>");
    RecoveryDrafts drafts(dir / "drafts");
    MainCommands commands{view, services};
    commands.useDrafts(&drafts);
    services.restoreAnswers = {WindowServices::RestoreAnswer::Restore};
    commands.editorReady();
    EXPECT_EQ(services.restoreQuestions,
              (std::vector<std::string>{
                  "Restore the unsaved changes to \u201Cpage.html\u201D from the last session?"}));
    EXPECT_EQ(commands.ck_filename, "page.html");
    EXPECT_EQ(view.file, page);
    // This program's own draft keeps the file for the next start in its turn.
    EXPECT_EQ(readBytes(drafts.file()), page.string() + "\n<p>page</p>");
}

TEST_F(UnsavedChangesTest, theNextStartOffersDraftsLeftBehindAndRestoresOneUnsaved) {
    RecoveryDrafts(dir / "drafts").write("older.html", "<p>older</p>");
    RecoveryDrafts(dir / "drafts").write("notes.html", "<p>newer</p>");
    RecoveryDrafts drafts(dir / "drafts");
    MainCommands commands{view, services};
    commands.useDrafts(&drafts);
    services.restoreAnswers = {WindowServices::RestoreAnswer::Discard,
                               WindowServices::RestoreAnswer::Restore};
    commands.editorReady();
    EXPECT_EQ(services.restoreQuestions,
              (std::vector<std::string>{
                  "Restore the unsaved changes to \u201Cnotes.html\u201D from the last session?",
                  "Restore the unsaved changes to \u201Colder.html\u201D from the last session?"}));
    EXPECT_EQ(view.loaded, std::vector<std::string>{"<p>older</p>"});
    EXPECT_EQ(commands.ck_filename, "older.html");
    // The editor's form of the restored text is still unsaved work, kept in this program's
    // own draft; the declined draft is gone.
    commands.documentReported(view.reports("<html><body><p>older</p></body></html>"));
    EXPECT_TRUE(commands.hasUnsavedChanges());
    EXPECT_EQ(readBytes(drafts.file()), "older.html\n<p>older</p>");
    EXPECT_TRUE(RecoveryDrafts(dir / "drafts").orphans().empty());
    // A later ready report (the editor reloaded for a new appearance) asks nothing.
    commands.editorReady();
    EXPECT_EQ(services.restoreQuestions.size(), 2u);
}

// Every decision asks the page first: the last report may be seconds behind what it shows.
TEST_F(UnsavedChangesTest, aDecisionAsksThePageNotTheLastReport) {
    for (const auto& r : replacements()) {
        SCOPED_TRACE(r.what);
        commands.ck_filename = "notes.html";
        openedAndEdited();
        services.saveAnswers = {WindowServices::SaveAnswer::Discard};
        commands.tsButton_Clear_Action(); // back to a clean document
        commands.documentReported(view.reports("<p>cleared</p>"));
        view.document = "<p>typed, not reported yet</p>";
        EXPECT_FALSE(commands.hasUnsavedChanges());
        view.loaded.clear();
        services.saveQuestions.clear();
        services.saveAnswers = {WindowServices::SaveAnswer::Cancel};
        r.run(*this);
        ASSERT_EQ(services.saveQuestions.size(), 1u);
        EXPECT_EQ(services.saveQuestions[0].first, r.question);
        EXPECT_TRUE(view.loaded.empty());
        // The page's answer is the latest document from now on.
        EXPECT_TRUE(commands.hasUnsavedChanges());
    }
}

// While the page has not answered, a second close (or any other decision) does not slip past
// the question; a page that never answers is taken to hold changes.
TEST_F(UnsavedChangesTest, aPendingOrMissingAnswerNeverLetsAChangeGoUnasked) {
    commands.ck_filename = "notes.html";
    openedAndEdited();
    services.saveAnswers = {WindowServices::SaveAnswer::Discard};
    commands.tsButton_Clear_Action();
    commands.documentReported(view.reports("<p>cleared</p>"));
    view.document = "<p>cleared</p>";
    services.saveQuestions.clear();
    view.loaded.clear();

    view.answer = FakeView::Answer::Later;
    int closed = 0;
    const auto close = [&] {
        commands.whenChangesAreSafe(MainCommands::Intent::Close, [&] { ++closed; });
    };
    close();
    close();                          // a second Ctrl+Q
    commands.tsButton_Clear_Action(); // or another command
    EXPECT_EQ(view.waiting.size(), 1u);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(view.loaded.empty());
    services.saveAnswers = {WindowServices::SaveAnswer::Cancel};
    view.waiting[0]("<p>typed at once</p>");
    EXPECT_EQ(services.saveQuestions.size(), 1u);
    EXPECT_EQ(closed, 0);
    // Once decided, the next close asks the page again; typed back, it closes.
    view.waiting.clear();
    close();
    ASSERT_EQ(view.waiting.size(), 1u);
    view.waiting[0]("<p>cleared</p>");
    EXPECT_EQ(closed, 1);

    struct Case {
        const char* what;
        WindowServices::SaveAnswer answer;
        FakeView::Answer secondRequest; // the Save's own request for the document
        int closes;
        bool written;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Cancel", WindowServices::SaveAnswer::Cancel, FakeView::Answer::Never, 0, false, {}},
        {"Discard", WindowServices::SaveAnswer::Discard, FakeView::Answer::Never, 1, false, {}},
        {"Save, document handed over at last",
         WindowServices::SaveAnswer::Save,
         FakeView::Answer::AtOnce,
         1,
         true,
         {}},
        {"Save, no document",
         WindowServices::SaveAnswer::Save,
         FakeView::Answer::Never,
         0,
         false,
         {std::string(MainCommands::notSavedMessage)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.waiting.clear();
        commands.documentReported(
            view.reports("<p>cleared</p>")); // the last report: nothing changed
        closed = 0;
        services.saveQuestions.clear();
        services.messages.clear();
        fs::remove(dir / "saved.html");
        services.saveAnswer = dir / "saved.html";
        services.saveAnswers = {c.answer};
        view.answer = FakeView::Answer::Later;
        close();
        ASSERT_EQ(view.waiting.size(), 1u);
        view.answer = c.secondRequest;
        view.document = "<p>typed at once</p>";
        view.waiting[0](std::nullopt); // the time limit ran out
        EXPECT_EQ(services.saveQuestions.size(), 1u);
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(fs::exists(dir / "saved.html"), c.written);
        EXPECT_EQ(services.messages, c.messages);
    }
}

// A fresh editor's own document is no change: closing it asks nothing; typing into it does.
TEST_F(MainCommandsTest, theEditorsFirstDocumentIsTheCleanState) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        MainCommands fresh{view, services};
        view.document = "<html><body></body></html>";
        fresh.editorReady();
        services.saveQuestions.clear();
        if (typed)
            view.document = "<html><body><p>x</p></body></html>";
        int closed = 0;
        fresh.whenChangesAreSafe(MainCommands::Intent::Close, [&] { ++closed; });
        EXPECT_EQ(services.saveQuestions.size(), typed ? 1u : 0u);
        EXPECT_EQ(closed, typed ? 0 : 1);
    }
}

// On a signal the draft is written from the page's answer; without one in time, from the last
// report. Nothing is asked or opened after that.
TEST_F(UnsavedChangesTest, endingOnASignalDraftsWhatThePageHolds) {
    struct Case {
        const char* what;
        bool answers;
        std::string draft;
    };
    const Case cases[] = {{"the page answers", true, "notes.html\n<p>typed just now</p>"},
                          {"no answer in time", false, "notes.html\n<p>edited</p>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryDrafts drafts(dir / "drafts");
        MainCommands ending{view, services};
        ending.useDrafts(&drafts);
        view.answer = FakeView::Answer::AtOnce;
        view.document = "<p>opened</p>";
        ending.editorReady();
        ending.ck_filename = "notes.html";
        ending.documentReported(view.reports("<p>edited</p>"));
        view.document = "<p>typed just now</p>";
        view.answer = FakeView::Answer::Later;
        view.waiting.clear();
        services.deferred.clear();
        services.delays.clear();
        int done = 0;
        ending.sessionEndingNow(MainCommands::endingLimitMilliseconds, [&] { ++done; });
        ASSERT_EQ(view.waiting.size(), 1u);
        ASSERT_EQ(services.delays.back(), MainCommands::endingLimitMilliseconds);
        if (c.answers)
            view.waiting[0](view.document);
        services.deferred.back()(); // the limit
        if (!c.answers)
            view.waiting[0](view.document); // too late: the ending is over
        EXPECT_EQ(done, 1);
        EXPECT_EQ(readBytes(drafts.file()), c.draft);
        // Nothing more is asked, and a command that comes now does nothing.
        services.saveQuestions.clear();
        view.waiting.clear();
        ending.tsButton_Clear_Action();
        EXPECT_TRUE(view.waiting.empty());
        EXPECT_TRUE(services.saveQuestions.empty());
        drafts.remove();
    }
}

// Only Discard gives a draft up. A question ended any other way keeps that draft and the
// older ones for the next start; a file waiting to be opened opens only after the question.
TEST_F(UnsavedChangesTest, theRestoreQuestionKeepsDraftsUnlessDiscarded) {
    using Restore = WindowServices::RestoreAnswer;
    struct Case {
        const char* what;
        std::deque<Restore> answers;
        size_t asked;
        size_t left; // drafts the next start finds
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {"kept (Escape, close box, signal)", {Restore::Keep}, 1, 2, {"<p>waiting file</p>"}},
        {"discarded, then kept", {Restore::Discard, Restore::Keep}, 2, 1, {"<p>waiting file</p>"}},
        {"both discarded", {Restore::Discard, Restore::Discard}, 2, 0, {"<p>waiting file</p>"}},
        {"restored", {Restore::Restore}, 1, 1, {"<p>newer</p>", "<p>waiting file</p>"}},
    };
    writeBytes(dir / "waiting.html", "<p>waiting file</p>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "drafts");
        RecoveryDrafts(dir / "drafts").write("older.html", "<p>older</p>");
        RecoveryDrafts(dir / "drafts").write("notes.html", "<p>newer</p>");
        view.loaded.clear();
        services.restoreQuestions.clear();
        services.saveQuestions.clear();
        services.saveAnswers = {WindowServices::SaveAnswer::Discard};
        {
            RecoveryDrafts drafts(dir / "drafts");
            MainCommands starting{view, services};
            starting.useDrafts(&drafts);
            services.restoreAnswers = c.answers;
            std::vector<std::string> loadedBeforeFile;
            starting.whenDraftsAnswered([&] {
                loadedBeforeFile = view.loaded;
                starting.openFile(dir / "waiting.html");
            });
            EXPECT_TRUE(view.loaded.empty());
            starting.editorReady();
            EXPECT_EQ(services.restoreQuestions.size(), c.asked);
            EXPECT_EQ(view.loaded, c.loaded);
            // Over a restored draft the file asks first: the restored text is unsaved work.
            EXPECT_EQ(services.saveQuestions.size(), c.loaded.size() - 1);
            drafts.remove();
        }
        EXPECT_EQ(RecoveryDrafts(dir / "drafts").orphans().size(), c.left);
    }
}

// Drafts that cannot be written are reported once, naming the folder they should go to.
TEST_F(UnsavedChangesTest, aDraftThatCannotBeWrittenIsReportedOnce) {
    std::ofstream(dir / "state") << "a file where the state folder should be";
    RecoveryDrafts drafts(dir / "state" / "html-editor" / "drafts");
    MainCommands commands{view, services};
    commands.useDrafts(&drafts);
    commands.editorReady();
    for (const char* typed : {"<p>one</p>", "<p>two</p>"}) {
        commands.documentReported(view.reports(typed));
        view.document = typed;
        services.deferred.back()();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (services.messages.empty() && std::chrono::steady_clock::now() < end)
            g_main_context_iteration(nullptr, FALSE); // the write's end comes on the main context
    }
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_EQ(services.messages, std::vector<std::string>{MainCommands::draftFailureMessage(
                                     dir / "state" / "html-editor" / "drafts")});
    EXPECT_EQ(services.messages[0],
              "Unsaved changes cannot be kept as a recovery draft: the folder \u201C" +
                  (dir / "state" / "html-editor" / "drafts").string() +
                  "\u201D cannot be written to. Save the document to keep what you typed.");
}

// The command table: each surface (button, button menu, key) reaches the same command, and a
// command that is disabled stays undone whichever way it is reached.
namespace {
// One set of commands over fakes, and what the fakes saw, but for the menus shown.
struct CommandRig {
    FakeView view;
    RecordingServices services;
    MainCommands commands{view, services};
    CommandRig() {
        commands.editorReady();
        services.openAnswer = fs::temp_directory_path() / "no such file here.html";
        services.clipboard = "<p>clip</p>";
    }
    void forget() {
        view.calls.clear();
        services.menus.clear();
        services.delays.clear();
    }
    std::string trace() const {
        std::string t;
        for (const auto& call : view.calls)
            t += call + "; ";
        for (const auto& text : view.loaded)
            t += "loaded " + text + "; ";
        t += "open dialogs " + std::to_string(services.openDialogs) + "; ";
        for (const auto& name : services.proposedNames)
            t += "save dialog " + name + "; ";
        for (int delay : services.delays)
            t += "later " + std::to_string(delay) + "; ";
        for (const auto& message : services.messages)
            t += "message " + message + "; ";
        return t + "clipboard " + services.clipboard.value_or("none");
    }
};

const Command& forKey(std::string_view key) {
    const Command* command = CommandTable::forKey(*KeyChord::parse(key));
    if (!command)
        throw std::runtime_error("no command for " + std::string(key));
    return *command;
}
} // namespace

TEST(CommandTableTest, everyKeyOfTheWindowDoesWhatItsButtonOrMenuItemDoes) {
    struct Click {
        CommandId button;
        std::optional<std::string> item = std::nullopt; // the item chosen from its menu
    };
    struct Case {
        const char* key;
        std::vector<Click> clicks;
        bool fromPreview = false;
    };
    using enum CommandId;
    const Case cases[] = {
        {"Ctrl+O", {{Open, "From File"}}},
        {"Ctrl+Shift+O", {{Open, "From Clipboard"}}},
        {"Ctrl+S", {{Save, "To File"}}},
        {"Ctrl+Shift+S", {{Save, "To Clipboard"}}},
        {"Ctrl+1", {{Editor}}, true},
        {"Ctrl+2", {{Preview}}},
        // As on its latched button, a view shown already is not brought up (nor refreshed).
        {"Ctrl+2", {}, true},
        // From the editor the key brings up the preview its button needs first.
        {"Ctrl+P", {{Preview}, {Print}}},
        {"Ctrl+P", {{Print}}, true},
        {"F1", {{Help, "About"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CommandRig byKey, byButton;
        for (CommandRig* rig : {&byKey, &byButton}) {
            rig->view.document = "<p>doc</p>";
            if (c.fromPreview)
                CommandTable::run(CommandTable::get(Preview), rig->commands);
            rig->forget();
        }
        byKey.services.menuAnswers = {"About"};
        EXPECT_EQ(CommandTable::runFromKey(forKey(c.key), byKey.commands), !c.clicks.empty());
        for (const Click& click : c.clicks) {
            byButton.services.menuAnswers = {click.item};
            EXPECT_TRUE(CommandTable::run(CommandTable::get(click.button), byButton.commands));
        }
        EXPECT_EQ(byKey.trace(), byButton.trace());
        EXPECT_EQ(byKey.commands.shownView(), byButton.commands.shownView());
        EXPECT_EQ(byKey.services.abouts, byButton.services.abouts);
        // Only a key for a button with a menu opens it; the others go to the item at once.
        EXPECT_EQ(byKey.services.menus.size(), c.key == std::string("F1") ? 1u : 0u);
    }
}

TEST(CommandTableTest, aDisabledCommandDoesNothingFromAnySurface) {
    struct Case {
        const char* what;
        CommandId command;
        bool inPreview;
    };
    const Case cases[] = {{"Print in the editor", CommandId::Print, false},
                          {"Clear in the preview", CommandId::Clear, true}};
    for (const Case& c : cases)
        for (const bool fromKey : {false, true}) {
            const Command& command = CommandTable::get(c.command);
            // Print's key brings up the preview it works in first (see above).
            if (fromKey && command.worksIn)
                continue;
            SCOPED_TRACE(std::string(c.what) + (fromKey ? " from a key" : " from its button"));
            CommandRig rig;
            rig.view.document = "<p>unsaved</p>";
            rig.commands.documentReported(rig.view.reports("<p>unsaved</p>"));
            if (c.inPreview)
                CommandTable::run(CommandTable::get(CommandId::Preview), rig.commands);
            rig.forget();
            const std::string before = rig.trace();
            EXPECT_FALSE(CommandTable::isEnabled(command, rig.commands));
            EXPECT_FALSE(fromKey ? CommandTable::runFromKey(command, rig.commands)
                                 : CommandTable::run(command, rig.commands));
            EXPECT_EQ(rig.trace(), before);
            EXPECT_TRUE(rig.services.saveQuestions.empty());
        }
}

TEST(CommandTableTest, eachKeyIsNamedOnceAndOnlyTheWindowsOwnAreCaught) {
    std::vector<KeyChord> seen;
    for (const Command& command : CommandTable::all())
        for (std::string_view key : command.keys) {
            SCOPED_TRACE(std::string(key));
            const auto chord = KeyChord::parse(key);
            ASSERT_TRUE(chord);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), *chord), 0);
            seen.push_back(*chord);
            const Command* caught = CommandTable::forKey(*chord);
            EXPECT_EQ(caught, command.keyHandler == KeyHandler::Window ? &command : nullptr);
        }
    // The page's find and replace and the menu bar's items stay theirs, but are listed.
    for (const char* key : {"Ctrl+F", "Ctrl+H", "Ctrl+Q", "Ctrl+Z", "Ctrl+A"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), *KeyChord::parse(key)), 1);
        EXPECT_EQ(CommandTable::forKey(*KeyChord::parse(key)), nullptr);
    }
    // Near misses of the window's keys are the editor's.
    for (const char* key : {"Ctrl+Shift+P", "Ctrl+Alt+O", "Shift+F1", "Ctrl+F1", "O", "Ctrl+3"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CommandTable::forKey(*KeyChord::parse(key)), nullptr);
    }
}

TEST(CommandTableTest, keysAreReadAsTheyAreWrittenForTheUser) {
    struct Case {
        const char* text;
        std::optional<KeyChord> chord;
    };
    const Case cases[] = {
        {"Ctrl+Shift+O", KeyChord{.control = true, .shift = true, .key = 'O'}},
        {"Ctrl+1", KeyChord{.control = true, .key = '1'}},
        {"Alt+Ctrl+S", KeyChord{.control = true, .alt = true, .key = 'S'}},
        {"F1", KeyChord{.function = 1}},
        {"F24", KeyChord{.function = 24}},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"F01", std::nullopt},
        {"Ctrl+o", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Meta+O", std::nullopt},
        {"Ctrl+OO", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeyChord::parse(c.text), c.chord);
    }
}

TEST(CommandTableTest, theButtonsSayWhatTheyDoAndWhichKeysReachThem) {
    const std::pair<CommandId, const char*> tooltips[] = {
        {CommandId::Open, "Open (Ctrl+O)\nFrom Clipboard: Ctrl+Shift+O"},
        {CommandId::Editor,
         "Editor (Ctrl+1)\nCtrl+right-click a misspelt word for spelling suggestions"},
        {CommandId::Preview, "Preview (Ctrl+2)"},
        {CommandId::Save, "Save (Ctrl+S)\nTo Clipboard: Ctrl+Shift+S"},
        {CommandId::Print, "Print (Ctrl+P)"},
        {CommandId::Clear, "Clear: starts an empty document"},
        {CommandId::Help, "Help (F1)"},
    };
    for (const auto& [id, tooltip] : tooltips)
        EXPECT_EQ(CommandTable::tooltip(CommandTable::get(id)), tooltip);
}

// A key added to the table without a word in the user guide would be a key nobody finds.
TEST(CommandTableTest, theUserGuideNamesEveryKeyTheWindowAnswers) {
    const std::string guide = readBytes(USER_GUIDE);
    ASSERT_FALSE(guide.empty());
    for (const Command& command : CommandTable::all()) {
        if (command.keyHandler != KeyHandler::Window)
            continue;
        for (std::string_view key : command.keys)
            EXPECT_NE(guide.find("<kbd>" + std::string(key) + "</kbd>"), std::string::npos) << key;
    }
}

// The keys CKEditor's page hears are set up by the page itself; the table still names them, and
// the two must say the same.
TEST(CommandTableTest, thePageSetsUpTheKeysTheTableLeavesToIt) {
    const std::string tools = readBytes(PAGE_TOOLS);
    ASSERT_FALSE(tools.empty());
    int pageKeys = 0;
    for (const Command& command : CommandTable::all()) {
        if (command.keyHandler != KeyHandler::Page)
            continue;
        for (std::string_view key : command.keys) {
            const auto chord = KeyChord::parse(key);
            ASSERT_TRUE(chord && chord->control && !chord->shift && !chord->alt && chord->key);
            const std::string set = "CKEDITOR.CTRL + " + std::to_string(int(chord->key));
            EXPECT_NE(tools.find(set), std::string::npos) << key;
            ++pageKeys;
        }
    }
    // And the page sets up no key the table does not name.
    size_t set = 0;
    for (size_t at = tools.find("setKeystroke("); at != std::string::npos;
         at = tools.find("setKeystroke(", at + 1))
        ++set;
    EXPECT_EQ(set, size_t(pageKeys));
}
