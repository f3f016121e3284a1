// The page-to-host channel and the commands into the page, with a recording engine: which
// messages are acted on, and the bounds that hold whatever the page sends.

#include "MessageChannel.h"

#include "DebugLog.h"
#include "EditorEditing.h"
#include "EditorRig.h"

#include <functional>
#include <gmock/gmock.h>

using namespace editor_testing;

namespace {

// Drives MessageChannel against a RecordingEngine and RecordedEvents. Messages from the page go in
// through handleChanges, or through post and handlePending when they wait for a turn. Tests read
// what the channel raised in the events and what it ran in the engine's scripts. Commands into the
// page (loads, inserts, edits, scrolls, document requests, the image chooser's answer) are checked
// as the exact script text they produce. Each case builds a fresh rig, often with ChannelLimits
// shrunk so that a refusal shows with a few bytes.
struct ChannelRig {
    explicit ChannelRig(ChannelLimits limits = {}) : channel(engine, events, limits) {}
    // Declared before channel so they are constructed first: members initialize in declaration
    // order, and the channel's constructor takes both by the rig's own fields.
    RecordedEvents events;
    RecordingEngine engine;
    MessageChannel channel;
};

// The key is the message's first seven characters, compared case-sensitively. For ckVers= and
// ckData= the rest is the payload, even when empty; ckResiz and ckPrint act whatever follows;
// ckReady shows here only as a "Source?" log line. Anything shorter or unknown, the ckChunk family
// included, is ignored with no error and no script.
TEST(MessageChannel, onlyTheFirstSevenCharactersOfAMessageDecide) {
    const struct {
        std::string message;
        std::vector<std::string> readies, changes;
        int resized, prints, sources;
    } cases[] = {
        {"ckVers=4.22.1 (Standard)", {"4.22.1 (Standard)"}, {}, 0, 0, 0},
        {"ckVers=", {""}, {}, 0, 0, 0},
        {"ckResiz", {}, {}, 1, 0, 0},
        {"ckResized", {}, {}, 1, 0, 0},
        {"ckPrinting", {}, {}, 0, 1, 0},
        {"ckReadyNow", {}, {}, 0, 0, 1},
        {"ckData=", {}, {""}, 0, 0, 0},
        {"ckData=<p>x</p>", {}, {"<p>x</p>"}, 0, 0, 0},
        {"", {}, {}, 0, 0, 0},
        {"ckRead", {}, {}, 0, 0, 0},
        {"ckdata=<p>x</p>", {}, {}, 0, 0, 0},
        {"Ruvirezezadiv", {}, {}, 0, 0, 0},
        {"JS intialized with event JavaScriptRequest", {}, {}, 0, 0, 0},
        {"buildCKE done", {}, {}, 0, 0, 0},
        // A document in parts is no message of this page's.
        {"ckChunkInit=0001", {}, {}, 0, 0, 0},
        {"ckChunk0000=<p>x</p>", {}, {}, 0, 0, 0},
        {"ckChunkSent=0001", {}, {}, 0, 0, 0},
    };
    // Each case gets a fresh log capture and rig, so counts and the kept document start from
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DebugLog::Capture log;
        ChannelRig rig;
        rig.channel.handleChanges(c.message);
        EXPECT_EQ(rig.events.readies, c.readies);
        EXPECT_EQ(rig.events.changes, c.changes);
        EXPECT_EQ(rig.events.resized, c.resized);
        EXPECT_EQ(rig.events.prints, c.prints);
        EXPECT_EQ(log.count("Source?"), c.sources);
        // rawHTML follows only ckData payloads, so it is the last change or stays empty.
        EXPECT_EQ(rig.channel.rawHTML(), c.changes.empty() ? "" : c.changes.back());
        EXPECT_TRUE(rig.engine.scripts.empty());
        EXPECT_TRUE(rig.events.errors.empty());
    }
}

