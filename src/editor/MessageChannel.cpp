#include "MessageChannel.h"

#include "DebugLog.h"
#include "EditorText.h"
#include "editor_texts.h"

#include <algorithm>

namespace {

constexpr size_t kKeyLength = 7;

// What the page's sender puts before each message it posts to its own window, so that the
// bridge leaves any other posted message alone.
constexpr std::string_view senderMark = "htmled-host:";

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

MessageChannel::MessageChannel(WebEngine& engine, const EditorEvents& events, ChannelLimits limits)
    : engine_(engine), events_(events), limits_(limits) {}

std::string MessageChannel::bridgeScript() {
    std::string script(editor_texts::bridge_js());
    EditorText::replaceAll(script, "%handler%", messageHandlerName);
    // A message as long as this in UTF-16 units is longer than that in UTF-8 bytes.
    EditorText::replaceAll(script, "%limit%", std::to_string(ChannelLimits{}.maxDocumentBytes + 7));
    EditorText::replaceAll(script, "%mark%", senderMark);
    return script;
}

std::string MessageChannel::senderScript() {
    std::string script(editor_texts::bridge_sender_js());
    EditorText::replaceAll(script, "%mark%", senderMark);
    return script;
}

// ---- Commands into the page -------------------------------------------------------------

void MessageChannel::insertHTML(const std::string& html) {
    if (html.empty())
        return;
    send("myCKE.insertHtml('" + EditorText::jsStringBody(html) + "');");
}

void MessageChannel::insertText(const std::string& text) {
    if (text.empty())
        return;
    send("myCKE.insertText('" + EditorText::jsStringBody(text) + "');");
}

void MessageChannel::setBase(const std::string& address) {
    base_ = address;
    send("htmledSetBase('" + EditorText::jsStringBody(address) + "');");
}

void MessageChannel::loadHTML(const std::string& html, bool scroll) {
    if (html.empty())
        return;
    // The load's own report is news even when an answer just before held the same document:
    // its owner takes it as the new document's unedited state.
    answered_ = false;
    scrollWhenReady_ = scroll;
    if (html.size() > limits_.scriptPieceBytes) {
        outgoing_.push_back({++lastLoad_, html});
        if (outgoing_.size() == 1)
            sendSome();
        return;
    }
    // Escaped straight into the script: a document is copied once on the way out.
    std::string script = "htmledSetData('";
    EditorText::appendJsStringBody(script, html);
    script += "');";
    send(std::move(script));
}

void MessageChannel::send(std::string script) {
    if (outgoing_.empty())
        engine_.runScript(script);
    else
        outgoing_.push_back({0, std::move(script)});
}

void MessageChannel::sendSome() {
    turnAsked_ = false;
    bool pieceSent = false;
    while (!outgoing_.empty()) {
        Outgoing& front = outgoing_.front();
        if (front.load == 0) {
            engine_.runScript(front.text);
            outgoing_.pop_front();
            continue;
        }
        if (pieceSent)
            break;
        pieceSent = true;
        const std::string_view document = front.text;
        size_t end = std::min(document.size(), pieceOffset_ + limits_.scriptPieceBytes);
        // Between characters: each piece becomes a string of its own in the page.
        size_t cut = end;
        while (cut > pieceOffset_ && cut < document.size() &&
               (static_cast<unsigned char>(document[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut > pieceOffset_)
            end = cut;
        const std::string load = std::to_string(front.load);
        std::string script = "htmledPiece(" + load + "," + std::to_string(piecesSent_) + ",'";
        EditorText::appendJsStringBody(script, document.substr(pieceOffset_, end - pieceOffset_));
        script += "');";
        ++piecesSent_;
        pieceOffset_ = end;
        if (end == document.size()) {
            script += "htmledLoadPieces(" + load + "," + std::to_string(piecesSent_) + ");";
            pieceOffset_ = 0;
            piecesSent_ = 0;
            outgoing_.pop_front();
        }
        engine_.runScript(script);
    }
    if (!outgoing_.empty() && !turnAsked_) {
        turnAsked_ = true;
        engine_.nextTurn([this] { sendSome(); });
    }
}

void MessageChannel::scrollBottom() {
    send("myCKEscrollBottom();");
}
void MessageChannel::scrollTop() {
    send("myCKEscrollTop();");
}
void MessageChannel::source() {
    send("");
}

uint64_t MessageChannel::requestDocument() {
    constexpr size_t kMaxRequests = 64;
    if (requests_.size() >= kMaxRequests)
        requests_.erase(requests_.begin());
    const uint64_t number = ++lastRequest_;
    requests_.push_back(number);
    send("htmledReport(" + std::to_string(number) + ");");
    return number;
}

void MessageChannel::askPlace() {
    send("htmledSendPlace();");
}

void MessageChannel::restorePlace(const std::string& place) {
    send("htmledRestorePlace('" + EditorText::jsStringBody(place) + "');");
}

void MessageChannel::forgetRequest(uint64_t number) {
    requests_.erase(std::remove(requests_.begin(), requests_.end(), number), requests_.end());
}

// ---- Messages from the page -------------------------------------------------------------

std::string MessageChannel::tooLarge() const {
    return "A document of more than " + sizeText(limits_.maxDocumentBytes) +
           " from the editor was not taken; the last document is kept";
}

bool MessageChannel::post(std::string_view message) {
    const bool wasIdle = queue_.empty();
    if (message.size() < kKeyLength)
        return false;
    const std::string_view key = message.substr(0, kKeyLength);
    constexpr std::string_view known[] = {"ckVers=", "ckResiz", "ckData=", "ckChunk", "ckPrint",
                                          "ckReady", "ckDocu=", "ckBrows", "ckLimit", "ckPlace"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
        return false;
    if (key == "ckChunk") {
        takeChunk(message);
    } else if (key == "ckDocu=") {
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

void MessageChannel::enqueue(Kind kind, std::string text, std::vector<uint64_t> requests) {
    // A newer message of a kind makes the older one pointless: the page's state has moved on.
    // It goes to the end, so what is handled is still in the order the page sent it. A newer
    // answer is the document as it stood after the older one's request too, so it serves both.
    const auto older = std::find_if(queue_.begin(), queue_.end(),
                                    [kind](const Pending& p) { return p.kind == kind; });
    if (older != queue_.end()) {
        requests.insert(requests.begin(), older->requests.begin(), older->requests.end());
        queue_.erase(older);
    }
    queue_.push_back({kind, std::move(text), std::move(requests)});
}

void MessageChannel::takeAnswer(std::string_view body) {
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
    const auto pending = std::find(requests_.begin(), requests_.end(), number);
    if (pending == requests_.end())
        return;
    requests_.erase(pending);
    const std::string_view document = body.substr(colon + 1);
    if (document.size() > limits_.maxDocumentBytes) {
        enqueue(Kind::sizeError, tooLarge());
        enqueue(Kind::refusedAnswer, {}, {number});
        return;
    }
    pendingAnswer_.assign(document);
    enqueue(Kind::answer, {}, {number});
}

void MessageChannel::abandonChunks() {
    chunk_.clear();
    chunk_.shrink_to_fit();
    chunkBytes_ = 0;
}

void MessageChannel::takeChunk(std::string_view message) {
    // "ckChunk" + part (4 characters) + "=" + body; the page writes only ASCII before the body.
    if (message.size() < 11)
        return;
    const std::string_view part = message.substr(7, 4);
    const std::string_view body = message.size() > 12 ? message.substr(12) : std::string_view();
    if (part == "Init") {
        abandonChunks();
        const long long n = EditorText::readWholeNumber(body);
        chunksRefused_ = n < 0 || static_cast<unsigned long long>(n) > limits_.maxChunkSlots;
        if (!chunksRefused_)
            chunk_.resize(static_cast<size_t>(n));
    } else if (part == "Sent") {
        if (chunksRefused_) {
            chunksRefused_ = false;
            abandonChunks();
            return;
        }
        const long long n = EditorText::readWholeNumber(body);
        std::string document;
        if (n != static_cast<long long>(chunk_.size()))
            document = incompleteMarker;
        document += EditorText::join(chunk_, "");
        abandonChunks();
        pendingData_ = std::move(document);
        enqueue(Kind::data);
    } else {
        // Exactly four digits and then "="; anything else is no piece of ours.
        if (chunksRefused_ || message.size() < 12 || message[11] != '=' ||
            !std::all_of(part.begin(), part.end(), isDigit))
            return;
        const size_t i = static_cast<size_t>(std::stoi(std::string(part)));
        if (i >= chunk_.size())
            return;
        const size_t total = chunkBytes_ - chunk_[i].size() + body.size();
        if (total > limits_.maxDocumentBytes) {
            abandonChunks();
            chunksRefused_ = true;
            enqueue(Kind::sizeError, tooLarge());
            return;
        }
        chunk_[i] = std::string(body);
        chunkBytes_ = total;
    }
}

void MessageChannel::forgetPage() {
    browseCallback_.clear();
    ++page_;
    // Before the new page makes its editor, which writes the document into the frame.
    if (!base_.empty())
        send("htmledSetBase('" + EditorText::jsStringBody(base_) + "');");
}

void MessageChannel::takeBrowse(std::string_view message) {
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

void MessageChannel::browse(const std::string& number) {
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
    send("CKEDITOR.tools.callFunction(" + number + ", '" + EditorText::jsStringBody(*address) +
         "');");
}

void MessageChannel::handlePending() {
    // One at a time from the front: a handler that runs a nested event loop (a dialog) sees
    // later messages queued behind the rest, never handled ahead of them.
    while (!queue_.empty()) {
        Pending item = std::move(queue_.front());
        queue_.pop_front();
        handle(item);
    }
}

void MessageChannel::handleChanges(std::string_view message) {
    post(message);
    handlePending();
}

void MessageChannel::handle(Pending& item) {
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
            scrollBottom();
        }
        if (events_.ckLoaded)
            events_.ckLoaded();
        break;
    case Kind::sizeError:
        events_.raiseError(item.text);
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
