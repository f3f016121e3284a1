#pragma once
// Driving the real program from a test: it runs as a child process on the test's X display
// (its standard error read for its debug lines), and the test acts as a user and a window
// manager would, through XTest key presses and clicks and client messages.

#include "TempFolder.h"
#include "TestFiles.h"
#include "TextChecks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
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

namespace program_driver {

using testing_support::contains;
using testing_support::readBytes;
using testing_support::TempFolder;

// Windows come and go while the tests look at them; a request about one that has just gone
// must not end the test program, as Xlib's default error handler would, leaving the program
// under test running.
inline int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}
inline const auto previousXErrorHandler = XSetErrorHandler(ignoreXError);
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
        return waitForLines(prefix, 1, timeout);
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

    /// Reads standard error until `count` lines start with `prefix` or the time is up.
    bool waitForLines(const std::string& prefix, int count, std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (countLines(prefix) >= count)
                return true;
            if (!readSome())
                return countLines(prefix) >= count;
        }
        return false;
    }
    /// Lines read so far that start with `prefix`; with `after`, only those after the last
    /// line starting with `after` (none when there is no such line).
    int countLines(const std::string& prefix, const std::string& after = {}) const {
        int n = 0;
        bool counting = after.empty();
        for (size_t start = 0, nl; (nl = text_.find('\n', start)) != std::string::npos;
             start = nl + 1) {
            if (!after.empty() && text_.compare(start, after.size(), after) == 0) {
                counting = true;
                n = 0;
            } else if (counting) {
                n += text_.compare(start, prefix.size(), prefix) == 0;
            }
        }
        return n;
    }
    const std::string& output() const { return text_; }
    void signal(int number) { kill(pid_, number); }

private:
    // Takes what standard error has within a fifth of a second; false once it has closed.
    bool readSome() {
        pollfd p{stderr_, POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buf[4096];
            ssize_t n = read(stderr_, buf, sizeof buf);
            if (n > 0)
                text_.append(buf, size_t(n));
            else if (n == 0)
                return false;
        }
        return true;
    }

    pid_t pid_ = -1;
    int stderr_ = -1;
    bool exited_ = false;
    std::string text_;
};

// The program's top-level window, found by its title.
inline Window findWindow(Display* display, Window under, const char* title) {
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
inline void askToClose(Display* display, Window window) {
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

inline void pressCtrl(Display* display, Window window, KeySym key) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, ctrl, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XTestFakeKeyEvent(display, ctrl, False, 0);
    XFlush(display);
}

inline void pressCtrlQ(Display* display, Window window) {
    pressCtrl(display, window, XK_q);
}

// Waits until the program has handled every X event sent to it before this call: a window
// manager's ping, which GTK answers in turn with its other events. False when no answer came.
inline bool waitForPing(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    static long stamp = 1000;
    const long mine = ++stamp;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = mine;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                Atom(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == mine)
                return true;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 100);
    }
    return false;
}

// Every window under `under` with the title, in tree order.
inline void findWindows(Display* display, Window under, const char* title,
                        std::vector<Window>& found) {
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
inline Window waitForWindow(Display* display, const char* title, int minWidth = 0,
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
inline bool waitForPopup(Display* display, const std::vector<Window>& before) {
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

inline std::vector<Window> rootChildren(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        list.assign(children, children + count);
        XFree(children);
    }
    return list;
}

inline void pressKey(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// Clicks at a point given in the window's own coordinates.
inline void clickAt(Display* display, Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// Types lower-case letters, digits, spaces and the characters of a path into the focused
// control.
inline void typeText(Display* display, const std::string& text) {
    for (char c : text) {
        const KeySym key = c == ' '   ? XK_space
                           : c == '/' ? XK_slash
                           : c == '.' ? XK_period
                           : c == '-' ? XK_minus
                                      : XStringToKeysym(std::string(1, c).c_str());
        pressKey(display, key);
    }
}

// The recovery drafts in `folder`, by their text.
inline std::vector<std::string> draftsIn(const std::filesystem::path& folder) {
    std::vector<std::string> drafts;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".draft")
            drafts.push_back(readBytes(e.path()));
    return drafts;
}

// A private home and state folder for a program that keeps drafts, removed with the object.
struct PrivateHome {
    PrivateHome() {
        std::filesystem::create_directories(root / "home");
        std::filesystem::create_directories(root / "tmp");
    }
    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"HOME", (root / "home").native()}, {"XDG_STATE_HOME", (root / "state").native()}};
    }
    std::filesystem::path drafts() const { return root / "state" / "html-editor" / "drafts"; }
    std::filesystem::path temp() const { return root / "tmp"; }
    TempFolder root{"html-editor-home"};
};

// Clicks into the editor's page and types.
inline void typeIntoEditor(Display* display, Window window, const std::string& text) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    clickAt(display, window, 512, 400);
    typeText(display, text);
}

// The editor takes the keyboard a moment after it reports ready; keys typed before are lost,
// and the focus may come in the middle of a word. So one key is typed until the editor
// reports a change (its own first document is reported too, as the clean state, and is
// counted); whether it did.
inline bool typeUntilTheEditorReports(RunningProgram& program, Display* display, Window window) {
    bool changed = false;
    for (int attempt = 0; attempt < 10 && !changed; ++attempt) {
        const int reports = program.countLines("DataChanged");
        typeIntoEditor(display, window, "x");
        changed = program.waitForLines("DataChanged", reports + 1, std::chrono::seconds(3));
    }
    return changed;
}

// Opens the menu of Open, the first of the right-hand toolbar buttons in the strip under the
// menu bar (From File is its first item); whether the menu showed.
inline bool openTheOpenMenu(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const auto before = rootChildren(display);
    clickAt(display, window, 639, 50);
    return waitForPopup(display, before);
}

// The real program started and up to where a test begins: `readyLine` read from its standard
// error, the test's own connection to the display open and the program's main window shown.
struct StartedProgram {
    std::unique_ptr<RunningProgram> program;
    Display* display = nullptr;
    Window window = 0;
    StartedProgram() = default;
    StartedProgram(const StartedProgram&) = delete;
    ~StartedProgram() {
        if (display)
            XCloseDisplay(display);
    }
};

// Starts the program as RunningProgram does and brings it up; a step that does not come in
// time fails the test, and the caller checks HasFatalFailure().
inline void startProgram(StartedProgram& s, const std::string& tempDir = {},
                         const std::vector<std::string>& arguments = {},
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         const std::string& readyLine = "ckReady: 4.22.1") {
    s.program = std::make_unique<RunningProgram>(tempDir, arguments, env);
    ASSERT_TRUE(s.program->waitForLine(readyLine, std::chrono::seconds(60))) << s.program->output();
    s.display = XOpenDisplay(nullptr);
    ASSERT_NE(s.display, nullptr);
    s.window = waitForWindow(s.display, "HTML Editor", mainWindowWidth);
    ASSERT_NE(s.window, 0u);
}

} // namespace program_driver