// Only the part after the seven-character key is measured. "ckData=12345678" carries exactly 8
// bytes and is taken, while 9 bytes behind any known key is refused with the error and the earlier
// document stays. An unknown key is dropped unmeasured.
TEST(MessageChannel, documentsBeyondTheSizeLimitAreRefusedWithAMessageAndTheLastOneKept) {
    const ChannelLimits small{.maxDocumentBytes = 8};
    const std::string refused =
        "A document of more than 8 bytes from the editor was not taken; the last document is kept";
    const struct {
        const char* name;
        std::vector<std::string> messages;
        std::vector<std::string> changes, errors;
    } cases[] = {
        {"at the limit", {"ckData=12345678"}, {"12345678"}, {}},
        {"one byte over", {"ckData=ok", "ckData=123456789"}, {"ok"}, {refused}},
        {"a version over the limit", {"ckVers=123456789"}, {}, {refused}},
        {"any known message over the limit", {"ckResiz123456789"}, {}, {refused}},
        {"unknown keys are not measured", {"ckWhat=123456789"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelRig rig(small);
        for (const auto& m : c.messages)
            rig.channel.handleChanges(m);
        EXPECT_EQ(rig.events.changes, c.changes);
        EXPECT_EQ(rig.events.errors, c.errors);
    }
}

// Three errors are logged: the two refusals and the page's ckLimit. The user is told only once,
// and taking "ckData=ok" re-arms the warning, so the next ckLimit reaches the user again.
TEST(MessageChannel, theUserHearsOfARefusedDocumentOnceUntilADocumentIsTakenAgain) {
    ChannelRig rig(ChannelLimits{.maxDocumentBytes = 8});
    for (const char* m : {"ckData=123456789", "ckLimit", "ckData=123456789"})
        rig.channel.handleChanges(m);
    EXPECT_EQ(rig.events.errors.size(), 3u);
    ASSERT_EQ(rig.events.userErrors.size(), 1u);
    EXPECT_THAT(rig.events.userErrors[0], testing::HasSubstr("beyond 8 bytes"));
    rig.channel.handleChanges("ckData=ok");
    rig.channel.handleChanges("ckLimit");
    EXPECT_EQ(rig.events.userErrors.size(), 2u);
}

TEST(MessageChannel, theDefaultLimitTakes64MiBAndNoMore) {
    ChannelRig rig;
    // 64 << 20 is 67,108,864 bytes, exactly 64 MiB of payload behind the key; the appended 'y'
    // below makes it one byte over.
    std::string message = "ckData=" + std::string(size_t{64} << 20, 'x');
    rig.channel.handleChanges(message);
    ASSERT_EQ(rig.events.changes.size(), 1u);
    EXPECT_EQ(rig.channel.rawHTML().size(), size_t{64} << 20);
    rig.events.changes.clear();
    message += 'y';
    rig.channel.handleChanges(message);
    EXPECT_TRUE(rig.events.changes.empty());
    EXPECT_EQ(rig.events.errors,
              (std::vector<std::string>{"A document of more than 64 MiB from the editor was not "
                                        "taken; the last document is kept"}));
    EXPECT_EQ(rig.channel.rawHTML().size(), size_t{64} << 20);
}

// post queues a known message and returns true only when a new turn must be asked for. While one
// waits, further posts return false, and noise is never queued. Each kind keeps one entry with its
// newest payload.
TEST(MessageChannel, aFloodWaitsAsAtMostOneMessageOfEachKindNewestLast) {
    DebugLog::Capture log;
    ChannelRig rig;
    std::vector<std::string> order;
    rig.events.ckDataChanged = [&](const std::string& h) { order.push_back("data " + h); };
    rig.events.ckResized = [&] { order.push_back("resize"); };
    rig.events.ckReady = [&](const std::string& v) { order.push_back("version " + v); };
    rig.events.ckPrint = [&] { order.push_back("print"); };
    int loaded = 0;
    rig.events.ckLoaded = [&] { ++loaded; };
    EXPECT_TRUE(rig.channel.post("ckData=first"));
    // A hundred thousand rounds leave one ckResiz entry and one ckData entry, the latter holding
    // the newest payload, 99999.
    for (int i = 0; i < 100000; ++i) {
        EXPECT_FALSE(rig.channel.post("ckResiz"));
        rig.channel.post("ckData=" + std::to_string(i));
        rig.channel.post("noise " + std::to_string(i));
    }
    rig.channel.post("ckVers=4");
    rig.channel.post("ckPrint");
    rig.channel.post("ckResiz");
    // Reposting a kind moves it to the back. This second ckPrint puts print after resize, giving
    // data, version, resize, print.
    rig.channel.post("ckPrint");
    // Three loads ended: what waits for the end of loads hears of each, though they wait as
    // one message.
    rig.channel.post("ckReady");
    rig.channel.post("ckReady");
    rig.channel.post("ckReady");
    // Five entries: data, version, resize, print, and one ready for the three ckReady posts.
    EXPECT_EQ(rig.channel.pendingCount(), 5u);
    rig.channel.handlePending();
    EXPECT_EQ(order, (std::vector<std::string>{"data 99999", "version 4", "resize", "print"}));
    // The merged ready logs "Source?" once, yet ckLoaded fires once for each of the three posts.
    EXPECT_EQ(log.count("Source?"), 1);
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(rig.channel.pendingCount(), 0u);
    // The next message needs a turn of its own again; noise alone needs none.
    EXPECT_FALSE(rig.channel.post("noise"));
    EXPECT_TRUE(rig.channel.post("ckResiz"));
}

// The outer handlePending has already taken print off the queue before calling its handler. So the
// nested call runs only the new data, and print is not handled twice.
TEST(MessageChannel, aHandlerThatRunsANestedLoopSeesLaterMessagesHandledAfterItsOwn) {
    ChannelRig rig;
    std::vector<std::string> order;
    rig.events.ckPrint = [&] {
        // A print dialog's nested loop delivers the page's next messages meanwhile.
        rig.channel.post("ckData=during");
        rig.channel.handlePending();
        order.push_back("print");
    };
    rig.events.ckDataChanged = [&](const std::string& h) { order.push_back(h); };
    rig.channel.post("ckData=before");
    rig.channel.post("ckPrint");
    rig.channel.handlePending();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "during", "print"}));
}

