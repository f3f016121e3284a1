#pragma once
// One thing the user can do in the main window, by name: what its toolbar button shows, the
// keys that reach it and who hears them, the items of its button's menu, what it does and
// whether it can be done now. CommandTable holds every one of them; the window builds its
// toolbar, tooltips, key handling and button menus from there, and the menu bar takes its
// texts and keys from there too.

#include "DocumentView.h"

#include <optional>
#include <string_view>
#include <vector>

class MainCommands;

enum class CommandId {
    Open,
    OpenFromFile,
    OpenFromClipboard,
    Editor,
    Preview,
    Save,
    SaveToFile,
    SaveToClipboard,
    Print,
    Clear,
    Help,
    HelpTopics,
    CheckForUpdate,
    About,
    ToolbarFocus,
    Find,
    Replace,
    Quit,
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
};

/// Who hears a command's keys, and does the command when it has no `run` of its own.
enum class KeyHandler {
    /// The main window, before the focused control or web page sees the key.
    Window,
    /// CKEditor inside the editor's page (its own find and replace dialogs).
    Page,
    /// The menu bar's accelerators; "Ctrl" is the command key on macOS.
    MenuBar,
};

struct Command {
    CommandId id;
    /// The text on its button or menu item; an ampersand marks a menu bar item's mnemonic.
    std::string_view caption;
    /// The toolbar picture's name (ToolbarIcons), for a command with a button.
    std::string_view icon = {};
    /// Keys as they are written for the user ("Ctrl+Shift+O", "F1").
    std::vector<std::string_view> keys = {};
    KeyHandler keyHandler = KeyHandler::Window;
    /// A line its tooltip adds after the caption and keys.
    std::string_view note = {};
    /// The items of its button's menu, in order; nothing is a separator.
    std::vector<std::optional<CommandId>> menu = {};
    /// The view it brings up: its button stays down while that view is shown.
    std::optional<DocumentView::View> shows = {};
    /// The view it works in: from a key, that view is brought up first.
    std::optional<DocumentView::View> worksIn = {};
    /// What it does; none for a command its key handler does itself.
    void (*run)(MainCommands&) = nullptr;
    /// Whether it can be done now; none for always.
    bool (*isEnabled)(const MainCommands&) = nullptr;
};
