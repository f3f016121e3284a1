// The real program as a child process on the test's X display: it starts, reports the editor
// ready on standard error, and ends with exit code 0 when its window is closed or on Ctrl+Q;
// signals end it from inside a dialog too, and typed text survives a kill as a recovery draft.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// clang-format off
// Xlib defines None, Bool and Status as macros, which break gtest's own names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace {

// Windows come and go while the tests look at them; a request about one that has just gone
// must not end the test program, as Xlib's default error handler would, leaving the program
// under test running.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}
const auto previousXErrorHandler = XSetErrorHandler(ignoreXError);
using Clock = std::chrono::steady_clock;

class RunningProgram {
public:
    /// Starts the program with `arguments`; with `tempDir` it keeps its temporary files there;
    /// `env` adds to its environment.
    explicit RunningProgram(const std::string& tempDir = {},
                            const std::vector<std::string>& arguments = {},
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (!tempDir.empty())
                setenv("TMPDIR", tempDir.c_str(), 1);
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(HTMLED_PROGRAM)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(HTMLED_PROGRAM, argv.data());
            _exit(127);
        }
        close(fds[1]);
        stderr_ = fds[0];
        fcntl(stderr_, F_SETFL, O_NONBLOCK);
    }
    ~RunningProgram() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0)
            close(stderr_);
    }

    /// Reads standard error until a line starting with `prefix` came or the time is up.
    bool waitForLine(const std::string& prefix, std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            for (size_t start = 0, nl; (nl = text_.find('\n', start)) != std::string::npos;
                 start = nl + 1)
                if (text_.compare(start, prefix.size(), prefix) == 0)
                    return true;
            pollfd p{stderr_, POLLIN, 0};
            if (poll(&p, 1, 200) > 0) {
                char buf[4096];
                ssize_t n = read(stderr_, buf, sizeof buf);
                if (n > 0)
                    text_.append(buf, size_t(n));
                else if (n == 0)
                    return false;
            }
        }
        return false;
    }

    /// The exit code, or -1 when the program has not ended in time or ended by a signal.
    int waitForExit(std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling a child
        }
        return -1;
    }

    const std::string& output() const { return text_; }
    void signal(int number) { kill(pid_, number); }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    bool exited_ = false;
    std::string text_;
};

// The program's top-level window, found by its title.
Window findWindow(Display* display, Window under, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findWindow(display, children[i], title);
        XFree(children);
    }
    return found;
}

// What a window manager sends when the user clicks the close button.
void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void pressCtrl(Display* display, Window window, KeySym key) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, ctrl, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XTestFakeKeyEvent(display, ctrl, False, 0);
    XFlush(display);
}

void pressCtrlQ(Display* display, Window window) {
    pressCtrl(display, window, XK_q);
}

// Every window under `under` with the title, in tree order.
void findWindows(Display* display, Window under, const char* title, std::vector<Window>& found) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        if (std::strcmp(name, title) == 0)
            found.push_back(under);
        XFree(name);
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            findWindows(display, children[i], title, found);
        XFree(children);
    }
}

// Waits for a shown window with the title and a width in [minWidth, maxWidth); 0 when none
// came in time. The main window and the program's message boxes share their title.
Window waitForWindow(Display* display, const char* title, int minWidth = 0,
                     int maxWidth = 1 << 20) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        std::vector<Window> found;
        findWindows(display, DefaultRootWindow(display), title, found);
        for (Window w : found) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable &&
                a.width >= minWidth && a.width < maxWidth)
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the X server
    }
    return 0;
}
constexpr int mainWindowWidth = 1000;

// Waits for a pop-up (a menu) to show: a new override-redirect window on the root.
bool waitForPopup(Display* display, const std::vector<Window>& before) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !shown; ++i) {
                XWindowAttributes a{};
                shown = std::find(before.begin(), before.end(), children[i]) == before.end() &&
                        XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
                        a.map_state == IsViewable;
            }
            XFree(children);
        }
        if (shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the X server
    }
    return false;
}

std::vector<Window> rootChildren(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        list.assign(children, children + count);
        XFree(children);
    }
    return list;
}

void pressKey(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// Clicks at a point given in the window's own coordinates.
void clickAt(Display* display, Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// Types lower-case letters and spaces into the focused control.
void typeText(Display* display, const std::string& text) {
    for (char c : text)
        pressKey(display, c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str()));
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The recovery drafts in `folder`, by their text.
std::vector<std::string> draftsIn(const std::filesystem::path& folder) {
    std::vector<std::string> drafts;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".draft")
            drafts.push_back(readBytes(e.path()));
    return drafts;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A private home and state folder for a program that keeps drafts, removed with the object.
struct PrivateHome {
    PrivateHome() {
        char pattern[] = "/tmp/html-editor-home-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "home");
        std::filesystem::create_directories(root / "tmp");
    }
    ~PrivateHome() { std::filesystem::remove_all(root); }
    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"HOME", (root / "home").native()}, {"XDG_STATE_HOME", (root / "state").native()}};
    }
    std::filesystem::path drafts() const { return root / "state" / "html-editor" / "drafts"; }
    std::filesystem::path temp() const { return root / "tmp"; }
    std::filesystem::path root;
};

