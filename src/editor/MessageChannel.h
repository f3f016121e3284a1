#pragma once
// The channel between the editor page and the host. Page messages are taken in as they come
// (post), kept in a small queue and handled on a later turn of the event loop (handlePending),
// in the order the page sent them; commands go into the page as one script each, with their
// text as an escaped literal. The page is not trusted: only known keys are acted on, work
// waiting for the next turn is bounded whatever the page sends, and the channel holds no more
// than the last document, one waiting document and one half-assembled chunked document, each
// within the document limit.
//
// page -> host. A message is one text; its first 7 characters are its key.
//   "ckVers=" + version              raises ckReady(version)
//   "ckResiz"                        raises ckResized
//   "ckData=" + document             rawHTML := document; raises ckDataChanged(document),
//                                    unless an answer raised this very document just before
//   "ckChunkInit=" + count           drops any half-assembled document; makes `count` empty
//                                    slots (a count beyond the slot limit is refused)
//   "ckChunk" + index + "=" + piece  index: exactly 4 digits; stores the piece in that slot
//                                    (ignored when malformed, outside the slots or after a
//                                    refusal)
//   "ckChunkSent=" + count           joins the slots, the incomplete marker first if the
//                                    count differs, and reports them as "ckData=" would; the
//                                    slots are freed
//   "ckPrint"                        raises ckPrint
//   "ckReady"                        logs "Source?"; scrolls to the end once if loadHTML asked;
//                                    raises ckLoaded
//   "ckDocu=" + n + ":" + document   the answer to document request n (decimal): taken only
//                                    while n is pending, else dropped. rawHTML := document
//                                    and ckDataChanged when it differs from rawHTML; then
//                                    ckDocument(n, document) for n and for every request whose
//                                    answer it replaced in the queue
//   "ckBrows=" + number              number: 1 to 9 digits, CKEditor's file-browser callback.
//                                    The first one after forgetPage (a new page has loaded) names
//                                    the page's callback (the page sends it as CKEditor gets ready)
//                                    and shows nothing; a later one with that number raises
//                                    ckChooseImage and answers with the chosen address through
//                                    CKEDITOR.tools.callFunction(number, address); any other
//                                    number, a malformed one, or one while the chooser is
//                                    open is dropped
//   "ckPlace" + place                where the user is, as the page describes it (askPlace):
//                                    raises ckPlace(place); a place longer than
//                                    ChannelLimits::maxPlaceBytes is dropped
//   "ckLimit"                        the bridge's word for a message it would not send for
//                                    its length: ckError says the document was not taken
//   anything else                    dropped when posted
//
// Limits (ChannelLimits):
//   - at most one message of each kind waits for handling (version, resize, data, print,
//     ready, size error, answer, browse); a newer one replaces the older, which is dropped, and
//     goes to the end of the queue. A chunked document counts as data once it is complete. A newer
//     answer replacing an older one answers the older one's requests as well.
//   - at most 64 document requests are pending; asking beyond that forgets the oldest.
//   - a message longer than the document limit (64 MiB by default), and a chunked document
//     whose pieces together exceed it, are not taken: ckError says so and the last document
//     stays; a refused answer is raised as ckDocument(n, nullptr).
//   - at most 10000 chunk slots (4-digit indices).
//
// host -> page, fire-and-forget: insertHTML, insertText, loadHTML (setData), scrollTop,
// scrollBottom, source (an empty script), requestDocument ("htmledReport(n);", answered by
// "ckDocu="), askPlace ("htmledSendPlace();", answered by "ckPlace"), restorePlace
// ("htmledRestorePlace('place');"). A document longer than ChannelLimits::scriptPieceBytes goes as
// "htmledPiece(load, index, 'piece');" scripts, one per turn, cut between characters, the last
// one followed by "htmledLoadPieces(load, count);", which puts the document in only when every
// piece of that load arrived. Commands given meanwhile wait behind it, so the page runs
// everything in the order it was asked.
//
// Failures go to `EditorEvents::raiseError` (EditorCore.h).

#include "DocumentLimit.h"
#include "EditorCore.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct ChannelLimits {
    /// The largest document (and the largest message value) the host takes, in bytes.
    size_t maxDocumentBytes = DocumentLimit::maxBytes;
    /// The most chunk slots a "ckChunkInit=" may ask for.
    size_t maxChunkSlots = 10000;
    /// The most document bytes one script carries into the page. A larger document goes in
    /// pieces, one per turn of the event loop, so the program's thread never spends long on
    /// one load whatever the document's size.
    size_t scriptPieceBytes = size_t{512} << 10;
    /// The longest place description taken from the page.
    size_t maxPlaceBytes = size_t{64} << 10;
};

