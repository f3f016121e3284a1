#pragma once
// Every command of the main window, in one table: the toolbar's seven buttons with their
// captions, pictures and tooltips, the items of their menus, every key the program answers
// (also those that CKEditor's page or the menu bar hears rather than the window), and what
// each command does and when it can be done. The window, its key handling, the button menus
// and the menu bar are all built from here.
//
// A disabled command does nothing, whichever way it is reached.

#include "Command.h"
#include "KeyChord.h"

#include <string>
#include <string_view>
#include <vector>

class CommandTable {
public:
    /// In the order of the toolbar's buttons as they are made, each button's menu items after
    /// it, then the commands without a button.
    static const std::vector<Command>& all();
    static const Command& get(CommandId id);

    /// The command the window runs for `chord`; none when the key is not one of the window's
    /// own (CKEditor's or the menu bar's keys are left to them).
    static const Command* forKey(const KeyChord& chord);

    /// Its button's tooltip: the caption with the keys that reach it (a menu button's are
    /// those of its first item), a line for each other menu item with keys, and its note.
    static std::string tooltip(const Command& command);
    /// Its button menu's texts, "-" for a separator.
    static std::vector<std::string> menuTexts(const Command& command);
    /// The item of `command`'s menu whose text is `text`.
    static const Command* menuItem(const Command& command, std::string_view text);

    static bool isEnabled(const Command& command, const MainCommands& commands);
    /// Does the command when it is enabled and its own to do here; false otherwise.
    static bool run(const Command& command, MainCommands& commands);
    /// As from one of its keys: the view it works in comes up first, and a view that is shown
    /// already is left as it is (as its latched button would).
    static bool runFromKey(const Command& command, MainCommands& commands);
};
