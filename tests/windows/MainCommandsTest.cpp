// The toolbar commands with a fake document view and fake platform services: no window, no
// CKEditor. Each command's paths, with real files for Open and Save.

#include "MainCommands.h"

#include "DebugLog.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FakeView : public DocumentView {
public:
    std::string document = "<p>doc</p>";
    // Answer requests at once (the editor's stored document), keep them for later, or answer
    // that the editor did not hand the document over.
    enum class Answer { AtOnce, Later, Never } answer = Answer::AtOnce;
    std::vector<std::function<void(std::optional<std::string>)>> waiting;

    std::vector<std::string> loaded;
    std::vector<std::string> calls; // view switches, preview loads, prints, enables in order
    std::string name = "index.html";
    std::string version = "4.22.1 (Standard)";

    void loadDocument(const std::string& html) override { loaded.push_back(html); }
    void requestDocument(std::function<void(std::optional<std::string>)> done) override {
        calls.push_back("request");
        if (answer == Answer::AtOnce)
            done(document);
        else if (answer == Answer::Never)
            done(std::nullopt);
        else
            waiting.push_back(std::move(done));
    }
    void showView(View view) override {
        calls.push_back(view == View::Editor ? "show editor" : "show preview");
    }
    void showInPreview(const std::string& html) override { calls.push_back("preview " + html); }
    void printPreview() override { calls.push_back("print"); }
    void enableCommands(bool print, bool clear) override {
        calls.push_back(std::string("print ") + (print ? "on" : "off") + ", clear " +
                        (clear ? "on" : "off"));
    }
    ScreenPoint menuPosition(MenuButton button) override {
        return {100 * (static_cast<int>(button) + 1), 40};
    }
    std::string fileName() override { return name; }
    void setFileName(const std::string& n) override { name = n; }
    std::string editorVersion() override { return version; }
};

class FakeServices : public WindowServices {
public:
    struct Menu {
        std::vector<std::string> items;
        int x, y;
    };
    std::deque<std::optional<std::string>> menuAnswers;
    std::vector<Menu> menus;
    std::optional<fs::path> openAnswer, saveAnswer;
    int openDialogs = 0;
    std::vector<std::string> proposedNames, messages, abouts;
    std::optional<std::string> clipboard;
    std::vector<int> delays;
    std::vector<std::function<void()>> deferred;

    std::optional<std::string> popupMenu(const std::vector<std::string>& items, int x,
                                         int y) override {
        menus.push_back({items, x, y});
        if (menuAnswers.empty())
            return std::nullopt;
        auto a = menuAnswers.front();
        menuAnswers.pop_front();
        return a;
    }
    std::optional<fs::path> chooseFileToOpen() override {
        ++openDialogs;
        return openAnswer;
    }
    std::optional<fs::path> chooseFileToSave(const std::string& proposed) override {
        proposedNames.push_back(proposed);
        return saveAnswer;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    void showAbout(const std::string& v) override { abouts.push_back(v); }
    void callLater(int ms, std::function<void()> fn) override {
        delays.push_back(ms);
        deferred.push_back(std::move(fn));
    }
};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    FakeView view;
    FakeServices services;
    MainCommands commands{view, services};
    DebugLog::Capture log;
    fs::path dir = fs::temp_directory_path() / ("commands-unit-" + std::to_string(::getpid()));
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
        // An empty text leaves the editor's document; the name is taken all the same.
        {"empty.html", "", {""}, "empty.html", {}},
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
        view.name = "index.html";
        view.loaded.clear();
        services.messages.clear();
        if (c.bytes)
            write(dir / c.name, *c.bytes);
        services.menuAnswers = {"From File"};
        services.openAnswer = dir / c.name;
        commands.tsButton_Open_Action();
        EXPECT_EQ(view.loaded, c.loaded);
        EXPECT_EQ(view.name, c.fileName);
        EXPECT_EQ(services.messages, c.messages);
    }
}