class MessageChannel {
public:
    /// Runs commands in `engine` and raises `events`; both outlive the channel.
    MessageChannel(WebEngine& engine, const EditorEvents& events, ChannelLimits limits = {});

    // ---- host -> page -----------------------------------------------------------------
    void insertHTML(const std::string& html);
    void insertText(const std::string& text);
    /// Replaces CKEditor's document; an empty `html` does nothing, not even to the scroll wish.
    void loadHTML(const std::string& html, bool scrollWhenReady);
    void scrollBottom();
    void scrollTop();
    /// Runs an empty script; it has no effect in the page.
    void source();
    /// Asks the page for its document now; the answer comes as ckDocument with the number
    /// returned here (numbers start at 1 and are never reused).
    uint64_t requestDocument();
    /// Asks the page where the user is (selection and scroll position); the answer comes as
    /// ckPlace.
    void askPlace();
    /// Puts the user back where `place` (from ckPlace) says, and gives CKEditor the focus.
    void restorePlace(const std::string& place);
    /// Documents and commands still waiting to go into the page behind a document in pieces.
    size_t outgoingCount() const { return outgoing_.size(); }
    /// The request's answer, should it still come, is dropped.
    void forgetRequest(uint64_t number);
    /// Requests asked and neither answered nor forgotten.
    size_t pendingRequests() const { return requests_.size(); }
    /// A new page is coming: the file-browser callback of the page before is no longer known.
    void forgetPage();

    // ---- page -> host -----------------------------------------------------------------
    /// Takes one message from the page without acting on it. True when the queue was empty
    /// before, so the caller schedules one handlePending for a later turn.
    bool post(std::string_view message);
    /// Handles the queued messages in order, including any posted meanwhile.
    void handlePending();
    /// Takes and handles one message now (and whatever was queued before it).
    void handleChanges(std::string_view message);

    /// Messages waiting for handlePending.
    size_t pendingCount() const { return queue_.size(); }
    /// Chunk slots currently held.
    size_t chunkSlots() const { return chunk_.size(); }
    /// The last complete document the page reported.
    const std::string& rawHTML() const { return rawHTML_; }

    /// The incomplete marker put in front of a chunked document whose count did not match.
    static constexpr std::string_view incompleteMarker = "<p>*Pellam chunks incomplete*</p>";
    /// Where the page resolves the document's relative references from the next write of
    /// its editing frame on; the page applies it to the document it shows as well, and a new
    /// page is told it before it makes its editor.
    void setBase(const std::string& address);
    /// The name of the script message handler the page's bridge posts to. It exists only in
    /// the script world of that name, where nothing but the bridge runs.
    static constexpr std::string_view messageHandlerName = "htmledHost";
    static constexpr std::string_view bridgeWorldName = "htmledHost";
    /// The bridge script, for the bridge's own world in a page's top frame: it takes the page's
    /// messages and posts them to the handler.
    static std::string bridgeScript();
    /// The script that defines executeInHostix for the page's own scripts in its top frame.
    static std::string senderScript();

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
    };

    void enqueue(Kind kind, std::string text = {}, std::vector<uint64_t> requests = {});
    // Runs `script` now, or after the document still going in pieces.
    void send(std::string script);
    // Sends the next piece, and the commands waiting up to the piece after it.
    void sendSome();
    void takeChunk(std::string_view message);
    void takeAnswer(std::string_view body);
    void takeBrowse(std::string_view number);
    void browse(const std::string& number);
    void abandonChunks();
    void handle(Pending& item);
    std::string tooLarge() const;

    WebEngine& engine_;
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
    uint64_t lastRequest_ = 0;
    // The last document raised came with an answer.
    bool answered_ = false;
    bool scrollWhenReady_ = false;

    // What waits to go into the page: a document in pieces (load != 0) or a command's script.
    struct Outgoing {
        uint64_t load = 0;
        std::string text;
    };
    std::deque<Outgoing> outgoing_;
    size_t pieceOffset_ = 0; // bytes of the front document already sent
    size_t piecesSent_ = 0;
    uint64_t lastLoad_ = 0;
    bool turnAsked_ = false;

    std::vector<std::string> chunk_;
    size_t chunkBytes_ = 0;
    // A refused count or an oversized piece: the rest of that document is ignored.
    bool chunksRefused_ = false;

    // The page's file-browser callback number, as its first "ckBrows=" named it.
    std::string browseCallback_;
    // The folder address the document resolves against; empty: none.
    std::string base_;
    // The image chooser is open (it runs a nested event loop).
    bool browsing_ = false;
    // Counts forgetPage, so an answer is never given to a page that did not ask.
    uint64_t page_ = 0;
};
