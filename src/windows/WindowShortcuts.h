#pragma once
// The main window's keyboard shortcuts for its commands (CommandTable names them). The menu
// bar keeps only its standard items, so the shortcuts are the window's own: caught by the frame for
// its own controls, and on the web views' engines before the page sees the key, so CKEditor never
// acts on Ctrl+S, Ctrl+P or Ctrl+O itself.
//
// The toolbar strip is reached as GNOME reaches a pane: F6 moves the keyboard focus to the
// button of the view shown (F6 again, or Escape, back to the page), Left and Right (Home, End)
// move between the enabled buttons, Space or Enter clicks the focused one and Down opens a
// button's menu. The buttons stay out of the Tab order.

#include <vector>

struct Command;
class Window_Main;
class tsButton;
class wxKeyEvent;

namespace WindowShortcuts {

/// The window's command for a key (as wx codes it) pressed with exactly `modifiers`
/// (wxMOD_*), if any.
const Command* find(int keyCode, unsigned modifiers);
/// The window's command a key press stands for, if it is one.
const Command* find(const wxKeyEvent& event);

/// Starts catching the keys, and the strip's own keys on its buttons.
void attach(Window_Main& window);

/// Runs one command as its key does: the view it shows or works in comes up (a view shown
/// already stays as it is) and takes the keyboard focus.
void run(Window_Main& window, const Command& command);

/// The toolbar's buttons from left to right as they stand on the strip.
std::vector<tsButton*> toolbarOrder(Window_Main& window);
/// The button a step of `step` (-1 left, +1 right, or a jump to the first or last with
/// INT_MIN and INT_MAX) reaches from `from`, passing over disabled ones; `from` when none.
tsButton* stepFrom(Window_Main& window, tsButton* from, int step);

} // namespace WindowShortcuts