// A document longer than one script's share goes in pieces, one per turn, each cut between
// characters; what is asked meanwhile waits behind it, in order.
TEST(MessageChannel, aLargeDocumentGoesInPiecesOnePerTurnAndLaterCommandsWaitBehindIt) {
    // With 8-byte pieces, the 45-byte document becomes several piece scripts, and only the first
    // runs at once.
    ChannelLimits limits;
    limits.scriptPieceBytes = 8;
    ChannelRig rig(limits);
    // Two-, three- and four-byte characters across the 8-byte marks.
    const std::string document = "abcdefg\u00e9hijklm\u20acnopqrs\U0001F600tuvwxyz0123456789";
    // The first piece runs now; the rest, and each command below, wait in the outgoing queue.
    rig.channel.loadHTML(document, false);
    ASSERT_EQ(rig.engine.scripts.size(), 1u);
    rig.channel.insertText("later");
    rig.channel.loadHTML("<i>s</i>", false);
    // requestDocument returns the number the page's answer must carry; here it is queued as
    // htmledReport behind the loads.
    const uint64_t request = rig.channel.requestDocument();
    // The Edit menu's cut too: the engine's own command waits like a script.
    rig.channel.edit(PageCommands::Edit::Cut);
    EXPECT_EQ(rig.engine.scripts.size(), 1u);
    EXPECT_EQ(rig.channel.outgoingCount(), 7u);

    // runTurns drains the queue, one turn at a time, and returns how many turns it took.
    const int turns = rig.engine.runTurns();
    std::string joined;
    size_t pieces = 0;
    // Pieces are read in order until a script lacks the htmledPiece head with the next index.
    for (; pieces < rig.engine.scripts.size(); ++pieces) {
        const std::string& script = rig.engine.scripts[pieces];
        const std::string head = "htmledPiece(1," + std::to_string(pieces) + ",'";
        if (script.rfind(head, 0) != 0)
            break;
        const size_t end = script.find("');", head.size());
        ASSERT_NE(end, std::string::npos) << script;
        const std::string piece = script.substr(head.size(), end - head.size());
        ASSERT_FALSE(piece.empty());
        EXPECT_LE(piece.size(), 8u);
        // A UTF-8 continuation byte has the form 10xxxxxx, so a piece starting with one would mean
        // a character was split.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << "cut inside a character";
        joined += piece;
        // The last piece's script also tells the page to load the pieces, passing their count
        // including itself; it ends the pieces.
        if (script.find("htmledLoadPieces(") != std::string::npos) {
            EXPECT_EQ(script.substr(end + 3),
                      "htmledLoadPieces(1," + std::to_string(pieces + 1) + ");");
            ++pieces;
            break;
        }
    }
    EXPECT_EQ(joined, document);
    // The first piece went without a turn and each later one took one, so the waiting commands add
    // no turn of their own.
    EXPECT_EQ(turns, static_cast<int>(pieces) - 1);
    const std::vector<std::string> after(rig.engine.scripts.begin() + static_cast<long>(pieces),
                                         rig.engine.scripts.end());
    const std::string snapshot(EditorEditing::snapshotScript);
    // The queued commands follow the last piece in the order they were asked, each text escaped as
    // a literal, with the cut bracketed by snapshots.
    EXPECT_EQ(after, (std::vector<std::string>{"myCKE.insertText('later');",
                                               "htmledSetData('<i>s<\\/i>');",
                                               "htmledReport(" + std::to_string(request) + ");",
                                               snapshot, "editing:Cut", snapshot}));
    EXPECT_EQ(rig.channel.outgoingCount(), 0u);

    // With nothing on its way, a command goes at once again.
    rig.channel.scrollTop();
    EXPECT_EQ(rig.engine.scripts.back(), "myCKEscrollTop();");
    // turns stays empty: the scroll went straight to the engine and nothing was scheduled for
    // later.
    EXPECT_TRUE(rig.engine.turns.empty());
}

