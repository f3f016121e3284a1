#pragma once
// The channel between the editor page and the host: what comes in from the page
// (PageMessages) and what goes out to it (PageCommands), the bridge that carries the page's
// messages, and the protocol they speak. Everything the host says to the page goes through
// here, so the page runs it in the order it was asked.
//
// ---- The bridge (bridge.js, bridge_sender.js; installed by Pellamvw) -------------------------
// The engine's script message handler ("htmledHost") exists only in a script world of the
// program's own, also named "htmledHost", in the page's top frame; nothing but bridge.js runs
// there. The page's own scripts see executeInHostix (bridge_sender.js, top frame only), which
// hands a message to the bridge with window.postMessage, marked "htmled-host:". The bridge
// takes a message only when its source is the top window itself and it carries the mark; a
// frame's message names that frame as its source and is dropped. The page title carries no
// messages. The bridge batches what it takes on a later task: of ckResiz, ckData=, ckVers=,
// ckPrint and ckLimit the newest replaces one still waiting, other messages (each ckReady
// among them: each ends a load) wait in order up to 256, a message longer than the document
// limit goes out as "ckLimit" alone, and after a batch of a mebibyte or more the next one waits
// 100 ms.
//
// ---- page -> host: PageMessages -----------------------------------------------------------
// A message is one text; its first 7 characters are its key. Sent by the page's own scripts
// (runtime.js, create.js, tools.js, the print patch) unless marked [crafted only].
//   "ckVers=" + version              create.js, once CKEditor is up: raises ckReady(version)
//   "ckResiz"                        runtime.js, after fitting the editor: raises ckResized
//   "ckData=" + document             runtime.js, a pause after edits: rawHTML := document;
//                                    raises ckDataChanged(document), unless an answer raised
//                                    this very document just before
//   "ckPrint"                        the patched print command: raises ckPrint
//   "ckReady"                        create.js and runtime.js, a document is in (or a load in
//                                    pieces was dropped): logs "Source?"; scrolls to the end
//                                    once if loadHTML asked; raises ckLoaded
//   "ckDocu=" + n + ":" + document   runtime.js, the answer to "htmledReport(n);": taken only
//                                    while n is pending (n decimal), or once after n was
//                                    forgotten (then as a report: no ckDocument), else
//                                    dropped. rawHTML := document and ckDataChanged when it
//                                    differs from rawHTML; then ckDocument(n, document) for n
//                                    and for every request whose answer it replaced in the
//                                    queue
//   "ckBrows=" + number              tools.js, as CKEditor gets ready and on Browse; number: 1
//                                    to 9 digits, CKEditor's file-browser callback. The first
//                                    one after forgetPage (a new page has loaded) names the
//                                    page's callback and shows nothing; a later one with that
//                                    number, right after the user pressed a key or button in
//                                    the view, raises ckChooseImage and answers through
//                                    PageCommands::answerBrowse. [crafted only: any other
//                                    number, a malformed one, one without the user's input, or
//                                    one while the chooser is open; all dropped]
//   "ckPlace" + place                runtime.js, the answer to "htmledSendPlace();": where the
//                                    user is, as the page describes it; raises ckPlace(place).
//                                    A place longer than ChannelLimits::maxPlaceBytes is dropped
//   "ckLimit"                        the bridge, for a message it would not send for its
//                                    length: ckError says the document was not taken
//   anything else                    [crafted only] dropped when posted, the "ckChunk..."
//                                    pieces of a document in parts among them, which no page
//                                    of ours sends
//
// Limits (ChannelLimits), whatever the page sends:
//   - at most one message of each kind waits for handling (version, resize, data, print,
//     ready, size error, answer, browse); a newer one replaces the older, which is dropped, and
//     goes to the end of the queue. A newer answer replacing an older one answers the older
//     one's requests as well; a ready report replacing another counts for both (up to 1024),
//     as each ends a load that requests may be waiting for.
//   - at most 64 document requests are pending; asking beyond that forgets the oldest.
//   - a message longer than the document limit (64 MiB by default) is not taken: ckError says
//     so and the last document stays; a refused answer is raised as ckDocument(n, nullptr).
//
// ---- host -> page: PageCommands, fire-and-forget ------------------------------------------
//   insertHTML(html)      "myCKE.insertHtml('html');"       (nothing for an empty text)
//   insertText(text)      "myCKE.insertText('text');"       (nothing for an empty text)
//   loadHTML(html)        "htmledSetData('html');"          (nothing for an empty document)
//                         a document longer than ChannelLimits::scriptPieceBytes goes as
//                         "htmledPiece(load, index, 'piece');" scripts, one per turn, cut
//                         between characters, the last one followed by
//                         "htmledLoadPieces(load, count);", which puts the document in only
//                         when every piece of that load arrived; commands given meanwhile wait
//                         behind it
//   scrollTop, scrollBottom "myCKEscrollTop();", "myCKEscrollBottom();"
//   source                an empty script
//   requestDocument       "htmledReport(n);", answered by "ckDocu=" + n + ":"
//   setBase(address)      "htmledSetBase('address');", repeated for each new page before it
//                         makes its editor
//   setName(name)         "htmledSetName('name');", repeated for each new page like the base
//   askPlace              "htmledSendPlace();", answered by "ckPlace"
//   restorePlace(place)   "htmledRestorePlace('place');"
//   Browse's answer       "CKEDITOR.tools.callFunction(number, 'address');"
//   edit(Undo)            EditorEditing::undoScript (CKEditor's undo, or the source area's)
//   edit(Cut, Delete)     EditorEditing::snapshotScript, the engine's editing command "Cut" or
//                         "Delete", the snapshot again: one step in CKEditor's history
//   edit(Copy, Paste, SelectAll) the engine's editing command of that name
//   askCanUndo            evaluates EditorEditing::canUndoExpression; the one script that is
//                         answered, straight from the engine rather than by a page message
// Texts go in as escaped literals of single-quoted strings (EditorText::jsStringBody).
//
// Failures go to `EditorEvents::raiseError` (EditorCore.h).