TEST_F(MainCommandsTest, openFromClipboardTakesItsTextAndKeepsTheName) {
    view.name = "kept.html";
    services.clipboard = "<p>clip</p>";
    services.menuAnswers = {"From Clipboard", "From Clipboard"};
    commands.tsButton_Open_Action();
    services.clipboard.reset();
    commands.tsButton_Open_Action();
    EXPECT_EQ(view.loaded, std::vector<std::string>{"<p>clip</p>"});
    EXPECT_EQ(view.name, "kept.html");
    EXPECT_TRUE(services.messages.empty());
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
    EXPECT_EQ(services.menus[0].x, 100);
    EXPECT_EQ(services.menus[1].x, 200);
    EXPECT_EQ(services.menus[2].x, 300);
    EXPECT_EQ(services.menus[2].y, 40);
}

TEST_F(MainCommandsTest, saveToFileWritesTheDocumentAndOneLineFeedUnderTheProposedName) {
    view.name = "notes.html";
    view.document = "<p>Saved \xE6\xBC\xA2</p>";
    write(dir / "old.html", std::string(1000, 'o'));
    for (const char* target : {"new.html", "old.html"}) {
        services.menuAnswers = {"To File"};
        services.saveAnswer = dir / target;
        commands.tsButton_Save_Action();
        EXPECT_EQ(readBytes(dir / target), view.document + "\n") << target;
    }
    EXPECT_EQ(services.proposedNames, (std::vector<std::string>{"notes.html", "notes.html"}));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(view.name, "notes.html");
}

TEST_F(MainCommandsTest, aFailedSaveKeepsTheOldFileAndSaysWhy) {
    view.document = "<p>new text that will not fit</p>";
    write(dir / "kept.html", "old");
    write(dir / "plain-file", "a file, not a folder");
    struct Case {
        fs::path target;
        std::string message;
        bool tinyFileLimit;
    };
    const Case cases[] = {
        {dir / "missing" / "a.html", "No such file or directory.", false},
        {dir / "plain-file" / "a.html", "Not a directory.", false},
        // The write itself fails halfway: the process may write no file beyond 4 bytes.
        {dir / "kept.html", "File too large.", true},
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
    EXPECT_EQ(view.name, "index.html");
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
        services = FakeServices{};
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
    EXPECT_EQ(view.name, "index.html");
}

TEST_F(MainCommandsTest, theViewButtonsSwitchAndSetTheEnableRules) {
    view.document = "<p>shown</p>";
    commands.tsButton_Preview_Action();
    commands.tsButton_Editor_Action();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"request", "preview <p>shown</p>",
                                                    "show preview", "print on, clear off",
                                                    "show editor", "print off, clear on"}));
}

TEST_F(MainCommandsTest, thePreviewShowsTheDocumentWhenItComesOrSaysItCouldNot) {
    view.answer = FakeView::Answer::Later;
    commands.tsButton_Preview_Action();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"request", "show preview", "print on, clear off"}));
    view.waiting.at(0)("<p>late</p>");
    EXPECT_EQ(view.calls.back(), "preview <p>late</p>");

    view.calls.clear();
    view.answer = FakeView::Answer::Never;
    commands.tsButton_Preview_Action();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"request", "show preview", "print on, clear off"}));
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

TEST_F(MainCommandsTest, onlyAboutInTheHelpMenuDoesSomething) {
    struct Case {
        const char* item;
        std::vector<std::string> abouts;
    };
    const Case cases[] = {
        {"Help Topics", {}}, {"Check For Update", {}}, {"About", {"4.22.1 (Standard)"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        services.abouts.clear();
        services.menuAnswers = {c.item};
        commands.tsButton_Help_Action();
        EXPECT_EQ(services.abouts, c.abouts);
    }
    EXPECT_EQ(log.count("Menu Button one pressed"), 0);
    EXPECT_TRUE(view.loaded.empty());
    EXPECT_TRUE(services.messages.empty());
}

} // namespace
