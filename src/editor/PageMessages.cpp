#include "PageMessages.h"

#include "DebugLog.h"

#include <algorithm>

namespace {

constexpr size_t kKeyLength = 7;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string sizeText(size_t bytes) {
    constexpr size_t mib = size_t{1} << 20;
    if (bytes >= mib && bytes % mib == 0)
        return std::to_string(bytes / mib) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

PageMessages::PageMessages(WebEngine& engine, PageCommands& replies, const EditorEvents& events,
                           ChannelLimits limits)
    : engine_(engine), replies_(replies), events_(events), limits_(limits) {}

namespace {
constexpr size_t kMaxRequests = 64;
// More loads than the host ever has in the page at once.
constexpr size_t kMaxReadies = 1024;
} // namespace

uint64_t PageMessages::expectAnswer() {
    if (requests_.size() >= kMaxRequests)
        forgetRequest(requests_.front());
    const uint64_t number = ++lastRequest_;
    requests_.push_back(number);
    return number;
}

void PageMessages::forgetRequest(uint64_t number) {
    const auto pending = std::find(requests_.begin(), requests_.end(), number);
    if (pending == requests_.end())
        return;
    requests_.erase(pending);
    // The page still answers it, and counts that document as sent: its report of the same
    // state would never come.
    if (forgotten_.size() >= kMaxRequests)
        forgotten_.erase(forgotten_.begin());
    forgotten_.push_back(number);
}

std::string PageMessages::tooLarge() const {
    return "A document of more than " + sizeText(limits_.maxDocumentBytes) +
           " from the editor was not taken; the last document is kept";
}

std::string PageMessages::sizeAdvice() const {
    return "The document in the editor has grown beyond " + sizeText(limits_.maxDocumentBytes) +
           ", the most HTML Editor takes, so its latest edits were not taken: they cannot be "
           "saved, printed or previewed.\n\nMake the document smaller (pictures embedded in "
           "it are the usual cause), then save it.";
}

bool PageMessages::post(std::string_view message) {
    const bool wasIdle = queue_.empty();
    if (message.size() < kKeyLength)
        return false;
    const std::string_view key = message.substr(0, kKeyLength);
    constexpr std::string_view known[] = {"ckVers=", "ckResiz", "ckData=", "ckPrint", "ckReady",
                                          "ckDocu=", "ckBrows", "ckLimit", "ckPlace"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
        return false;
    if (key == "ckDocu=") {
        takeAnswer(message.substr(kKeyLength));
    } else if (key == "ckBrows") {
        takeBrowse(message.substr(kKeyLength));
    } else if (key == "ckLimit" || message.size() - kKeyLength > limits_.maxDocumentBytes) {
        // The page's bridge says "ckLimit" in place of a message too long to send.
        // Dropped before anything copies it; only the report waits for its turn.
        enqueue(Kind::sizeError, tooLarge());
    } else if (key == "ckVers=") {
        enqueue(Kind::version, std::string(message.substr(kKeyLength)));
    } else if (key == "ckResiz") {
        enqueue(Kind::resize);
    } else if (key == "ckData=") {
        pendingData_.assign(message.substr(kKeyLength));
        enqueue(Kind::data);
    } else if (key == "ckPrint") {
        enqueue(Kind::print);
    } else if (key == "ckReady") {
        enqueue(Kind::ready);
    } else if (key == "ckPlace") {
        if (message.size() - kKeyLength <= limits_.maxPlaceBytes)
            enqueue(Kind::place, std::string(message.substr(kKeyLength)));
    }
    return wasIdle && !queue_.empty();
}

void PageMessages::enqueue(Kind kind, std::string text, std::vector<uint64_t> requests) {
    // A newer message of a kind makes the older one pointless: the page's state has moved on.
    // It goes to the end, so what is handled is still in the order the page sent it. A newer
    // answer is the document as it stood after the older one's request too, so it serves both.
    const auto older = std::find_if(queue_.begin(), queue_.end(),
                                    [kind](const Pending& p) { return p.kind == kind; });
    size_t readies = 1;
    if (older != queue_.end()) {
        requests.insert(requests.begin(), older->requests.begin(), older->requests.end());
        // Each ready ends a load of its own, however many wait as one.
        if (kind == Kind::ready)
            readies = std::min(older->readies + 1, kMaxReadies);
        queue_.erase(older);
    }
    queue_.push_back({kind, std::move(text), std::move(requests), readies});
}

void PageMessages::takeAnswer(std::string_view body) {
    // n + ":" + document, n in decimal; an answer to no pending request is nobody's.
    const size_t colon = body.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 20)
        return;
    const std::string_view digits = body.substr(0, colon);
    if (!std::all_of(digits.begin(), digits.end(), isDigit))
        return;
    uint64_t number = 0;
    for (char c : digits) {
        if (number > (UINT64_MAX - 9) / 10)
            return;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    // An answer nobody waits for any more is taken as the page's report: the page counts it
    // as sent and will not report the same document again.
    std::vector<uint64_t> waiting;
    if (const auto pending = std::find(requests_.begin(), requests_.end(), number);
        pending != requests_.end()) {
        requests_.erase(pending);
        waiting.push_back(number);
    } else if (const auto late = std::find(forgotten_.begin(), forgotten_.end(), number);
               late != forgotten_.end()) {
        forgotten_.erase(late);
    } else {
        return;
    }
    const std::string_view document = body.substr(colon + 1);
    if (document.size() > limits_.maxDocumentBytes) {
        enqueue(Kind::sizeError, tooLarge());
        if (!waiting.empty())
            enqueue(Kind::refusedAnswer, {}, std::move(waiting));
        return;
    }
    pendingAnswer_.assign(document);
    enqueue(Kind::answer, {}, std::move(waiting));
}

void PageMessages::forgetPage() {
    browseCallback_.clear();
    ++page_;
}

void PageMessages::takeBrowse(std::string_view message) {
    // "=" + the number. Only digits, and few of them: the number goes into a script.
    if (message.size() < 2 || message.size() > 10 || message[0] != '=')
        return;
    const std::string_view number = message.substr(1);
    if (!std::all_of(number.begin(), number.end(), isDigit))
        return;
    // The page names its callback as CKEditor gets ready, before any document script could
    // have run; from then on only that number is answered.
    if (browseCallback_.empty()) {
        browseCallback_ = std::string(number);
        return;
    }
    if (number == browseCallback_)
        enqueue(Kind::browse, std::string(number));
}

void PageMessages::browse(const std::string& number) {
    // The chooser runs a nested event loop, in which this page's messages go on being
    // handled; a second Browse meanwhile would stack a second chooser.
    if (browsing_ || !events_.ckChooseImage || number != browseCallback_ ||
        !engine_.userJustActed())
        return;
    browsing_ = true;
    const uint64_t page = page_;
    const std::optional<std::string> address = events_.ckChooseImage();
    browsing_ = false;
    // Cancel leaves the field as it was; a page replaced meanwhile never asked.
    if (!address || page != page_)
        return;
    replies_.answerBrowse(number, *address);
}

void PageMessages::handlePending() {
    // One at a time from the front: a handler that runs a nested event loop (a dialog) sees
    // later messages queued behind the rest, never handled ahead of them.
    while (!queue_.empty()) {
        Pending item = std::move(queue_.front());
        queue_.pop_front();
        handle(item);
    }
}

void PageMessages::handleChanges(std::string_view message) {
    post(message);
    handlePending();
}

void PageMessages::handle(Pending& item) {
    switch (item.kind) {
    case Kind::version:
        if (events_.ckReady)
            events_.ckReady(item.text);
        break;
    case Kind::resize:
        if (events_.ckResized)
            events_.ckResized();
        break;
    case Kind::data:
        // An answer has already raised this document; the report that follows it with the
        // same document is no change.
        if (answered_ && pendingData_ == rawHTML_) {
            answered_ = false;
            break;
        }
        answered_ = false;
        sizeTold_ = false;
        rawHTML_.swap(pendingData_);
        if (events_.ckDataChanged)
            events_.ckDataChanged(rawHTML_);
        break;
    case Kind::answer:
        if (pendingAnswer_ != rawHTML_) {
            rawHTML_.swap(pendingAnswer_);
            if (events_.ckDataChanged)
                events_.ckDataChanged(rawHTML_);
        }
        answered_ = true;
        sizeTold_ = false;
        if (events_.ckDocument)
            for (uint64_t number : item.requests)
                events_.ckDocument(number, &rawHTML_);
        break;
    case Kind::refusedAnswer:
        if (events_.ckDocument)
            for (uint64_t number : item.requests)
                events_.ckDocument(number, nullptr);
        break;
    case Kind::print:
        if (events_.ckPrint)
            events_.ckPrint();
        break;
    case Kind::ready:
        DebugLog::write("Source?");
        if (scrollWhenReady_) {
            scrollWhenReady_ = false;
            replies_.scrollBottom();
        }
        if (events_.ckLoaded)
            for (size_t i = 0; i < item.readies; ++i)
                events_.ckLoaded();
        break;
    case Kind::sizeError:
        // Every report of a document over the limit is refused; the user hears of it once,
        // until a document is taken again.
        events_.raiseError(item.text, sizeTold_ ? std::string() : sizeAdvice());
        sizeTold_ = true;
        break;
    case Kind::browse:
        browse(item.text);
        break;
    case Kind::place:
        if (events_.ckPlace)
            events_.ckPlace(item.text);
        break;
    }
}
