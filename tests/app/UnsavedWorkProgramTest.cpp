// Unsaved work as a quick user meets it, in the real program on the test's X display: text
// typed and a command given at once, before the editor has reported the typing (it holds its
// reports back for a pause after the last key, longer for a larger document). Whatever the
// command, the typed text is asked about, drafted or kept on screen. And the question about
// an earlier session's draft keeps it unless the user discards it.
//
// Runs under a session bus of its own, so a stand-in settings portal can switch the
// appearance.

#include "ProgramDriver.h"

#include <cstdlib>

using namespace program_driver;
namespace fs = std::filesystem;

namespace {

// A few paragraphs: the editor reports an edit a quarter of a second after the last key, so
// a command given at once finds the last report behind the page.
std::string smallDocument() {
    return "<p>First paragraph of the opened document</p>\n"
           "<p>Last paragraph of the opened document</p>\n";
}

// Starts the program on `file` and brings it to where the user types: the file loaded, the
// keyboard in the editor, and the editor's last report the opened document again (a key
// typed and taken back), so only the page knows of what is typed next.
void startClean(StartedProgram& s, const PrivateHome& home, const fs::path& file,
                std::vector<std::pair<std::string, std::string>> env = {}) {
    auto all = home.env();
    all.insert(all.end(), env.begin(), env.end());
    startProgram(s, home.temp().native(), {file.native()}, all, "Document handed to the editor");
    if (::testing::Test::HasFatalFailure())
        return;
    RunningProgram& program = *s.program;
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (program.countLines("DataChanged", "Document handed to the editor") == 0 &&
           Clock::now() < end)
        program.waitForLines("DataChanged", program.countLines("DataChanged") + 1,
                             std::chrono::seconds(1));
    ASSERT_GT(program.countLines("DataChanged", "Document handed to the editor"), 0)
        << program.output();
    // The editor takes the keyboard a moment after it is ready; a key before that is lost.
    int reports = program.countLines("DataChanged");
    bool typed = false;
    for (int attempt = 0; attempt < 10 && !typed; ++attempt) {
        XSetInputFocus(s.display, s.window, RevertToParent, CurrentTime);
        clickAt(s.display, s.window, 512, 400);
        // At the end of the document, where a key and its taking back change nothing else.
        pressCtrl(s.display, s.window, XK_End);
        typeText(s.display, "x");
        typed = program.waitForLines("DataChanged", reports + 1, std::chrono::seconds(10));
    }
    ASSERT_TRUE(typed) << program.output();
    reports = program.countLines("DataChanged");
    pressKey(s.display, XK_BackSpace);
    ASSERT_TRUE(program.waitForLines("DataChanged", reports + 1, std::chrono::seconds(30)))
        << program.output();
}

// The program's own question or message: a window with its title, narrower than the main one.
Window waitForQuestion(Display* display) {
    return waitForWindow(display, "HTML Editor", 0, mainWindowWidth);
}

// Ends the program as a session does and gives the one draft it left (empty when none).
std::string endAndTakeDraft(StartedProgram& s, const PrivateHome& home) {
    s.program->signal(SIGTERM);
    EXPECT_EQ(s.program->waitForExit(std::chrono::seconds(30)), 0) << s.program->output();
    const auto drafts = draftsIn(home.drafts());
    EXPECT_LE(drafts.size(), 1u);
    return drafts.empty() ? std::string() : drafts[0];
}

struct Command {
    const char* what;
    std::function<void(StartedProgram&, const fs::path& other)> give;
};

} // namespace

