// Takes the X clipboard and never answers a request for its content, as a hung program that
// owns the clipboard would. Prints "owner" once it owns the clipboard, then waits until its
// standard input closes.
//   silent_clipboard_owner

#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 77;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != window)
        return 1;
    std::puts("owner");
    std::fflush(stdout);
    // Requests arrive as events this program never reads.
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    XCloseDisplay(display);
    return 0;
}
