#include "DocumentRequests.h"

#include <utility>

DocumentRequests::DocumentRequests(Page page) : DocumentRequests(std::move(page), Limits{}) {}

DocumentRequests::DocumentRequests(Page page, Limits limits)
    : page_(std::move(page)), limits_(limits) {}

void DocumentRequests::pageStarted(Clock::time_point now) {
    // The new page's own ready report ends this load; documents sent to the page before it
    // will never report.
    pageLoading_ = true;
    documentsInFlight_ = 0;
    loadSince_ = now;
    pageAwaited_ = true;
    pageSince_ = now;
}

bool DocumentRequests::pageOverdue(Clock::time_point now) {
    if (!pageAwaited_ || now - pageSince_ < limits_.ready)
        return false;
    pageAwaited_ = false;
    return true;
}

void DocumentRequests::pageReady(Clock::time_point now) {
    pageAwaited_ = false;
    if (!pageLoading_)
        return;
    pageLoading_ = false;
    if (!loading())
        askWaiting(now);
}

void DocumentRequests::documentStarted(Clock::time_point now) {
    if (!loading())
        loadSince_ = now;
    // A page still being built has no editor to take the document, so no end of that load
    // will ever be reported; the page's ready report is what requests wait for then.
    if (!pageLoading_)
        ++documentsInFlight_;
}

void DocumentRequests::documentLoaded(Clock::time_point now) {
    if (documentsInFlight_ > 0)
        --documentsInFlight_;
    if (!loading())
        askWaiting(now);
}

void DocumentRequests::request(Done done, Clock::time_point now) {
    if (!done)
        return;
    if (loading()) {
        // Asked now, the page would answer with whatever it held before the load.
        if (waitingForLoad_.empty())
            waitingSince_ = now;
        waitingForLoad_.push_back(std::move(done));
        return;
    }
    std::vector<Done> one;
    one.push_back(std::move(done));
    askPage(std::move(one), now);
}

void DocumentRequests::askWaiting(Clock::time_point now) {
    if (!waitingForLoad_.empty())
        askPage(std::exchange(waitingForLoad_, {}), now);
}

void DocumentRequests::askPage(std::vector<Done> done, Clock::time_point now) {
    const uint64_t number = page_.ask();
    asked_[number] = Asked{now, std::move(done)};
}

std::vector<DocumentRequests::Done> DocumentRequests::answered(uint64_t number) {
    const auto found = asked_.find(number);
    if (found == asked_.end())
        return {};
    std::vector<Done> done = std::move(found->second.done);
    asked_.erase(found);
    return done;
}

std::vector<DocumentRequests::Done> DocumentRequests::tick(Clock::time_point now) {
    // A load that never reports its end (a page that failed, a document the page refused)
    // holds requests only so long; then requests ask the page as it is.
    if (loading() && now - loadSince_ >= limits_.load) {
        pageLoading_ = false;
        documentsInFlight_ = 0;
    }
    if (!waitingForLoad_.empty() && (!loading() || now - waitingSince_ >= limits_.load)) {
        pageLoading_ = false;
        documentsInFlight_ = 0;
        askWaiting(now);
    }
    std::vector<Done> unanswered;
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (now - it->second.since >= limits_.answer) {
            page_.forget(it->first);
            for (auto& call : it->second.done)
                unanswered.push_back(std::move(call));
            it = asked_.erase(it);
        } else {
            ++it;
        }
    }
    return unanswered;
}

bool DocumentRequests::waiting() const {
    return loading() || pageAwaited_ || !waitingForLoad_.empty() || !asked_.empty();
}

bool DocumentRequests::busy(Clock::time_point now) const {
    // A quick answer or a small load does not make the cursor flicker.
    if (loading() && now - loadSince_ >= limits_.moment)
        return true;
    if (!waitingForLoad_.empty() && now - waitingSince_ >= limits_.moment)
        return true;
    for (const auto& [number, asked] : asked_)
        if (now - asked.since >= limits_.moment)
            return true;
    return false;
}
