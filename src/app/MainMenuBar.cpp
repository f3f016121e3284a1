#include "MainMenuBar.h"

#include <wx/frame.h>

namespace {
MainMenuBar* shared = nullptr;

// Name, text and shortcut; an item without an id is a separator. The shortcut follows a tab,
// which is how wx reads an accelerator out of an item text ("Ctrl" is the command key on macOS).
struct ItemDesign {
    int id;
    const char* text;
    const char* shortcut;
};

void addItems(wxMenu* menu, std::initializer_list<ItemDesign> items) {
    for (const auto& item : items) {
        if (item.id == wxID_SEPARATOR) {
            menu->AppendSeparator();
            continue;
        }
        wxString text = wxString::FromUTF8(item.text);
        if (*item.shortcut)
            text << '\t' << wxString::FromUTF8(item.shortcut);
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
    addItems(menu, {{wxID_EXIT, "&Quit", "Ctrl+Q"}});
}

void MainMenuBar::EditMenu() {
    auto* menu = new wxMenu;
    Append(menu, "&Edit");
    addItems(menu, {{wxID_UNDO, "&Undo", "Ctrl+Z"},
                    {wxID_SEPARATOR, "-", ""},
                    {wxID_CUT, "Cu&t", "Ctrl+X"},
                    {wxID_COPY, "&Copy", "Ctrl+C"},
                    {wxID_PASTE, "&Paste", "Ctrl+V"},
                    {wxID_CLEAR, "&Delete", ""},
                    {wxID_SEPARATOR, "-", ""},
                    {wxID_SELECTALL, "Select &All", "Ctrl+A"}});
}

void MainMenuBar::HelpMenu() {
    Append(new wxMenu, "&Help");
}