// What the Edit menu does to the editor: the engine's own commands, with CKEditor's history
// taking a change the engine makes on its own as one step; undo is CKEditor's.
TEST(MessageChannel, theEditMenusCommandsGoThroughTheChannel) {
    using Edit = PageCommands::Edit;
    // Cut and Delete are each wrapped in snapshot scripts, and undo runs only the undo script.
    // Copy, paste and select all go as bare engine commands.
    const std::string snapshot(EditorEditing::snapshotScript);
    const struct {
        Edit command;
        std::vector<std::string> sent;
    } cases[] = {
        {Edit::Undo, {std::string(EditorEditing::undoScript)}},
        {Edit::Cut, {snapshot, "editing:Cut", snapshot}},
        {Edit::Delete, {snapshot, "editing:Delete", snapshot}},
        {Edit::Copy, {"editing:Copy"}},
        {Edit::Paste, {"editing:Paste"}},
        {Edit::SelectAll, {"editing:SelectAll"}},
    };
    for (const auto& c : cases) {
        ChannelRig rig;
        rig.channel.edit(c.command);
        EXPECT_EQ(rig.engine.scripts, c.sent);
    }
    ChannelRig rig;
    bool answered = false;
    // askCanUndo sends the expression as an "ask:" request. The recording engine answers at once,
    // so the callback has already run by the next line.
    rig.channel.askCanUndo([&](bool) { answered = true; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(rig.engine.scripts,
              (std::vector<std::string>{"ask:" + std::string(EditorEditing::canUndoExpression)}));
}

// Asking to scroll arms one scrollBottom for the next ckReady. The second ready finds it spent and
// adds no script, though both readies log "Source?".
TEST(MessageChannel, loadHTMLScrollsToTheEndOnTheNextReadyOnlyWhenAsked) {
    DebugLog::Capture log;
    ChannelRig rig;
    rig.channel.loadHTML("<p>doc</p>", true);
    ASSERT_EQ(rig.engine.scripts, (std::vector<std::string>{"htmledSetData('<p>doc<\\/p>');"}));
    rig.channel.handleChanges("ckReady");
    rig.channel.handleChanges("ckReady");
    EXPECT_EQ(rig.engine.scripts.size(), 2u);
    EXPECT_EQ(rig.engine.scripts.back(), "myCKEscrollBottom();");
    EXPECT_EQ(log.count("Source?"), 2);

    // An empty document runs nothing and keeps the wish to scroll.
    rig.channel.loadHTML("<p>x</p>", true);
    // The empty load with false runs no htmledSetData and does not clear the earlier wish to
    // scroll, so the ready that follows still scrolls.
    rig.channel.loadHTML("", false);
    EXPECT_EQ(rig.engine.scripts.size(), 3u);
    rig.channel.handleChanges("ckReady");
    EXPECT_EQ(rig.engine.scripts.back(), "myCKEscrollBottom();");
}

// Text goes in single quotes with the characters that would end or break a JavaScript string
// escaped: quote, backslash, CR, LF, double quote and U+2028. "</" becomes "<\/", so no end tag
// appears in the script. An empty insert runs nothing.
TEST(MessageChannel, commandsRunOneScriptEachWithTheirTextAsAnEscapedLiteral) {
    const struct {
        std::function<void(MessageChannel&)> command;
        std::vector<std::string> scripts;
    } cases[] = {
        {[](MessageChannel& c) { c.insertHTML("<p>one\r\ntwo</p>"); },
         {"myCKE.insertHtml('<p>one\\r\\ntwo<\\/p>');"}},
        {[](MessageChannel& c) { c.insertText("it's C:\\ \u2028"); },
         {"myCKE.insertText('it\\'s C:\\\\ \\u2028');"}},
        {[](MessageChannel& c) { c.loadHTML("<pre>a\nb</pre>", false); },
         {"htmledSetData('<pre>a\\nb<\\/pre>');"}},
        {[](MessageChannel& c) { c.insertHTML(""); }, {}},
        {[](MessageChannel& c) { c.insertText(""); }, {}},
        {[](MessageChannel& c) { c.scrollTop(); }, {"myCKEscrollTop();"}},
        {[](MessageChannel& c) { c.scrollBottom(); }, {"myCKEscrollBottom();"}},
        {[](MessageChannel& c) { c.source(); }, {""}},
        {[](MessageChannel& c) { c.askPlace(); }, {"htmledSendPlace();"}},
        {[](MessageChannel& c) { c.restorePlace("{\"x\":0,\"m\":'</script>'}"); },
         {"htmledRestorePlace('{\\\"x\\\":0,\\\"m\\\":\\'<\\/script>\\'}');"}},
    };
    for (const auto& c : cases) {
        ChannelRig rig;
        c.command(rig.channel);
        EXPECT_EQ(rig.engine.scripts, c.scripts);
    }
}

// Answers to document requests, recorded as "n:document" or "n:refused".
struct AnswerRig : ChannelRig {
    // ckDocument gets a null document for a refused answer, recorded as "refused".
    explicit AnswerRig(ChannelLimits limits = {}) : ChannelRig(limits) {
        events.ckDocument = [this](uint64_t n, const std::string* d) {
            answers.push_back(std::to_string(n) + ":" + (d ? *d : "refused"));
        };
    }
    std::vector<std::string> answers;
};

// An answer is "ckDocu=" followed by a decimal request number, a colon and the document; the first
// colon ends the number. The number must be non-zero, unsigned, at most twenty digits, fit in 64
// bits and still be pending. 18446744073709551617 is 2^64 + 1.
TEST(MessageChannel, anAnswerIsTakenOnlyForAPendingRequestNumber) {
    const struct {
        const char* name;
        std::string message;
        std::vector<std::string> answers;
    } cases[] = {
        {"the pending number", "ckDocu=1:<p>now</p>", {"1:<p>now</p>"}},
        {"an empty document", "ckDocu=1:", {"1:"}},
        {"a colon inside the document", "ckDocu=1:a:b", {"1:a:b"}},
        {"leading zeros read as the number", "ckDocu=0001:x", {"1:x"}},
        {"a number never asked", "ckDocu=2:<p>forged</p>", {}},
        {"number zero", "ckDocu=0:x", {}},
        {"no number", "ckDocu=:x", {}},
        {"no colon", "ckDocu=1", {}},
        {"a sign", "ckDocu=+1:x", {}},
        {"a number beyond 64 bits", "ckDocu=18446744073709551617:x", {}},
        {"more than twenty digits", "ckDocu=000000000000000000001:x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerRig rig;
        EXPECT_EQ(rig.channel.requestDocument(), 1u);
        EXPECT_EQ(rig.engine.scripts, (std::vector<std::string>{"htmledReport(1);"}));
        rig.channel.handleChanges(c.message);
        EXPECT_EQ(rig.answers, c.answers);
        // A taken answer clears its request; every refused form leaves the request pending.
        EXPECT_EQ(rig.channel.pendingRequests(), c.answers.empty() ? 1u : 0u);
        // Only a taken answer is the document.
        EXPECT_EQ(rig.channel.rawHTML(), c.answers.empty() ? "" : c.answers[0].substr(2));
    }
}

// The page counts a document it answered with as sent, and does not report it again: an
// answer that comes after the host stopped waiting is still the page's latest document.
TEST(MessageChannel, anAnswerIsTakenOnceAndAForgottenRequestsAnswerIsAReport) {
    AnswerRig rig;
    std::vector<std::string> changes;
    rig.events.ckDataChanged = [&](const std::string& h) { changes.push_back(h); };
    const uint64_t first = rig.channel.requestDocument();
    const uint64_t second = rig.channel.requestDocument();
    EXPECT_NE(first, second);
    rig.channel.handleChanges("ckDocu=" + std::to_string(first) + ":a");
    // first is no longer pending, so this replay is neither an answer nor a report and changes
    // nothing.
    rig.channel.handleChanges("ckDocu=" + std::to_string(first) + ":replayed");
    rig.channel.forgetRequest(second);
    EXPECT_EQ(rig.channel.pendingRequests(), 0u);
    // second was forgotten, so its first answer counts as a report: it updates rawHTML and raises
    // a change. The replay after it is dropped.
    rig.channel.handleChanges("ckDocu=" + std::to_string(second) + ":late");
    rig.channel.handleChanges("ckDocu=" + std::to_string(second) + ":replayed late");
    EXPECT_EQ(rig.answers, (std::vector<std::string>{std::to_string(first) + ":a"}));
    EXPECT_EQ(rig.channel.rawHTML(), "late");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "late"}));

    // Requests pushed out by newer ones count as forgotten too.
    AnswerRig crowded;
    const uint64_t oldest = crowded.channel.requestDocument();
    // Sixty-four newer requests push the oldest out, and its answer then counts as a report, as a
    // forgotten request's does.
    for (int i = 0; i < 64; ++i)
        crowded.channel.requestDocument();
    crowded.channel.handleChanges("ckDocu=" + std::to_string(oldest) + ":crowded out");
    EXPECT_TRUE(crowded.answers.empty());
    EXPECT_EQ(crowded.channel.rawHTML(), "crowded out");
}

