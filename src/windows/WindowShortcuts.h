#pragma once
// The main window's keyboard shortcuts for its toolbar commands, and the tooltips that name
// them on the buttons. The menu bar keeps only its standard items, so the shortcuts are the
// window's own: caught by the frame for its own controls, and on the web views' engines
// before the page sees the key, so CKEditor never acts on Ctrl+S, Ctrl+P or Ctrl+O itself.

#include <string>
#include <vector>

class Window_Main;
class wxKeyEvent;

namespace WindowShortcuts {

enum class Command { OpenFromFile, SaveToFile, Print, ShowEditor, ShowPreview, Help };

struct Shortcut {
    /// The key as wx reports it with the Control key held (upper-case letters, digits).
    int keyCode;
    /// The button whose command the key runs, by its name in the window.
    const char* button;
    /// The button's tooltip: its caption and the key that reaches it.
    const char* tooltip;
    Command command;
};

/// Every shortcut, one per command.
const std::vector<Shortcut>& table();

/// The shortcut for a key (as wx codes it) pressed with exactly `modifiers` (wxMOD_*), if any.
const Shortcut* find(int keyCode, unsigned modifiers);
/// The shortcut a key press stands for, if it is one.
const Shortcut* find(const wxKeyEvent& event);

/// Puts the tooltips on the window's buttons and starts catching the keys.
void attach(Window_Main& window);

/// Runs one command as its button would (the view buttons latch, Print first shows the
/// preview as the Print button requires).
void run(Window_Main& window, Command command);

} // namespace WindowShortcuts
