#pragma once
// The main window's toolbar commands: Open, Save, Clear, the Editor/Preview switch, Print and
// Help. Window_Main owns one and forwards each button's Action to the method of the same name;
// the commands reach the window's controls through its public members and the platform only
// through the window's WindowServices (Window_Main::services()), asked afresh on every use so
// a test can swap them.

#include <filesystem>

class Window_Main;

class MainCommands {
public:
    explicit MainCommands(Window_Main& window);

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
    /// Save, To File: the save dialog proposing ck_filename, then the editor's document.
    void saveToFile();

    /// Loads the editor's last reported document into the preview view.
    void RefreshPreview();
    /// Prints the preview view's page through the platform's print dialog.
    void PrintHTMLViewer();

private:
    Window_Main& window_;
};
