#include "CommandTable.h"

#include "MainCommands.h"

#include <cstdlib>

namespace {
using View = DocumentView::View;

bool inPreview(const MainCommands& c) {
    return c.shownView() == View::Preview;
}
bool inEditor(const MainCommands& c) {
    return c.shownView() == View::Editor;
}

std::vector<Command> makeTable() {
    using enum CommandId;
    return {
        {.id = Open,
         .caption = "Open",
         .icon = "open_16",
         .menu = {OpenFromFile, OpenFromClipboard},
         .run = [](MainCommands& c) { c.tsButton_Open_Action(); }},
        {.id = OpenFromFile,
         .caption = "From File",
         .keys = {"Ctrl+O"},
         .run = [](MainCommands& c) { c.openFromFile(); }},
        {.id = OpenFromClipboard,
         .caption = "From Clipboard",
         .keys = {"Ctrl+Shift+O"},
         .run = [](MainCommands& c) { c.openFromClipboard(); }},
        {.id = Editor,
         .caption = "Editor",
         .icon = "Editor_16",
         .keys = {"Ctrl+1"},
         .note = "Ctrl+right-click a misspelt word for spelling suggestions",
         .shows = View::Editor,
         .run = [](MainCommands& c) { c.tsButton_Editor_Action(); }},
        {.id = Preview,
         .caption = "Preview",
         .icon = "preview_18",
         .keys = {"Ctrl+2"},
         .shows = View::Preview,
         .run = [](MainCommands& c) { c.tsButton_Preview_Action(); }},
        {.id = Save,
         .caption = "Save",
         .icon = "save_16",
         .menu = {SaveToFile, SaveToClipboard},
         .run = [](MainCommands& c) { c.tsButton_Save_Action(); }},
        {.id = SaveToFile,
         .caption = "To File",
         .keys = {"Ctrl+S"},
         .run = [](MainCommands& c) { c.saveToFile(); }},
        {.id = SaveToClipboard,
         .caption = "To Clipboard",
         .keys = {"Ctrl+Shift+S"},
         .run = [](MainCommands& c) { c.saveToClipboard(); }},
        // Nothing to print until the preview is shown; its key brings the preview up first.
        {.id = Print,
         .caption = "Print",
         .icon = "print_16",
         .keys = {"Ctrl+P"},
         .worksIn = View::Preview,
         .run = [](MainCommands& c) { c.tsButton_Print_Action(); },
         .isEnabled = inPreview},
        {.id = Clear,
         .caption = "Clear",
         .icon = "clear_16",
         .note = "starts an empty document",
         .run = [](MainCommands& c) { c.tsButton_Clear_Action(); },
         .isEnabled = inEditor},
        {.id = Help,
         .caption = "Help",
         .icon = "help_16",
         .keys = {"F1"},
         .menu = {HelpTopics, CheckForUpdate, std::nullopt, About},
         .run = [](MainCommands& c) { c.tsButton_Help_Action(); }},
        {.id = HelpTopics,
         .caption = "Help Topics",
         .run = [](MainCommands& c) { c.showHelpTopics(); }},
        {.id = CheckForUpdate,
         .caption = "Check For Update",
         .run = [](MainCommands& c) { c.checkForUpdate(); }},
        {.id = About, .caption = "About", .run = [](MainCommands& c) { c.showAbout(); }},
        // The window moves the focus itself: to the toolbar and back to the page.
        {.id = ToolbarFocus, .caption = "Toolbar", .keys = {"F6"}},
        // CKEditor's own find and replace dialogs, set up by the page.
        {.id = Find, .caption = "Find", .keys = {"Ctrl+F"}, .keyHandler = KeyHandler::Page},
        {.id = Replace, .caption = "Replace", .keys = {"Ctrl+H"}, .keyHandler = KeyHandler::Page},
        // The menu bar's standard items: the application quits, the toolkit and the focused
        // control do the editing (the window routes them).
        {.id = Quit, .caption = "&Quit", .keys = {"Ctrl+Q"}, .keyHandler = KeyHandler::MenuBar},
        {.id = Undo, .caption = "&Undo", .keys = {"Ctrl+Z"}, .keyHandler = KeyHandler::MenuBar},
        {.id = Cut, .caption = "Cu&t", .keys = {"Ctrl+X"}, .keyHandler = KeyHandler::MenuBar},
        {.id = Copy, .caption = "&Copy", .keys = {"Ctrl+C"}, .keyHandler = KeyHandler::MenuBar},
        {.id = Paste, .caption = "&Paste", .keys = {"Ctrl+V"}, .keyHandler = KeyHandler::MenuBar},
        {.id = Delete, .caption = "&Delete", .keyHandler = KeyHandler::MenuBar},
        {.id = SelectAll,
         .caption = "Select &All",
         .keys = {"Ctrl+A"},
         .keyHandler = KeyHandler::MenuBar},
    };
}

std::string joined(const std::vector<std::string_view>& keys) {
    std::string text;
    for (std::string_view key : keys)
        text += (text.empty() ? "" : ", ") + std::string(key);
    return text;
}
} // namespace

const std::vector<Command>& CommandTable::all() {
    static const std::vector<Command> table = makeTable();
    return table;
}

const Command& CommandTable::get(CommandId id) {
    for (const Command& command : all())
        if (command.id == id)
            return command;
    // Every id has its row; a missing one is a mistake in the table above.
    std::abort();
}

const Command* CommandTable::forKey(const KeyChord& chord) {
    for (const Command& command : all()) {
        if (command.keyHandler != KeyHandler::Window)
            continue;
        for (std::string_view key : command.keys)
            if (KeyChord::parse(key) == chord)
                return &command;
    }
    return nullptr;
}

std::string CommandTable::tooltip(const Command& command) {
    std::string text(command.caption);
    // A menu button is reached by its first item's keys.
    const Command* keyed = &command;
    if (command.keys.empty() && !command.menu.empty() && command.menu.front())
        keyed = &get(*command.menu.front());
    std::string_view note = command.note;
    if (!keyed->keys.empty()) {
        text += " (" + joined(keyed->keys) + ")";
    } else if (!note.empty()) {
        text += ": " + std::string(note);
        note = {};
    }
    for (const auto& item : command.menu)
        if (item && &get(*item) != keyed && !get(*item).keys.empty())
            text += "\n" + std::string(get(*item).caption) + ": " + joined(get(*item).keys);
    if (!note.empty())
        text += "\n" + std::string(note);
    return text;
}

std::vector<std::string> CommandTable::menuTexts(const Command& command) {
    std::vector<std::string> texts;
    for (const auto& item : command.menu)
        texts.emplace_back(item ? get(*item).caption : "-");
    return texts;
}

const Command* CommandTable::menuItem(const Command& command, std::string_view text) {
    for (const auto& item : command.menu)
        if (item && get(*item).caption == text)
            return &get(*item);
    return nullptr;
}

bool CommandTable::isEnabled(const Command& command, const MainCommands& commands) {
    return !command.isEnabled || command.isEnabled(commands);
}

bool CommandTable::run(const Command& command, MainCommands& commands) {
    if (!command.run || !isEnabled(command, commands))
        return false;
    command.run(commands);
    return true;
}

bool CommandTable::runFromKey(const Command& command, MainCommands& commands) {
    if (command.shows && commands.shownView() == *command.shows)
        return false;
    if (command.worksIn && commands.shownView() != *command.worksIn)
        for (const Command& view : all())
            if (view.shows == command.worksIn)
                run(view, commands);
    return run(command, commands);
}