// Clicks into the editor's page and types.
void typeIntoEditor(Display* display, Window window, const std::string& text) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    clickAt(display, window, 512, 400);
    typeText(display, text);
}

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
        char pattern[] = "/tmp/html-editor-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::filesystem::path temp = pattern;
        {
            RunningProgram program(temp.native());
            ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
                << program.output();
            ASSERT_FALSE(std::filesystem::is_empty(temp));
            program.signal(number);
            EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
        }
        EXPECT_TRUE(std::filesystem::is_empty(temp));
        std::filesystem::remove_all(temp);
    }
}

// As a file manager starts it: the named file comes into the editor once it is ready (the
// editor reports the changed document), and Ctrl+S then brings up the save dialog.
TEST(Program, opensTheFileItIsGivenAndSavesItWithCtrlS) {
    char pattern[] = "/tmp/html-editor-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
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
    std::filesystem::remove_all(dir);
}

// A pop-up menu and a file dialog run loops of their own; a signal still ends the program the
// normal way, whichever is open.
TEST(Program, endsOnSignalsWithAMenuOrTheFileDialogOpenAndLeavesNoPages) {
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the file dialog" : "the Open menu");
        PrivateHome home;
        {
            RunningProgram program(home.temp().native(), {}, home.env());
            ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
                << program.output();
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const Window window = waitForWindow(display, "HTML Editor", mainWindowWidth);
            ASSERT_NE(window, 0u);
            // Open is the first of the right-hand toolbar buttons, in the strip under the
            // menu bar; From File is its menu's first item.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            const auto before = rootChildren(display);
            clickAt(display, window, 639, 50);
            ASSERT_TRUE(waitForPopup(display, before));
            if (dialog) {
                pressKey(display, XK_Down);
                pressKey(display, XK_Return);
                ASSERT_NE(waitForWindow(display, "Select a file"), 0u) << program.output();
            }
            program.signal(SIGTERM);
            EXPECT_EQ(program.waitForExit(std::chrono::seconds(30)), 0) << program.output();
            XCloseDisplay(display);
        }
        EXPECT_TRUE(std::filesystem::is_empty(home.temp()));
    }
}

// A named pipe with no writer, or a device that never ends, given on the command line: the
// program says it is not a regular file instead of waiting on it or reading it without end,
// and a signal then ends it the normal way.
TEST(Program, aPipeOrADeviceGivenToOpenIsRefusedWithoutWaiting) {
    char pattern[] = "/tmp/html-editor-pipe-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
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
    std::filesystem::remove_all(dir);
}

// Open, From Clipboard while the clipboard's owner never answers (this test takes the clipboard
// and reads none of the requests): the window tells the user once the time limit has passed,
// and a signal, given while the program waits or after, ends it at once the normal way.
TEST(Program, aClipboardOwnerThatNeverAnswersNeitherFreezesTheWindowNorHoldsOffASignal) {
    for (const bool message : {false, true}) {
        SCOPED_TRACE(message ? "after the message" : "while waiting");
        PrivateHome home;
        RunningProgram program(home.temp().native(), {}, home.env());
        ASSERT_TRUE(program.waitForLine("ckReady: 4.22.1", std::chrono::seconds(60)))
            << program.output();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window window = waitForWindow(display, "HTML Editor", mainWindowWidth);
        ASSERT_NE(window, 0u);
        Display* owner = XOpenDisplay(nullptr);
        ASSERT_NE(owner, nullptr);
        const Window ownerWindow =
            XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(owner, "CLIPBOARD", False);
        XSetSelectionOwner(owner, clipboard, ownerWindow, CurrentTime);
        XSync(owner, False);
        ASSERT_EQ(XGetSelectionOwner(owner, clipboard), ownerWindow);

        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        const auto before = rootChildren(display);
        clickAt(display, window, 639, 50);
        ASSERT_TRUE(waitForPopup(display, before));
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
        XCloseDisplay(display);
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
        // The editor takes the focus a moment after it reports ready; keys typed before are
        // lost, and the focus may come in the middle of a word. So one key is typed until the
        // editor reports a change, and the words only then.
        bool changed = false;
        for (int attempt = 0; attempt < 10 && !changed; ++attempt) {
            typeIntoEditor(display, window, "x");
            changed = program.waitForLine("DataChanged", std::chrono::seconds(3));
        }
        ASSERT_TRUE(changed) << program.output();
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