// An answer equal to the current document raises no change, while one that differs does. A later
// ckData equal to that answer raises none.
TEST(MessageChannel, anAnswerUpdatesTheDocumentAndRaisesAChangeOnlyWhenItDiffers) {
    AnswerRig rig;
    rig.channel.handleChanges("ckData=old");
    rig.channel.requestDocument();
    rig.channel.handleChanges("ckDocu=1:old");
    EXPECT_EQ(rig.events.changes, (std::vector<std::string>{"old"}));
    rig.channel.requestDocument();
    rig.channel.handleChanges("ckDocu=2:new");
    EXPECT_EQ(rig.events.changes, (std::vector<std::string>{"old", "new"}));
    // The page's own report of the same state follows the answer: no second change.
    rig.channel.handleChanges("ckData=new");
    rig.channel.handleChanges("ckData=newer");
    EXPECT_EQ(rig.events.changes, (std::vector<std::string>{"old", "new", "newer"}));
    EXPECT_EQ(rig.answers, (std::vector<std::string>{"1:old", "2:new"}));
}

TEST(MessageChannel, aLoadsOwnReportIsRaisedEvenWhenAnAnswerHeldTheSameDocument) {
    // Open asks for the document, then loads one with the same text: the load's report is
    // what tells the owner the new document is in, unedited.
    AnswerRig rig;
    rig.channel.handleChanges("ckData=same");
    rig.channel.requestDocument();
    rig.channel.handleChanges("ckDocu=1:same");
    // loadHTML makes the next ckData raise a change even though its text equals the last document.
    rig.channel.loadHTML("same", false);
    rig.channel.handleChanges("ckData=same");
    EXPECT_EQ(rig.events.changes, (std::vector<std::string>{"same", "same"}));
}

