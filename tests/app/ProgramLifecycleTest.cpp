// The real program as a child process on the test's X display: it starts, reports the editor
// ready on standard error, and ends with exit code 0 when its window is closed or on Ctrl+Q.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

namespace {
using Clock = std::chrono::steady_clock;

class RunningProgram {
public:
    /// Starts the program with `arguments`; with `tempDir` it keeps its temporary files there.
    explicit RunningProgram(const std::string& tempDir = {},
                            const std::vector<std::string>& arguments = {}) {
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
