#pragma once
// What comes from the editor page to the host: each message is taken in as it comes (post),
// kept in a small queue and handled on a later turn of the event loop (handlePending), in the
// order the page sent it. The page is not trusted: only known keys are acted on, work waiting
// for the next turn is bounded whatever the page sends, and no more than the last document and
// one waiting document and answer are held, each within the document limit. The messages, their
// bounds and what each raises are listed in MessageChannel.h. What the handling says back to
// the page (a scroll once ready, the chosen picture for Browse) goes through PageCommands.

#include "ChannelLimits.h"
#include "EditorCore.h"
#include "PageCommands.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class PageMessages {
public:
    /// Raises `events` and answers through `replies`; asks `engine` whether the user just
    /// acted. All three outlive the messages.
    PageMessages(WebEngine& engine, PageCommands& replies, const EditorEvents& events,
                 ChannelLimits limits = {});

    /// Takes one message from the page without acting on it. True when the queue was empty
    /// before, so the caller schedules one handlePending for a later turn.
    bool post(std::string_view message);
    /// Handles the queued messages in order, including any posted meanwhile.
    void handlePending();
    /// Takes and handles one message now (and whatever was queued before it).
    void handleChanges(std::string_view message);
    /// Messages waiting for handlePending.
    size_t pendingCount() const { return queue_.size(); }
    /// The last complete document the page reported.
    const std::string& rawHTML() const { return rawHTML_; }

    /// A document request is going to the page: the number its answer will carry (numbers
    /// start at 1 and are never reused). At most 64 wait; a 65th forgets the oldest.
    uint64_t expectAnswer();
    /// Nobody waits for the request's answer any more: should it still come, its document is
    /// taken as the page's report, and no answer is raised.
    void forgetRequest(uint64_t number);
    /// Requests asked and neither answered nor forgotten.
    size_t pendingRequests() const { return requests_.size(); }
    /// The next ready report scrolls the document to its end (once), or does not.
    void scrollWhenReady(bool scroll) { scrollWhenReady_ = scroll; }
    /// A new page is coming: the file-browser callback of the page before is no longer known.
    void forgetPage();
    /// A document went to the page: its own report is news even when an answer just before
    /// held the same text, as the owner takes it for the new document's unedited state.
    void loadSent() { answered_ = false; }

private:
    enum class Kind {
        version,
        resize,
        data,
        print,
        ready,
        sizeError,
        answer,
        refusedAnswer,
        browse,
        place
    };
    struct Pending {
        Kind kind;
        std::string text;
        // The requests an answer serves; empty for the other kinds.
        std::vector<uint64_t> requests;
        // How many ready reports this one stands for: each is the end of a load that requests
        // may be waiting for.
        size_t readies = 1;
    };

    void enqueue(Kind kind, std::string text = {}, std::vector<uint64_t> requests = {});
    void takeAnswer(std::string_view body);
    void takeBrowse(std::string_view number);
    void browse(const std::string& number);
    void handle(Pending& item);
    std::string tooLarge() const;
    std::string sizeAdvice() const;

    WebEngine& engine_;
    PageCommands& replies_;
    const EditorEvents& events_;
    ChannelLimits limits_;
    std::deque<Pending> queue_;
    // The one waiting document lives here rather than in the queue: it and rawHTML_ trade
    // buffers, so a document report costs one copy into memory already in use.
    std::string pendingData_;
    std::string rawHTML_;
    // The waiting answer's document, kept like pendingData_.
    std::string pendingAnswer_;
    std::vector<uint64_t> requests_;
    // Requests forgotten while their answers may still come (the newest 64).
    std::vector<uint64_t> forgotten_;
    uint64_t lastRequest_ = 0;
    // The last document raised came with an answer.
    bool answered_ = false;
    bool scrollWhenReady_ = false;
    // The user has been told that a document was refused for its size, and no document has
    // been taken since.
    bool sizeTold_ = false;

    // The page's file-browser callback number, as its first "ckBrows=" named it.
    std::string browseCallback_;
    // The image chooser is open (it runs a nested event loop).
    bool browsing_ = false;
    // Counts forgetPage, so an answer is never given to a page that did not ask.
    uint64_t page_ = 0;
};
