#pragma once
// Keeps the program in step with the desktop's light or dark appearance: the settings portal
// (through AppearanceMonitor) and GTK's own theme changes (wx's system-colour event) both lead
// to one question, Appearance::isDark(), and `changed` runs once for each real change of the
// answer. Lives on the user-interface thread for the life of the application.

#include "AppearanceMonitor.h"

#include <functional>
#include <memory>
#include <wx/event.h>
#include <wx/eventfilter.h>

class AppearanceFollower : public wxEventFilter {
public:
    /// Reads the portal and applies its scheme to GTK before anything is drawn; `changed`
    /// runs later, with the new darkness, whenever the appearance really changes.
    explicit AppearanceFollower(std::function<void(bool dark)> changed);
    ~AppearanceFollower() override;

    int FilterEvent(wxEvent& event) override;

private:
    void scheduleCheck();
    void check();

    std::function<void(bool)> changed_;
    bool lastDark_;
    bool checkScheduled_ = false;
    std::unique_ptr<AppearanceMonitor> monitor_;
    wxEvtHandler deferred_;
};
