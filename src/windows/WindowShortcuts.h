#pragma once
// The main window's keyboard shortcuts for its toolbar commands, and the tooltips that name
// them on the buttons. The menu bar keeps only its standard items, so the shortcuts are the
// window's own: caught by the frame for its own controls, and on the web views' engines
// before the page sees the key, so CKEditor never acts on Ctrl+S, Ctrl+P or Ctrl+O itself.
//
// The toolbar strip is reached as GNOME reaches a pane: F6 moves the keyboard focus to the
// button of the view shown (F6 again, or Escape, back to the page), Left and Right (Home, End)
// move between the enabled buttons, Space or Enter clicks the focused one and Down opens a
// button's menu. The buttons stay out of the Tab order.

#include <string>
#include <vector>

class Window_Main;
class tsButton;
class wxKeyEvent;

namespace WindowShortcuts {

enum class Command {
    OpenFromFile,
    SaveToFile,
    Print,
    ShowEditor,
    ShowPreview,
    Help,
    OpenFromClipboard,
    SaveToClipboard,
    ToolbarFocus
};

struct Shortcut {
    /// The key as wx reports it with the Control key held (upper-case letters, digits), or a
    /// function key, which is pressed alone.
    int keyCode;
    /// The button whose tooltip names the key, by its name in the window; null for none.
    const char* button;
    /// The button's tooltip: its caption and the keys that reach it.
    const char* tooltip;
    Command command;
    /// With Shift as well as Control.
    bool shift = false;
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

/// The toolbar's buttons from left to right as they stand on the strip.
std::vector<tsButton*> toolbarOrder(Window_Main& window);
/// The button a step of `step` (-1 left, +1 right, or a jump to the first or last with
/// INT_MIN and INT_MAX) reaches from `from`, passing over disabled ones; `from` when none.
tsButton* stepFrom(Window_Main& window, tsButton* from, int step);

} // namespace WindowShortcuts
