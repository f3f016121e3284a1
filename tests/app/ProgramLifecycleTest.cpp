// The real program as a child process on the test's X display: it starts, reports the editor
// ready on standard error, and ends with exit code 0 when its window is closed or on Ctrl+Q;
// signals end it from inside a dialog too, and typed text survives a kill as a recovery draft.

#include "ProgramDriver.h"

using namespace program_driver;

namespace {
struct Ending {
    const char* how;
    std::function<void(Display*, Window)> act;
};
} // namespace

TEST(Program, startsReportsTheEditorReadyAndEndsWithZero) {
    const Ending endings[] = {{"closing the window", askToClose}, {"Ctrl+Q", pressCtrlQ}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.how);
        RunningProgram program;
        ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
            << program.output();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window window = findWindow(display, DefaultRootWindow(display), "HTML Editor");
        ASSERT_NE(window, 0u);
        ending.act(display, window);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        XCloseDisplay(display);
    }
}

// A desktop session that ends sends SIGTERM; a terminal sends SIGINT. Either way the program
// leaves like a closed window: exit code 0 and no page folder left behind in the temp folder.
TEST(Program, endsCleanlyOnTerminationSignalsAndLeavesNoPages) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        const TempFolder temp("html-editor-test");
        {
            RunningProgram program(temp.native());
            ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
                << program.output();
            ASSERT_FALSE(std::filesystem::is_empty(temp));
            program.signal(number);
            EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        }
        EXPECT_TRUE(std::filesystem::is_empty(temp));
    }
}

// As a file manager starts it: the named file comes into the editor once it is ready (the
// editor reports the changed document), and Ctrl+S then brings up the save dialog.
TEST(Program, opensTheFileItIsGivenAndSavesItWithCtrlS) {
    const TempFolder dir("html-editor-file");
    const std::string file = (dir / "notes.html").native();
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("<p>Handed over by the file manager</p>", out);
    std::fclose(out);
    {
        RunningProgram program({}, {file});
        ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
            << program.output();
        ASSERT_TRUE(program.waitForLine("DataChanged", std::chrono::seconds(30)))
            << program.output();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window window = findWindow(display, DefaultRootWindow(display), "HTML Editor");
        ASSERT_NE(window, 0u);
        pressCtrl(display, window, XK_s);
        Window dialog = 0;
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (!dialog && Clock::now() < end) {
            dialog = findWindow(display, DefaultRootWindow(display), "Select a file");
            if (!dialog)
                std::this_thread::sleep_for(std::chrono::milliseconds(100)); // polling X
        }
        ASSERT_NE(dialog, 0u);
        // Cancelled as a window manager would, then the program is ended as a session does.
        askToClose(display, dialog);
        while (findWindow(display, DefaultRootWindow(display), "Select a file") &&
               Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // polling X
        XCloseDisplay(display);
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
    }
}

// A pop-up menu and a file dialog run loops of their own; a signal still ends the program the
// normal way, whichever is open.
TEST(Program, endsOnSignalsWithAMenuOrTheFileDialogOpenAndLeavesNoPages) {
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the file dialog" : "the Open menu");
        PrivateHome home;
        {
            StartedProgram s;
            startProgram(s, home.temp().native(), {}, home.env());
            if (HasFatalFailure())
                return;
            RunningProgram& program = *s.program;
            Display* display = s.display;
            ASSERT_TRUE(openTheOpenMenu(display, s.window));
            if (dialog) {
                pressKey(display, XK_Down);
                pressKey(display, XK_Return);
                ASSERT_NE(waitForWindow(display, "Select a file"), 0u) << program.output();
            }
            program.signal(SIGTERM);
            EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        }
        EXPECT_TRUE(std::filesystem::is_empty(home.temp()));
    }
}

// A named pipe with no writer, or a device that never ends, given on the command line: the
// program says it is not a regular file instead of waiting on it or reading it without end,
// and a signal then ends it the normal way.
TEST(Program, aPipeOrADeviceGivenToOpenIsRefusedWithoutWaiting) {
    const TempFolder dir("html-editor-pipe");
    const std::string pipe = (dir / "pipe.html").native();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& file : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        RunningProgram program({}, {file});
        ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
            << program.output();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The message box, which shares the main window's title.
        EXPECT_NE(waitForWindow(display, "HTML Editor", 0, mainWindowWidth), 0u)
            << program.output();
        XCloseDisplay(display);
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
    }
}

