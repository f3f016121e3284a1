#pragma once
// The main window as the application and the start-up document reach it: its commands, its
// platform services, the editor's first readiness, closing and the desktop's appearance.
// Nothing else of the window (its controls, its layout) is theirs to touch.

#include <functional>

class MainCommands;
class WindowServices;

class DocumentWindow {
public:
    /// The shared main window: created and shown on first use, and anew after it has closed.
    static DocumentWindow& shared();
    /// The shared main window if one is open, else nullptr.
    static DocumentWindow* existing();

    virtual ~DocumentWindow() = default;

    /// The document's commands: its file, its unsaved changes and their recovery drafts.
    virtual MainCommands& commands() = 0;
    virtual WindowServices& services() = 0;
    /// Runs `fn` once, on a later turn than the editor's next ready report and after the
    /// window's own handling of it (the drafts of earlier sessions are offered by then).
    virtual void afterEditorReady(std::function<void()> fn) = 0;
    /// Closes the window: once the unsaved changes are dealt with, or at once with `force`.
    virtual void close(bool force) = 0;
    /// The desktop switched between light and dark: repaints, and rebuilds the editor in the
    /// matching skin around its document and the user's place.
    virtual void followAppearance() = 0;
};
