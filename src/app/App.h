#pragma once
// The application object: version record, start-up, quitting, and the editor's skin kept in
// step with the desktop's light or dark appearance.

#include "AppVersion.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/datetime.h>

class AppearanceFollower;
class RecoveryDrafts;
class wxCommandEvent;

class App : public wxApp {
public:
    App();
    ~App() override;

    bool OnInit() override;
    int OnExit() override;
    /// A failed toolkit check goes to the debug log instead of a modal box the user cannot
    /// act on.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    /// A new date-time object on every read, always the same moment.
    static wxDateTime BuildDate();

    /// The files named on the command line; the first opens once the editor is ready.
    static inline std::vector<std::string> startFiles;

    /// Once the application is open: quit when the last window has closed.
    void Opening();
    /// The desktop switched between light and dark: reload the main window's editor with the
    /// matching skin, carrying its document and the user's place over. Reaches the window through
    /// its shared instance and does nothing when there is none.
    static void AppearanceChanged(bool dark);

private:
    void onQuit(wxCommandEvent& event);

    std::unique_ptr<AppearanceFollower> appearance_;
    /// This program's recovery draft; outlives the windows, which reach it through their
    /// commands.
    std::unique_ptr<RecoveryDrafts> drafts_;
};

wxDECLARE_APP(App);