#include "ChannelLimits.h"
#include "EditorCore.h"
#include "PageCommands.h"
#include "PageMessages.h"

#include <cstdint>
#include <string>
#include <string_view>

class MessageChannel {
public:
    /// Runs commands in `engine` and raises `events`; both outlive the channel.
    MessageChannel(WebEngine& engine, const EditorEvents& events, ChannelLimits limits = {});

    // ---- host -> page -----------------------------------------------------------------
    void insertHTML(const std::string& html) { commands_.insertHTML(html); }
    void insertText(const std::string& text) { commands_.insertText(text); }
    /// Replaces CKEditor's document; an empty `html` does nothing, not even to the scroll wish.
    void loadHTML(const std::string& html, bool scrollWhenReady);
    void scrollBottom() { commands_.scrollBottom(); }
    void scrollTop() { commands_.scrollTop(); }
    /// Runs an empty script; it has no effect in the page.
    void source() { commands_.source(); }
    /// Asks the page for its document now; the answer comes as ckDocument with the number
    /// returned here (numbers start at 1 and are never reused).
    uint64_t requestDocument();
    /// Documents and commands still waiting to go into the page behind a document in pieces.
    size_t outgoingCount() const { return commands_.outgoingCount(); }
    /// Nobody waits for the request's answer any more; should it still come, it counts as a
    /// report.
    void forgetRequest(uint64_t number) { messages_.forgetRequest(number); }
    /// Requests asked and neither answered nor forgotten.
    size_t pendingRequests() const { return messages_.pendingRequests(); }
    /// A new page is coming: the file-browser callback of the page before is no longer known,
    /// and the new page is told the base before it makes its editor.
    void forgetPage();
    /// Where the page resolves the document's relative references from the next write of
    /// its editing frame on; the page applies it to the document it shows as well, and a new
    /// page is told it before it makes its editor.
    void setBase(const std::string& address) { commands_.setBase(address); }
    /// What assistive technology calls the document (its file name), from now on and in each
    /// new page; the page's own title stays as it is.
    void setName(const std::string& name) { commands_.setName(name); }
    /// Asks the page where the user is (selection and scroll position); the answer comes as
    /// ckPlace.
    void askPlace() { commands_.askPlace(); }
    /// Puts the user back where `place` (from ckPlace) says, and gives CKEditor the focus.
    void restorePlace(const std::string& place) { commands_.restorePlace(place); }
    /// Edits the document as the Edit menu asks, in order with everything else sent.
    void edit(PageCommands::Edit command) { commands_.edit(command); }
    /// Answers whether there is something to undo in the editor.
    void askCanUndo(std::function<void(bool)> answer) { commands_.askCanUndo(std::move(answer)); }

    // ---- page -> host -----------------------------------------------------------------
    /// Takes one message from the page without acting on it. True when the queue was empty
    /// before, so the caller schedules one handlePending for a later turn.
    bool post(std::string_view message) { return messages_.post(message); }
    /// Handles the queued messages in order, including any posted meanwhile.
    void handlePending() { messages_.handlePending(); }
    /// Takes and handles one message now (and whatever was queued before it).
    void handleChanges(std::string_view message) { messages_.handleChanges(message); }
    /// Messages waiting for handlePending.
    size_t pendingCount() const { return messages_.pendingCount(); }
    /// The last complete document the page reported.
    const std::string& rawHTML() const { return messages_.rawHTML(); }

    // ---- the bridge -------------------------------------------------------------------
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
    PageCommands commands_;
    PageMessages messages_;
};