// Two queued answers share one pending entry holding the newest. Handling it answers every pending
// request with that document, so 1 and 2 both get "second".
TEST(MessageChannel, aNewerAnswerWaitingInTheQueueAnswersTheOlderRequestsToo) {
    AnswerRig rig;
    rig.channel.requestDocument();
    rig.channel.requestDocument();
    rig.channel.post("ckDocu=1:first");
    rig.channel.post("ckDocu=2:second");
    EXPECT_EQ(rig.channel.pendingCount(), 1u);
    rig.channel.handlePending();
    EXPECT_EQ(rig.answers, (std::vector<std::string>{"1:second", "2:second"}));
}

// The oversized answer reaches ckDocument as null and logs one error, but rawHTML keeps "kept". An
// answer of exactly 8 bytes to the next request is taken.
TEST(MessageChannel, anAnswerBeyondTheLimitIsRefusedAndTheLastDocumentStays) {
    ChannelLimits limits;
    limits.maxDocumentBytes = 8;
    AnswerRig rig(limits);
    rig.channel.handleChanges("ckData=kept");
    rig.channel.requestDocument();
    rig.channel.handleChanges("ckDocu=1:123456789");
    EXPECT_EQ(rig.answers, (std::vector<std::string>{"1:refused"}));
    EXPECT_EQ(rig.events.errors.size(), 1u);
    EXPECT_EQ(rig.channel.rawHTML(), "kept");
    rig.channel.requestDocument();
    rig.channel.handleChanges("ckDocu=2:12345678");
    EXPECT_EQ(rig.answers.back(), "2:12345678");
}

