#pragma once
// The main window's toolbar commands: Open, Save, Clear, the Editor/Preview switch, Print and
// Help. They reach the document only through a DocumentView and the platform only through
// WindowServices, so every path runs in a unit test with fakes. The window owns one and
// forwards each button's Action to the method of the same name.

#include "DocumentView.h"
#include "WindowServices.h"

#include <filesystem>
#include <string_view>

class MainCommands {
public:
    MainCommands(DocumentView& view, WindowServices& services);

    /// Later commands use `services` (the window swaps its services in tests).
    void setServices(WindowServices& services) { services_ = &services; }

    void tsButton_Open_Action();
    void tsButton_Editor_Action();
    void tsButton_Preview_Action();
    void tsButton_Save_Action();
    void tsButton_Print_Action();
    void tsButton_Clear_Action();
    void tsButton_Help_Action();

    /// Open, From File: the open dialog, then openFile with the chosen file.
    void openFromFile();
    /// Reads `file` into the editor and makes its name the one Save proposes; a file that
    /// cannot be read is reported to the user and changes nothing.
    void openFile(const std::filesystem::path& file);
    /// Save, To File: the current document, then the save dialog proposing the file name.
    void saveToFile();
    /// Save, To Clipboard: the current document onto the clipboard.
    void saveToClipboard();

    /// Loads the editor's current document into the preview view.
    void RefreshPreview();
    /// Prints the preview view's page through the platform's print dialog.
    void PrintHTMLViewer();

    static constexpr int printDelayMilliseconds = 500;
    static constexpr std::string_view notSavedMessage =
        "The editor did not hand over its document, so nothing was saved.";
    static constexpr std::string_view notRefreshedMessage =
        "The editor did not hand over its document, so the preview could not be brought up to "
        "date.";

private:
    std::optional<std::string> runButtonMenu(DocumentView::MenuButton button,
                                             const std::vector<std::string>& items);
    /// Refreshes the preview, then runs `then` (only when the preview got the document).
    void refreshPreviewThen(std::function<void()> then);

    DocumentView& view_;
    WindowServices* services_;
};
