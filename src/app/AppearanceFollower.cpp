#include "AppearanceFollower.h"

#include "AppearanceWx.h"

AppearanceFollower::AppearanceFollower(std::function<void(bool dark)> changed)
    : changed_(std::move(changed)) {
    monitor_ = std::make_unique<AppearanceMonitor>([this](bool dark) {
        AppearanceMonitor::applyToToolkit(dark);
        scheduleCheck();
    });
    if (auto scheme = monitor_->readScheme())
        AppearanceMonitor::applyToToolkit(AppearanceMonitor::isDarkScheme(*scheme));
    lastDark_ = Appearance::isDark();
    wxEvtHandler::AddFilter(this);
}

AppearanceFollower::~AppearanceFollower() {
    wxEvtHandler::RemoveFilter(this);
}

int AppearanceFollower::FilterEvent(wxEvent& event) {
    // wx sends its event to every top-level window; one look afterwards is enough.
    if (event.GetEventType() == wxEVT_SYS_COLOUR_CHANGED)
        scheduleCheck();
    return Event_Skip;
}

void AppearanceFollower::scheduleCheck() {
    if (checkScheduled_)
        return;
    checkScheduled_ = true;
    // After the current event, so wx has refreshed its colours before we ask.
    deferred_.CallAfter([this] { check(); });
}

void AppearanceFollower::check() {
    checkScheduled_ = false;
    const bool dark = Appearance::isDark();
    if (dark == lastDark_)
        return;
    lastDark_ = dark;
    if (changed_)
        changed_(dark);
}
