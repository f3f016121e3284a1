#pragma once
// The application's menu bar: File (Quit), Edit (the standard edit commands) and an empty Help
// menu, with the texts and keys of their commands in CommandTable. Every item carries wx's
// standard command id, so the toolkit's own edit handling and the
// focused control act on it; the bar itself handles nothing.
//
// One shared instance for the process. A frame that shows it must hand it back with
// releaseFrom() before the frame is destroyed, so the instance outlives its windows.

#include <wx/menu.h>

class wxFrame;

class MainMenuBar : public wxMenuBar {
public:
    /// The shared bar, created on first use.
    static MainMenuBar* instance();
    /// Shows the shared bar in `frame`.
    static void attachTo(wxFrame* frame);
    /// Takes the shared bar back from `frame` if it shows it.
    static void releaseFrom(wxFrame* frame);

    void FileMenu();
    void EditMenu();
    void HelpMenu();

private:
    MainMenuBar();
};