// Open, From Clipboard while the clipboard's owner never answers (this test takes the clipboard
// and reads none of the requests): the window tells the user once the time limit has passed,
// and a signal, given while the program waits or after, ends it at once the normal way.
TEST(Program, aClipboardOwnerThatNeverAnswersNeitherFreezesTheWindowNorHoldsOffASignal) {
    for (const bool message : {false, true}) {
        SCOPED_TRACE(message ? "after the message" : "while waiting");
        PrivateHome home;
        StartedProgram s;
        startProgram(s, home.temp().native(), {}, home.env());
        if (HasFatalFailure())
            return;
        RunningProgram& program = *s.program;
        Display* display = s.display;
        Display* owner = XOpenDisplay(nullptr);
        ASSERT_NE(owner, nullptr);
        const Window ownerWindow =
            XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(owner, "CLIPBOARD", False);
        XSetSelectionOwner(owner, clipboard, ownerWindow, CurrentTime);
        XSync(owner, False);
        ASSERT_EQ(XGetSelectionOwner(owner, clipboard), ownerWindow);

        ASSERT_TRUE(openTheOpenMenu(display, s.window));
        pressKey(display, XK_Down);
        pressKey(display, XK_Down);
        pressKey(display, XK_Return);
        if (message) {
            EXPECT_NE(waitForWindow(display, "HTML Editor", 0, mainWindowWidth), 0u)
                << program.output();
        }
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        XCloseDisplay(owner);
    }
}

// Typed text outlives a kill: the next start offers it back, and restored it is the editor's
// unsaved document, which a signal with the question open keeps as a draft again.
TEST(Program, typedTextSurvivesAKillAsADraftTheNextStartRestores) {
    PrivateHome home;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    std::string typed;
    {
        RunningProgram program(home.temp().native(), {}, home.env());
        ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
            << program.output();
        const Window window = waitForWindow(display, "HTML Editor", mainWindowWidth);
        ASSERT_NE(window, 0u);
        // The words only once the editor has the keyboard.
        ASSERT_TRUE(typeUntilTheEditorReports(program, display, window)) << program.output();
        typeIntoEditor(display, window, " words worth keeping");
        // The draft is written once the typing pauses. (Keys typed before the editor took
        // the focus are lost, so the draft is the reference for what was typed.)
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end && (draftsIn(home.drafts()).empty() ||
                                      !contains(draftsIn(home.drafts())[0], "worth keeping")))
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the folder
        const auto drafts = draftsIn(home.drafts());
        ASSERT_EQ(drafts.size(), 1u) << program.output();
        typed = drafts[0];
        EXPECT_TRUE(typed.starts_with("index.html\n")) << typed;
        EXPECT_TRUE(contains(typed, "worth keeping")) << typed;
        program.signal(SIGKILL);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), -1);
    }
    {
        RunningProgram program(home.temp().native(), {}, home.env());
        ASSERT_TRUE(
            program.waitForLine("Recovery draft offered: index.html", std::chrono::seconds(60)))
            << program.output();
        const Window window = waitForWindow(display, "HTML Editor", mainWindowWidth);
        const Window question = waitForWindow(display, "HTML Editor", 0, mainWindowWidth);
        ASSERT_NE(question, 0u);
        // Restore is the question's default button.
        XSetInputFocus(display, question, RevertToParent, CurrentTime);
        pressKey(display, XK_Return);
        ASSERT_TRUE(program.waitForLine("DataChanged", std::chrono::seconds(30)))
            << program.output();
        // The restored text is unsaved: closing asks, and a signal meanwhile keeps it.
        askToClose(display, window);
        ASSERT_NE(waitForWindow(display, "HTML Editor", 0, mainWindowWidth), 0u);
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
    }
    EXPECT_EQ(draftsIn(home.drafts()), std::vector<std::string>{typed});
    XCloseDisplay(display);
}