TEST(MessageChannel, theReadyReportRaisesLoaded) {
    ChannelRig rig;
    int loaded = 0;
    rig.events.ckLoaded = [&] { ++loaded; };
    rig.channel.handleChanges("ckReady");
    EXPECT_EQ(loaded, 1);
}

// ---- The image chooser ------------------------------------------------------------------

TEST(MessageChannel, onlyThePagesOwnFileBrowserCallbackGetsTheChooserAndItsAnswer) {
    // The first ckBrows= names the page's callback number and opens nothing; each later message
    // with that same number asks the chooser and calls back with the chosen URL. The number must
    // be one to nine plain digits, with no sign, leading zero or tail. A different number neither
    // asks nor renames, and an empty one names nothing.
    const std::string answer = "CKEDITOR.tools.callFunction(7, 'file:///tmp/a%20b.png');";
    const struct {
        const char* name;
        std::vector<std::string> messages;
        int asked;
        std::vector<std::string> scripts;
    } cases[] = {
        {"named, then asked", {"ckBrows=7", "ckBrows=7"}, 1, {answer}},
        {"asked twice", {"ckBrows=7", "ckBrows=7", "ckBrows=7"}, 2, {answer, answer}},
        {"naming alone shows nothing", {"ckBrows=7"}, 0, {}},
        {"another number", {"ckBrows=7", "ckBrows=8"}, 0, {}},
        {"named again", {"ckBrows=7", "ckBrows=8", "ckBrows=8"}, 0, {}},
        {"leading zero", {"ckBrows=7", "ckBrows=07"}, 0, {}},
        {"script after the number", {"ckBrows=7", "ckBrows=7);alert(1"}, 0, {}},
        {"a sign", {"ckBrows=7", "ckBrows=+7"}, 0, {}},
        {"no number", {"ckBrows=", "ckBrows=7", "ckBrows="}, 0, {}},
        {"no equals sign", {"ckBrows=7", "ckBrows7"}, 0, {}},
        {"ten digits", {"ckBrows=1234567890", "ckBrows=1234567890"}, 0, {}},
        {"nine digits",
         {"ckBrows=123456789", "ckBrows=123456789"},
         1,
         {"CKEDITOR.tools.callFunction(123456789, 'file:///tmp/a%20b.png');"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelRig rig;
        int asked = 0;
        rig.events.ckChooseImage = [&]() -> std::optional<std::string> {
            ++asked;
            return "file:///tmp/a%20b.png";
        };
        for (const auto& m : c.messages)
            rig.channel.handleChanges(m);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(rig.engine.scripts, c.scripts);
    }
}

// The naming message is handled before userActed is cleared. While it is false, a matching ckBrows
// asks nothing and runs no script; once it is set, the next one opens the chooser.
TEST(MessageChannel, theChooserOpensOnlyRightAfterTheUserPressedSomethingInTheView) {
    ChannelRig rig;
    int asked = 0;
    rig.events.ckChooseImage = [&]() -> std::optional<std::string> {
        ++asked;
        return "file:///tmp/a.png";
    };
    rig.channel.handleChanges("ckBrows=7");
    rig.engine.userActed = false;
    rig.channel.handleChanges("ckBrows=7");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(rig.engine.scripts.empty());
    rig.engine.userActed = true;
    rig.channel.handleChanges("ckBrows=7");
    EXPECT_EQ(asked, 1);
}

// A cancelled choice (nullopt) sends no callFunction. A chosen URL is escaped like any literal:
// quote, backslash and "</".
TEST(MessageChannel, theChoosersAnswerGoesBackAsAnEscapedLiteralAndCancelSendsNothing) {
    const struct {
        std::optional<std::string> chosen;
        std::vector<std::string> scripts;
    } cases[] = {
        {std::nullopt, {}},
        {"file:///x/it's</script>\\.png",
         {"CKEDITOR.tools.callFunction(3, 'file:///x/it\\'s<\\/script>\\\\.png');"}},
    };
    for (const auto& c : cases) {
        ChannelRig rig;
        rig.events.ckChooseImage = [&] { return c.chosen; };
        rig.channel.handleChanges("ckBrows=3");
        rig.channel.handleChanges("ckBrows=3");
        EXPECT_EQ(rig.engine.scripts, c.scripts);
    }
}

// forgetPage drops the named number, so the next ckBrows names afresh: 2 becomes the callback, 1
// is ignored, and only the second 2 opens the chooser.
TEST(MessageChannel, aNewPageNamesItsCallbackAfresh) {
    ChannelRig rig;
    int asked = 0;
    rig.events.ckChooseImage = [&]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    rig.channel.handleChanges("ckBrows=1");
    rig.channel.forgetPage();
    rig.channel.handleChanges("ckBrows=2");
    rig.channel.handleChanges("ckBrows=1");
    EXPECT_EQ(asked, 0);
    rig.channel.handleChanges("ckBrows=2");
    EXPECT_EQ(asked, 1);
}

// While the chooser is open, a nested ckBrows is dropped, so asked stays 1 and one answer is sent.
// On the second opening the page is forgotten and named again mid-choice. The answer meant for the
// replaced page is then not sent, leaving one script.
TEST(MessageChannel, aBrowseWhileTheChooserIsOpenIsDroppedAndAnAnswerForAReplacedPageToo) {
    ChannelRig rig;
    int asked = 0;
    rig.events.ckChooseImage = [&]() -> std::optional<std::string> {
        ++asked;
        // The chooser's nested loop delivers the page's next messages meanwhile.
        rig.channel.handleChanges("ckBrows=4");
        if (asked == 2) {
            rig.channel.forgetPage();
            rig.channel.handleChanges("ckBrows=4");
        }
        return "file:///a.png";
    };
    rig.channel.handleChanges("ckBrows=4");
    rig.channel.handleChanges("ckBrows=4");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rig.engine.scripts.size(), 1u);
    rig.channel.handleChanges("ckBrows=4");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rig.engine.scripts.size(), 1u);
}

} // namespace

// The page's word on where the user is goes to the owner as it came, within its own limit.
TEST(MessageChannel, aPlaceIsRaisedAsItCameAndAnOversizedOneDropped) {
    ChannelRig rig;
    std::vector<std::string> places;
    rig.events.ckPlace = [&](const std::string& place) { places.push_back(place); };
    rig.channel.handleChanges("ckPlace{\"x\":1}");
    rig.channel.handleChanges("ckPlace" + std::string(ChannelLimits{}.maxPlaceBytes + 1, 'a'));
    rig.channel.handleChanges("ckPlace" + std::string(ChannelLimits{}.maxPlaceBytes, 'b'));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], "{\"x\":1}");
    EXPECT_EQ(places[1], std::string(ChannelLimits{}.maxPlaceBytes, 'b'));
}