// Each command given at once after typing asks first, and the typed text is what the page
// hands over: a signal with the question open drafts it.
TEST(UnsavedWork, aCommandRightAfterTypingAsksAboutTheTypedText) {
    const TempFolder dir("unsaved-work");
    const fs::path file = dir / "opened.html";
    std::ofstream(file) << smallDocument();
    const fs::path other = dir / "other.html";
    std::ofstream(other) << "<p>Another document</p>";

    const Command commands[] = {
        {"Ctrl+Q, twice",
         [](StartedProgram& s, const fs::path&) {
             pressCtrlQ(s.display, s.window);
             pressCtrlQ(s.display, s.window);
         }},
        {"the close box",
         [](StartedProgram& s, const fs::path&) { askToClose(s.display, s.window); }},
        // Clear is the fourth of the right-hand toolbar buttons, under the menu bar.
        {"Clear",
         [](StartedProgram& s, const fs::path&) { clickAt(s.display, s.window, 894, 50); }},
        {"Open, From File (Ctrl+O)",
         [](StartedProgram& s, const fs::path& other) {
             pressCtrl(s.display, s.window, XK_o);
             const Window dialog = waitForWindow(s.display, "Select a file");
             ASSERT_NE(dialog, 0u);
             XSetInputFocus(s.display, dialog, RevertToParent, CurrentTime);
             typeText(s.display, other.native()); // a typed "/" opens the location field
             pressKey(s.display, XK_Return);
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        PrivateHome home;
        StartedProgram s;
        startClean(s, home, file);
        if (HasFatalFailure())
            return;
        // One key: the web engine hands keys to the page one at a time, each once the page has
        // taken the one before, and keys still waiting go astray when a click or a dialog
        // takes the focus; the first is in the page before anything that comes after it.
        typeText(s.display, "7");
        command.give(s, other);
        EXPECT_NE(waitForQuestion(s.display), 0u) << s.program->output();
        const std::string draft = endAndTakeDraft(s, home);
        EXPECT_TRUE(contains(draft, "opened document7")) << draft.substr(0, 400);
    }
}

// A session ending right after the typing: the draft holds it.
TEST(UnsavedWork, aSignalRightAfterTypingDraftsTheTypedText) {
    const TempFolder dir("unsaved-sig");
    const fs::path file = dir / "opened.html";
    std::ofstream(file) << smallDocument();
    PrivateHome home;
    StartedProgram s;
    startClean(s, home, file);
    if (HasFatalFailure())
        return;
    typeText(s.display, "7"); // one key, as above
    // A signal does not wait behind the X events; the key is made sure to be in first.
    ASSERT_TRUE(waitForPing(s.display, s.window));
    const std::string draft = endAndTakeDraft(s, home);
    // The draft names the whole file, so a restored draft shows its pictures from beside it.
    EXPECT_TRUE(draft.starts_with(file.string() + "\n")) << draft.substr(0, 200);
    EXPECT_TRUE(contains(draft, "opened document7")) << draft.substr(0, 400);
}

// The desktop turns dark right after the typing: the editor comes back in its new skin with
// the typed text. (The caret, the scroll position and the focus are checked in the window's
// own test of the switch.)
TEST(UnsavedWork, anAppearanceSwitchRightAfterTypingKeepsTheTypedText) {
    const TempFolder dir("unsaved-look");
    const fs::path file = dir / "opened.html";
    std::ofstream(file) << smallDocument();
    const pid_t portal = fork();
    if (portal == 0) {
        execl("/usr/bin/python3", "/usr/bin/python3", HTMLED_STAND_IN_PORTAL, "2", nullptr);
        _exit(127);
    }
    const auto setScheme = [](int scheme) {
        const std::string call =
            "gdbus call --session --dest org.freedesktop.portal.Desktop --object-path "
            "/org/freedesktop/portal/desktop --method org.htmled.StandInPortal.SetColorScheme " +
            std::to_string(scheme) + " >/dev/null";
        return std::system(call.c_str()) == 0;
    };
    // The portal is on the bus once it answers.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!setScheme(2) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // polling the bus
    {
        PrivateHome home;
        StartedProgram s;
        startClean(s, home, file);
        if (!HasFatalFailure()) {
            const int pages = s.program->countLines("ckReady: 4.22.1");
            typeText(s.display, "7");                      // one key, as above
            ASSERT_TRUE(waitForPing(s.display, s.window)); // the key first, as above
            ASSERT_TRUE(setScheme(1));
            ASSERT_TRUE(
                s.program->waitForLines("ckReady: 4.22.1", pages + 1, std::chrono::seconds(60)))
                << s.program->output();
            const std::string draft = endAndTakeDraft(s, home);
            EXPECT_TRUE(contains(draft, "opened document7")) << draft.substr(0, 400);
        }
    }
    kill(portal, SIGTERM);
    waitpid(portal, nullptr, 0);
}

// A draft of an earlier session stays unless the user discards it: Escape keeps it, and so
// does a signal with the question open. The file the program was given opens once the
// question is answered.
TEST(UnsavedWork, theRestoreQuestionKeepsTheDraftUnlessDiscarded) {
    const TempFolder dir("unsaved-keep");
    const fs::path file = dir / "given.html";
    std::ofstream(file) << "<p>Given on the command line</p>";
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "SIGHUP");
        PrivateHome home;
        fs::create_directories(home.drafts());
        const fs::path draft = home.drafts() / "draft-1-1.draft";
        std::ofstream(draft) << "earlier.html\n<p>Only copy of earlier work</p>";
        std::ofstream(home.drafts() / "draft-1-1.lock");
        RunningProgram program(home.temp().native(), {file.native()}, home.env());
        ASSERT_TRUE(
            program.waitForLine("Recovery draft offered: earlier.html", std::chrono::seconds(60)))
            << program.output();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window question = waitForQuestion(display);
        ASSERT_NE(question, 0u);
        if (escape) {
            XSetInputFocus(display, question, RevertToParent, CurrentTime);
            pressKey(display, XK_Escape);
            // Then the given file opens.
            EXPECT_TRUE(
                program.waitForLine("Document handed to the editor", std::chrono::seconds(60)))
                << program.output();
            program.signal(SIGTERM);
        } else {
            program.signal(SIGHUP);
        }
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        XCloseDisplay(display);
        EXPECT_EQ(readBytes(draft), "earlier.html\n<p>Only copy of earlier work</p>");
    }
}

// Drafts that cannot be written are reported in the window, once.
TEST(UnsavedWork, draftsThatCannotBeWrittenAreReported) {
    PrivateHome home;
    std::ofstream(home.root / "state") << "a file where the state folder belongs";
    StartedProgram s;
    startProgram(s, home.temp().native(), {}, home.env());
    if (HasFatalFailure())
        return;
    RunningProgram& program = *s.program;
    // The editor's own first document comes first, as the clean state.
    ASSERT_TRUE(program.waitForLines("DataChanged", 1, std::chrono::seconds(30)));
    ASSERT_TRUE(typeUntilTheEditorReports(program, s.display, s.window)) << program.output();
    // Reported once the typing pauses and the draft fails.
    EXPECT_NE(waitForQuestion(s.display), 0u) << program.output();
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
}
