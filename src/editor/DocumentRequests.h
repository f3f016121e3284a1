#pragma once
// The requests for the editor's current document, and the loads they wait for. A request made
// while a document or a page is still going into the editor waits for that load, so its answer
// is the new document; then the page is asked, and the answer goes to every request it serves.
// Nothing here waits: the owner passes the time in, ticks it while anything waits (waiting())
// and shows the busy cursor while busy() says so. Time limits keep a page that never answers,
// or a load that never ends, from holding a request for ever: the request then gets nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class DocumentRequests {
public:
    using Clock = std::chrono::steady_clock;
    using Done = std::function<void(std::optional<std::string>)>;

    struct Page {
        /// Asks the page for its document now; the number its answer will carry.
        std::function<uint64_t()> ask;
        /// The answer to that number, should it still come, is not wanted any more.
        std::function<void(uint64_t)> forget;
    };
    struct Limits {
        /// How long a request waits for the page's answer once asked.
        std::chrono::milliseconds answer{10'000};
        /// How long a request waits for a load in flight before asking anyway.
        std::chrono::milliseconds load{60'000};
        /// How long anything may wait before it counts as busy.
        std::chrono::milliseconds moment{200};
        /// How long a new page may take to report ready before it counts as not coming up.
        std::chrono::milliseconds ready{30'000};
    };

    explicit DocumentRequests(Page page);
    DocumentRequests(Page page, Limits limits);

    /// A new page is being built; it is loaded once it reports ready (pageReady).
    void pageStarted(Clock::time_point now);
    void pageReady(Clock::time_point now);
    /// A document was handed to the page (not while a page is being built: the page's ready
    /// report ends that load); it is loaded once the page reports it (documentLoaded).
    void documentStarted(Clock::time_point now);
    void documentLoaded(Clock::time_point now);
    /// The page started last has not reported ready within the ready limit: true once for
    /// that page, on the first call after the limit. The owner tells the user.
    bool pageOverdue(Clock::time_point now);
    /// A page or document load has not ended yet.
    bool loading() const { return pageLoading_ || documentsInFlight_ > 0; }

    void request(Done done, Clock::time_point now);
    /// The page answered `number`: the requests that answer serves, taken out. The owner calls
    /// each with the document (after it has shown that nothing waits any more, should a call
    /// open a dialog).
    std::vector<Done> answered(uint64_t number);

    /// Applies the time limits: overdue loads stop holding requests back, and the requests
    /// whose answer is overdue are taken out and returned, for the owner to call with nothing.
    std::vector<Done> tick(Clock::time_point now);
    /// Something waits: a load, a page that has not reported ready, or a request.
    bool waiting() const;
    /// Something has waited longer than a moment.
    bool busy(Clock::time_point now) const;

private:
    struct Asked {
        Clock::time_point since;
        std::vector<Done> done;
    };
    void askPage(std::vector<Done> done, Clock::time_point now);
    void askWaiting(Clock::time_point now);

    Page page_;
    Limits limits_;
    bool pageLoading_ = false;
    // The page started last has neither reported ready nor been found overdue. Kept apart
    // from pageLoading_, which the load limit ends so that requests go on.
    bool pageAwaited_ = false;
    Clock::time_point pageSince_;
    int documentsInFlight_ = 0;
    Clock::time_point loadSince_;
    std::vector<Done> waitingForLoad_;
    Clock::time_point waitingSince_;
    std::map<uint64_t, Asked> asked_;
};
