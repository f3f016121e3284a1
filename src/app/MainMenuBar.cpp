#include "MainMenuBar.h"

#include <CommandTable.h>
#include <optional>
#include <wx/frame.h>

namespace {
MainMenuBar* shared = nullptr;

// Each item carries wx's id for it and its command's text and key; nothing is a separator.
// The key follows a tab, which is how wx reads an accelerator out of an item text.
struct ItemDesign {
    int id;
    std::optional<CommandId> command;
};

void addItems(wxMenu* menu, std::initializer_list<ItemDesign> items) {
    for (const auto& item : items) {
        if (!item.command) {
            menu->AppendSeparator();
            continue;
        }
        const Command& command = CommandTable::get(*item.command);
        wxString text = wxString::FromUTF8(command.caption.data(), command.caption.size());
        if (!command.keys.empty())
            text << '\t'
                 << wxString::FromUTF8(command.keys.front().data(), command.keys.front().size());
        menu->Append(item.id, text);
    }
}
} // namespace

MainMenuBar* MainMenuBar::instance() {
    if (!shared)
        shared = new MainMenuBar;
    return shared;
}

void MainMenuBar::attachTo(wxFrame* frame) {
    frame->SetMenuBar(instance());
}

void MainMenuBar::releaseFrom(wxFrame* frame) {
    if (shared && frame->GetMenuBar() == shared)
        frame->SetMenuBar(nullptr);
}

MainMenuBar::MainMenuBar() {
    FileMenu();
    EditMenu();
    HelpMenu();
}

void MainMenuBar::FileMenu() {
    auto* menu = new wxMenu;
    Append(menu, "&File");
    addItems(menu, {{wxID_EXIT, CommandId::Quit}});
}

void MainMenuBar::EditMenu() {
    auto* menu = new wxMenu;
    Append(menu, "&Edit");
    addItems(menu, {{wxID_UNDO, CommandId::Undo},
                    {wxID_SEPARATOR, std::nullopt},
                    {wxID_CUT, CommandId::Cut},
                    {wxID_COPY, CommandId::Copy},
                    {wxID_PASTE, CommandId::Paste},
                    {wxID_CLEAR, CommandId::Delete},
                    {wxID_SEPARATOR, std::nullopt},
                    {wxID_SELECTALL, CommandId::SelectAll}});
}

void MainMenuBar::HelpMenu() {
    Append(new wxMenu, "&Help");
}
