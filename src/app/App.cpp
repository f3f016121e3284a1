#include "App.h"

#include "AppearanceFollower.h"
#include "AppearanceWx.h"
#include "BuildDateWx.h"
#include "DocumentWindow.h"
#include "MainCommands.h"
#include "MainMenuBar.h"
#include "RecoveryDrafts.h"
#include "SignalEnding.h"
#include "StartupDocument.h"

#include <cstdio>
#include <gtk/gtk.h>
#include <wx/log.h>
#include <wx/uilocale.h>

App::App() = default;
App::~App() = default;

bool App::OnInit() {
    // High-resolution displays and the dark appearance need no declaration on GTK: the
    // toolkit scales by itself, and AppearanceFollower feeds it the desktop's choice.
    // Dates in the user's own long format (the About window's build date).
    wxUILocale::UseDefault();
    // A session that logs out sends SIGTERM (a terminal, SIGINT or SIGHUP): unsaved changes,
    // as the editor's page holds them, go to a recovery draft, and the program leaves like a
    // closed window, so the editor's page folder in /tmp is removed on the way.
    SignalEnding::install(
        [](std::function<void()> kept) {
            if (DocumentWindow* window = DocumentWindow::existing())
                window->commands().sessionEndingNow(MainCommands::endingLimitMilliseconds,
                                                    std::move(kept));
            else
                kept();
        },
        [this] {
            if (DocumentWindow* window = DocumentWindow::existing())
                window->close(/*force=*/true);
            else
                ExitMainLoop();
        });

    // The installed icon of the launcher entry; windows take it as their own.
    gtk_window_set_default_icon_name("com.veltrane.HtmlEditor");

    SetAppName("html-editor");
    SetAppDisplayName(
        wxString::FromUTF8(AppVersion::displayName.data(), AppVersion::displayName.size()));
    SetVendorName(wxString::FromUTF8(AppVersion::shortText.data(), AppVersion::shortText.size()));
    // Script warnings from the web views go to the developer's console, never into a
    // message box.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    MainMenuBar::instance();
    // wx on GTK has no quit handling of its own for the standard quit item.
    Bind(wxEVT_MENU, &App::onQuit, this, wxID_EXIT);

    // Before the first window, so it is built in the desktop's appearance.
    appearance_ = std::make_unique<AppearanceFollower>(&App::AppearanceChanged);

    drafts_ = std::make_unique<RecoveryDrafts>(RecoveryDrafts::defaultFolder());
    DocumentWindow::shared().commands().useDrafts(drafts_.get());
    StartupDocument::openWhenReady(DocumentWindow::shared(), startFiles);
    CallAfter(&App::Opening);
    return true;
}

int App::OnExit() {
    appearance_.reset();
    return wxApp::OnExit();
}

void App::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                          const wxChar* msg) {
    std::fprintf(stderr, "wx check failed: %s:%d %s: %s %s\n", wxString(file).utf8_str().data(),
                 line, wxString(func).utf8_str().data(), wxString(cond).utf8_str().data(),
                 wxString(msg).utf8_str().data());
}

wxDateTime App::BuildDate() {
    return buildDateWx();
}

void App::Opening() {
    SetExitOnFrameDelete(true);
}

void App::AppearanceChanged(bool) {
    if (DocumentWindow* window = DocumentWindow::existing())
        window->followAppearance();
}

void App::onQuit(wxCommandEvent&) {
    // Closing the main window quits with exit code 0, once unsaved changes are dealt with.
    if (DocumentWindow* window = DocumentWindow::existing())
        window->close(/*force=*/false);
    else
        ExitMainLoop();
}
