#include "EventWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace testing_support {

namespace {
void turnOnce(int waitMs) {
    auto* loop = wxEventLoopBase::GetActive();
    if (loop)
        loop->DispatchTimeout(waitMs);
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}
} // namespace

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        turnOnce(10);
    }
    return true;
}

void drainEvents() {
    for (int i = 0; i < 20; ++i)
        turnOnce(0);
}

} // namespace testing_support
