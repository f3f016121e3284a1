// The editor container with the real web engine and the real CKEditor, under Xvfb. One frame
// and one container serve the whole suite, since each CKEditor start costs a second or two.

#include "DebugLog.h"
#include "EventWait.h"
#include "PageProbe.h"
#include "Pellam.h"
#include "Pellamvw.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Seen {
    std::vector<std::string> readies;
    std::vector<std::string> changes;
    std::vector<std::string> errors;
    int resized = 0;
    int opens = 0;
    int prints = 0;
    // Whether every handler already saw the new value in the container.
    bool handlersSawNewValues = true;
};

class PellamGui : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "editor test", wxDefaultPosition, wxSize(900, 700));
        editor = new Pellam(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        seen = new Seen;
        editor->ckReady = [](const std::string& v) {
            seen->readies.push_back(v);
            seen->handlersSawNewValues &= editor->ckVersion() == v;
        };
        editor->ckDataChanged = [](const std::string& h) {
            seen->changes.push_back(h);
            seen->handlersSawNewValues &= editor->rawHTML() == h;
        };
        editor->ckError = [](const std::string& m) { seen->errors.push_back(m); };
        editor->ckResized = [] { ++seen->resized; };
        editor->Open = [] {
            ++seen->opens;
            // What the main window does when it opens.
            editor->ckIsReadOnly = false;
            editor->ckAllowSource = true;
            editor->ckSkin = "moono-lisa";
            editor->reloadEditor("");
        };
        frame->Show();
        ASSERT_TRUE(waitUntil([] { return !seen->readies.empty(); }, 30s));
    }

    static void TearDownTestSuite() {
        Pellam::setPrintHandlerForTesting({});
        frame->Destroy();
        drainEvents();
        delete seen;
    }

    static std::optional<std::string> inEditor(const std::string& expression) {
        return evalInPage(editor->Pellamvw1->webView(), expression);
    }

    /// Loads `html` and waits until CKEditor has reported a document back.
    static bool loadAndWait(const std::string& html, bool scroll = false) {
        const size_t before = seen->changes.size();
        editor->loadData(html, scroll);
        return waitUntil([&] { return seen->changes.size() > before; });
    }

    static wxFrame* frame;
    static Pellam* editor;
    static Seen* seen;
};

wxFrame* PellamGui::frame = nullptr;
Pellam* PellamGui::editor = nullptr;
Seen* PellamGui::seen = nullptr;

TEST_F(PellamGui, opensOnceAndReportsReadyWithCKEditorsVersion) {
    EXPECT_EQ(seen->opens, 1);
    // CKEditor names its build after the number: "4.22.1 (Standard)".
    EXPECT_EQ(seen->readies.front().rfind("4.22.1", 0), 0u) << seen->readies.front();
    EXPECT_EQ(editor->ckVersion(), seen->readies.front());
    editor->ckVersion("9.9.9");
    EXPECT_EQ(editor->ckVersion(), seen->readies.front());
    EXPECT_TRUE(seen->errors.empty()) << seen->errors.front();
    EXPECT_TRUE(waitUntil([] { return seen->resized > 0; }));
}

TEST_F(PellamGui, pageFileLivesInAnOwnerOnlyFolderInsideTheTemporaryFolder) {
    const fs::path page = editor->Pellamvw1->pageFile();
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(page.filename().string().rfind("pellam", 0), 0u);
    EXPECT_EQ(page.parent_path().parent_path(), fs::temp_directory_path());
    struct stat info {};
    ASSERT_EQ(stat(page.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PellamGui, documentsRoundTripThroughTheEditorIntoRawHTML) {
    // What comes back is the document in CKEditor's own normal form: its entities, and a line
    // break after <pre> that HTML drops again.
    struct Case {
        const char* name;
        std::string body;
        std::string normalised;
    };
    const Case cases[] = {
        {"apostrophes", "<p>It's Anna's 'quoted' text</p>",
         "<p>It&#39;s Anna&#39;s &#39;quoted&#39; text</p>\n"},
        {"backslashes", "<p>C:\\temp\\new \\\\ end\\</p>", "<p>C:\\temp\\new \\\\ end\\</p>\n"},
        {"pre block", "<pre>line one\n    indented two\n\nfour</pre>",
         "<pre>\nline one\n    indented two\n\nfour</pre>\n"},
        {"non-ASCII", "<p>Grüße — 日本語 ✓ 😀</p>", "<p>Gr&uuml;&szlig;e &mdash; 日本語 ✓ 😀</p>\n"},
        {"script end tag", "<p>a &lt;/script&gt; b</p><!-- </script> -->",
         "<p>a &lt;/script&gt; b</p>\n<!-- </script> -->"},
        {"text area end tag", "<p>x &lt;/textarea&gt; y</p>", "<p>x &lt;/textarea&gt; y</p>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc =
            "<html><head><title></title></head><body>" + c.body + "</body></html>";
        ASSERT_TRUE(loadAndWait(doc));
        EXPECT_EQ(editor->rawHTML(), seen->changes.back());
        EXPECT_TRUE(seen->handlersSawNewValues);
        EXPECT_EQ(editor->rawHTML(), "<html>\n<head>\n\t<title></title>\n</head>\n<body>\n" +
                                         c.normalised + "</body>\n</html>\n");
    }
}
} // namespace

namespace {

/// Polls the page until `expression` reads `expected`; the last value read otherwise.
std::string pollPage(wxWebView* view, const std::string& expression,
                     const std::function<bool(const std::string&)>& done) {
    std::string last;
    waitUntil([&] {
        last = evalInPage(view, expression).value_or("<no result>");
        return done(last);
    });
    return last;
}

TEST_F(PellamGui, reloadEditorWithANewSkinWritesANewPageAndReportsReadyAgain) {
    const fs::path before = editor->Pellamvw1->pageFile();
    const size_t readies = seen->readies.size();
    const std::string reported = editor->rawHTML();
    editor->ckSkin = "Moono-Dark";
    // The start mode was fixed when the container opened.
    editor->ckStartupMode = std::getenv("M0") ? 0 : 1;
    const std::string doc = "<html><head><title></title></head><body><p>%path% %js% %HTML% "
                            "&amp;</p><!-- </textarea> --></body></html>";
    editor->reloadEditor(doc);
    EXPECT_EQ(editor->rawHTML(), reported);
    ASSERT_TRUE(waitUntil([&] { return seen->readies.size() > readies; }));

    const fs::path after = editor->Pellamvw1->pageFile();
    EXPECT_NE(after, before);
    EXPECT_FALSE(fs::exists(before));
    EXPECT_TRUE(fs::exists(after));
    EXPECT_EQ(inEditor("myCKE.config.skin"), "moono-dark");
    EXPECT_EQ(inEditor("myCKE.config.startupMode"), "wysiwyg");
    // The text area held exactly the document, framed by the template's line and indentation.
    EXPECT_EQ(inEditor("document.getElementById('gEditor').value"), "\t\t" + doc + "\n");
    EXPECT_EQ(inEditor("myCKE.getData()"),
              "<html>\n<head>\n\t<title></title>\n</head>\n<body>\n<p>%path% %js% %HTML% "
              "&amp;</p>\n<!-- </textarea> --></body>\n</html>\n");
    EXPECT_TRUE(seen->errors.empty()) << seen->errors.front();
}

TEST_F(PellamGui, reloadEditorWithAnEmptyTextKeepsTheLastReportedDocument) {
    ASSERT_TRUE(loadAndWait("<p>kept</p>"));
    const size_t readies = seen->readies.size();
    editor->reloadEditor("");
    ASSERT_TRUE(waitUntil([&] { return seen->readies.size() > readies; }));
    EXPECT_EQ(inEditor("myCKE.getData()"), editor->rawHTML());
}

TEST_F(PellamGui, theEditorFillsTheContainer) {
    frame->SetSize(wxSize(1000, 760));
    frame->Layout();
    ASSERT_TRUE(waitUntil([] { return editor->Pellamvw1->GetSize() == editor->GetClientSize(); }));
    // CKEditor is fitted to the new size and says so.
    const int resized = seen->resized;
    EXPECT_TRUE(waitUntil([&] { return seen->resized > resized; }));
}

TEST_F(PellamGui, insertHTMLAndInsertTextReachTheDocument) {
    ASSERT_TRUE(loadAndWait("<p>start</p>"));
    size_t changes = seen->changes.size();
    // The line break arrives as one; HTML then reads it as a space.
    editor->insertHTML("<p>it's <b>bold</b>\nnext \\ line</p>");
    ASSERT_TRUE(waitUntil([&] {
        return seen->changes.size() > changes &&
               editor->rawHTML().find("it&#39;s <b>bold</b> next \\ line") != std::string::npos;
    })) << editor->rawHTML();

    changes = seen->changes.size();
    editor->insertText("plain 'text' </script> \\ end");
    ASSERT_TRUE(waitUntil([&] {
        return seen->changes.size() > changes &&
               editor->rawHTML().find("plain &#39;text&#39; &lt;/script&gt; \\ end") !=
                   std::string::npos;
    })) << editor->rawHTML();
}

TEST_F(PellamGui, scrollCommandsMoveTheEditingAreaAndLoadDataCanScrollWhenReady) {
    std::string doc = "<p>top</p>";
    for (int i = 0; i < 300; ++i)
        doc += "<p>paragraph " + std::to_string(i) + "</p>";
    DebugLog::Capture log;
    ASSERT_TRUE(loadAndWait(doc, true));
    wxWebView* view = editor->Pellamvw1->webView();
    const std::string scrollY = "myCKE.window.$.scrollY";
    auto scrolled = [](const std::string& y) { return std::atof(y.c_str()) > 100; };
    auto atTop = [](const std::string& y) { return y == "0"; };
    EXPECT_TRUE(scrolled(pollPage(view, scrollY, scrolled)));
    EXPECT_EQ(log.count("Source?"), 1);

    editor->scrollTop();
    EXPECT_TRUE(atTop(pollPage(view, scrollY, atTop)));
    editor->scrollBottom();
    EXPECT_TRUE(scrolled(pollPage(view, scrollY, scrolled)));
}

TEST_F(PellamGui, onlyThePagesTopFrameHasTheBridgeAndItAnswersWithAnEmptyText) {
    EXPECT_EQ(inEditor("typeof executeInHostix"), "function");
    EXPECT_EQ(inEditor("typeof myCKE.window.$.executeInHostix"), "undefined");
    EXPECT_EQ(inEditor("executeInHostix('noise', '')"), "");
}

TEST_F(PellamGui, whatThePagePostsThroughTheBridgeReachesTheHostAsTheViewsEvents) {
    const int resized = seen->resized;
    const size_t changes = seen->changes.size();
    EXPECT_EQ(inEditor("executeInHostix('ckResiz', ''), executeInHostix('ckData=<p>posted</p>', "
                       "''), executeInHostix('ckUnknown', '')"),
              "");
    ASSERT_TRUE(waitUntil([&] { return seen->changes.size() > changes; }));
    EXPECT_EQ(seen->changes.back(), "<p>posted</p>");
    EXPECT_EQ(editor->rawHTML(), "<p>posted</p>");
    EXPECT_GT(seen->resized, resized);
}

TEST_F(PellamGui, theViewDoesNotNavigateAwayFromItsEditorPage) {
    wxWebView* view = editor->Pellamvw1->webView();
    const wxString page = view->GetCurrentURL();
    bool asked = false;
    auto watch = [&](wxWebViewEvent& event) {
        asked = asked || event.GetURL().Contains("editor-test-elsewhere");
        event.Skip();
    };
    view->Bind(wxEVT_WEBVIEW_NAVIGATING, watch);
    inEditor("(window.location.href = 'file:///tmp/editor-test-elsewhere.html', 1)");
    ASSERT_TRUE(waitUntil([&] { return asked; }));
    drainEvents();
    view->Unbind(wxEVT_WEBVIEW_NAVIGATING, watch);
    // An allowed navigation would have started by now and changed the view's address.
    EXPECT_EQ(view->GetCurrentURL(), page);
    EXPECT_FALSE(view->IsBusy());
    EXPECT_EQ(inEditor("typeof myCKE.getData"), "function");
}

TEST_F(PellamGui, aPrintRequestFromThePagePrintsTheCurrentDocumentThroughThePrintView) {
    // What is printed is what the editor shows when the request comes.
    ASSERT_TRUE(loadAndWait("<html><body><p>print me</p></body></html>"));
    int prints = 0;
    Pellam::setPrintHandlerForTesting([&](wxWebView& view) {
        EXPECT_EQ(&view, editor->htmlPrint);
        ++prints;
    });
    inEditor("execHostix('ckPrint', '')");
    ASSERT_TRUE(waitUntil([&] { return prints > 0; }));
    EXPECT_EQ(inEditor("1"), "1"); // one more round trip: no second print follows
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(evalInPage(editor->htmlPrint, "document.body.innerHTML.trim()"), "<p>print me</p>");

    // The print view, made by this first request, lies along the container's top edge and
    // follows its width.
    EXPECT_EQ(editor->htmlPrint->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(editor->htmlPrint->GetSize(), wxSize(editor->GetClientSize().GetWidth(), 1));
    EXPECT_TRUE(editor->htmlPrint->IsShown());
    frame->SetSize(frame->GetSize() + wxSize(60, 0));
    frame->Layout();
    EXPECT_TRUE(waitUntil([] {
        return editor->htmlPrint->GetSize() == wxSize(editor->GetClientSize().GetWidth(), 1);
    }));

    // A second request prints again, through the same view.
    // An edit the page has not reported is printed too.
    wxWebView* const printView = editor->htmlPrint;
    editor->insertText("and again");
    inEditor("execHostix('ckPrint', '')");
    ASSERT_TRUE(waitUntil([&] { return prints > 1; }));
    EXPECT_EQ(editor->htmlPrint, printView);
    EXPECT_NE(
        evalInPage(editor->htmlPrint, "document.body.innerHTML").value_or("").find("and again"),
        std::string::npos);
    Pellam::setPrintHandlerForTesting({});
}

// The printout shows what a browser shows: an image by absolute file address is in it, one by
// a relative path is not, as the document has no folder.
TEST_F(PellamGui, thePrintViewLoadsImagesByFileAddressButNotByRelativePath) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const fs::path dir = fs::temp_directory_path() / ("print-image-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    wxImage picture(20, 10);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8((dir / "p.png").string()), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(loadAndWait("<html><body><p><img id=\"abs\" src=\"file://" +
                            (dir / "p.png").string() +
                            "\"><img id=\"rel\" src=\"../../../../../../.." +
                            (dir / "p.png").string() + "\"></p></body></html>"));
    bool printed = false;
    Pellam::setPrintHandlerForTesting([&](wxWebView&) { printed = true; });
    inEditor("execHostix('ckPrint', '')");
    ASSERT_TRUE(waitUntil([&] { return printed; }));
    EXPECT_EQ(evalInPage(editor->htmlPrint, "document.getElementById('abs').naturalWidth"), "20");
    EXPECT_EQ(evalInPage(editor->htmlPrint, "document.getElementById('rel').naturalWidth"), "0");
    Pellam::setPrintHandlerForTesting({});
    fs::remove_all(dir);
}

TEST_F(PellamGui, aDocumentBeyondTheLimitFromThePageIsRefusedWithAMessage) {
    ASSERT_TRUE(loadAndWait("<p>kept</p>"));
    const std::string kept = editor->rawHTML();
    const size_t errors = seen->errors.size();
    inEditor("executeInHostix('ckData=' + 'x'.repeat(64 * 1024 * 1024 + 1), '').length");
    ASSERT_TRUE(waitUntil([&] { return seen->errors.size() > errors; }));
    EXPECT_EQ(seen->errors.back(),
              "A document of more than 64 MiB from the editor was not taken; the last document "
              "is kept");
    EXPECT_EQ(editor->rawHTML(), kept);
    seen->errors.resize(errors);
}

// ---- The current document on request, and coalesced reports ------------------------------

/// Asks the container for its document and waits for the answer.
std::optional<std::string> requestAndWait(Pellam* editor) {
    bool answered = false;
    std::optional<std::string> answer;
    editor->requestDocument([&](std::optional<std::string> document) {
        answered = true;
        answer = std::move(document);
    });
    if (!waitUntil([&] { return answered; }))
        return std::string("<no answer>");
    return answer;
}

TEST_F(PellamGui, anEditJustBeforeARequestIsInTheAnswer) {
    // Edits as CKEditor sees typing: each one a change event, none of them reported yet when
    // the request comes.
    ASSERT_TRUE(loadAndWait("<p>start</p>"));
    inEditor("myCKE.focus(); var r = myCKE.createRange(); r.moveToElementEditEnd(r.root); "
             "r.select(); 1");
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {{"x", "x"}, {"yz", "xyz"}, {"QRS", "xyzQRS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const char* key = c.typed; *key; ++key)
            editor->insertText(std::string(1, *key));
        const auto document = requestAndWait(editor);
        ASSERT_TRUE(document);
        EXPECT_NE(document->find(c.expected), std::string::npos) << *document;
        // The container holds it too, as a report would have left it.
        EXPECT_EQ(editor->rawHTML(), *document);
    }
}

TEST_F(PellamGui, aBurstOfTypingGivesOneOrTwoReports) {
    ASSERT_TRUE(loadAndWait("<p>burst</p>"));
    inEditor("myCKE.focus(); var r = myCKE.createRange(); r.moveToElementEditEnd(r.root); "
             "r.select(); 1");
    const size_t before = seen->changes.size();
    for (char key : std::string("abcdefghij"))
        editor->insertText(std::string(1, key));
    ASSERT_TRUE(waitUntil([&] {
        return seen->changes.size() > before &&
               seen->changes.back().find("abcdefghij") != std::string::npos;
    }));
    // Nothing else is on its way: the page holds no report back.
    ASSERT_TRUE(waitUntil([] { return inEditor("reportTimer === null") == "true"; }));
    EXPECT_EQ(inEditor("1"), "1");
    const size_t reports = seen->changes.size() - before;
    EXPECT_GE(reports, 1u);
    EXPECT_LE(reports, 2u);
}

/// A document of at least `bytes` that starts with a paragraph reading `marker`.
std::string largeDocument(const std::string& marker, size_t bytes) {
    std::string large = "<p>" + marker + "</p>";
    while (large.size() < bytes)
        large += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do.</p>";
    return large;
}

TEST_F(PellamGui, aRequestDuringALargeLoadGetsTheNewDocument) {
    ASSERT_TRUE(loadAndWait("<p>old-document</p>"));
    // A few megabytes take CKEditor a while; the request is made while the load is on its way.
    editor->loadData(largeDocument("new-document", 3'000'000), false);
    const auto document = requestAndWait(editor);
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("new-document"), std::string::npos);
    EXPECT_EQ(document->find("old-document"), std::string::npos);
    // Several requests at once are all answered with the same document.
    std::vector<std::optional<std::string>> answers(3);
    int answered = 0;
    editor->loadData("<p>third-document</p>", false);
    for (auto& answer : answers)
        editor->requestDocument([&](std::optional<std::string> d) {
            answer = std::move(d);
            ++answered;
        });
    ASSERT_TRUE(waitUntil([&] { return answered == 3; }));
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer);
        EXPECT_NE(answer->find("third-document"), std::string::npos);
    }
}

// A small document right after a large one overtakes it in the page; the large one never goes
// in, and requests are answered with the small one rather than wait for a load that ended.
TEST_F(PellamGui, aSmallLoadRightAfterALargeOneIsTheDocumentAndRequestsAreAnswered) {
    ASSERT_TRUE(loadAndWait("<p>before-both</p>"));
    editor->loadData(largeDocument("large-overtaken", 1'500'000), false);
    editor->loadData("<p>small-overtaking</p>", false);
    const auto started = std::chrono::steady_clock::now();
    const auto document = requestAndWait(editor);
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("small-overtaking"), std::string::npos) << *document;
    EXPECT_EQ(document->find("large-overtaken"), std::string::npos);
    // Well inside the time a load may take before requests stop waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, Pellam::loadTimeout / 2);
}

// Keys as the editing frame sees them (key down, the engine's own insertion, key up): a run of
// typing and then Backspace undo in two steps, the typing as one.
TEST_F(PellamGui, typingThenBackspaceUndoesInTwoSteps) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>x</p></body></html>"));
    const std::string typing = R"((function() {
        myCKE.focus();
        var range = myCKE.createRange();
        range.moveToElementEditEnd(myCKE.editable());
        range.select();
        var d = myCKE.document.$;
        function key(code, text) {
            function fire(type) {
                var e = new KeyboardEvent(type, {bubbles: true, cancelable: true});
                var c = {get: function() { return code; }};
                Object.defineProperty(e, 'keyCode', c);
                Object.defineProperty(e, 'which', c);
                return d.body.dispatchEvent(e);
            }
            if (fire('keydown'))
                d.execCommand(text ? 'insertText' : 'delete', false, text);
            fire('keyup');
        }
        key(65, 'a'); key(66, 'b'); key(67, 'c'); key(8, '');
        return d.body.textContent;
    })())";
    EXPECT_EQ(inEditor(typing), "xab");
    const std::string undo = "(myCKE.execCommand('undo'), myCKE.document.$.body.textContent)";
    EXPECT_EQ(inEditor(undo), "xabc");
    EXPECT_EQ(inEditor(undo), "x");
}

// Defines htmledKey(code, text) in the page: one key as the editing frame sees it (key down,
// the engine's own insertion or deletion, key up), and htmledCaret(), the caret as
// "<text before it in its node>|<offset>".
const char* kKeyHelpers = R"((function() {
    var d = myCKE.document.$;
    window.htmledKey = function(code, text) {
        function fire(type) {
            var e = new KeyboardEvent(type, {bubbles: true, cancelable: true});
            var c = {get: function() { return code; }};
            Object.defineProperty(e, 'keyCode', c);
            Object.defineProperty(e, 'which', c);
            return d.body.dispatchEvent(e);
        }
        if (fire('keydown'))
            d.execCommand(text ? 'insertText' : 'delete', false, text);
        fire('keyup');
    };
    window.htmledCaret = function() {
        var r = myCKE.getSelection().getRanges()[0];
        var node = r.startContainer;
        var text = node.type === CKEDITOR.NODE_TEXT ? node.getText() : node.getName();
        return text.substring(0, r.startOffset) + '|' + r.startOffset;
    };
    myCKE.focus();
    var range = myCKE.createRange();
    range.moveToElementEditEnd(myCKE.editable().findOne('p'));
    range.select();
    // A click, as a user places the caret: the undo image takes the caret where it now is.
    d.documentElement.dispatchEvent(new MouseEvent('click', {bubbles: true}));
    return 'ready';
})())";

// Undo and redo of a run of typing give back the exact document and caret, with CKEditor's
// checks of the selection after every key no longer copying the document around each one. A
// run longer than CKEditor's own 25 characters is still one step.
TEST_F(PellamGui, undoAndRedoOfATypingRunRestoreTheExactDocumentAndCaret) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>one</p><p>two</p>"
                            "<table><tbody><tr><td>cell</td></tr></tbody></table></body></html>"));
    ASSERT_EQ(inEditor(kKeyHelpers), "ready");
    const std::string before = inEditor("myCKE.getData()").value_or("");
    const std::string caretBefore = inEditor("htmledCaret()").value_or("");
    const std::string stepBefore = inEditor("myCKE.undoManager.index").value_or("");
    // The selection checks CKEditor runs on timers after each key are let run in between.
    std::string letters;
    for (int i = 0; i < 30; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        letters += letter;
        inEditor("htmledKey(" + std::to_string(65 + i % 26) + ", '" + letter + "')");
        drainEvents();
    }
    ASSERT_TRUE(waitUntil([] { return inEditor("myCKE.undoManager.undoable()") == "true"; }));
    const std::string typed = inEditor("myCKE.getData()").value_or("");
    EXPECT_NE(typed.find("<p>one" + letters + "</p>"), std::string::npos) << typed;
    const std::string caretTyped = inEditor("htmledCaret()").value_or("");
    EXPECT_EQ(caretTyped, "one" + letters + "|33");

    EXPECT_EQ(inEditor("(myCKE.execCommand('undo'), myCKE.getData())"), before);
    EXPECT_EQ(inEditor("htmledCaret()"), caretBefore);
    // The run was one step.
    EXPECT_EQ(inEditor("myCKE.undoManager.index"), stepBefore);
    EXPECT_EQ(inEditor("(myCKE.execCommand('redo'), myCKE.getData())"), typed);
    EXPECT_EQ(inEditor("htmledCaret()"), caretTyped);
    EXPECT_EQ(inEditor("myCKE.undoManager.redoable()"), "false");
}

// The table selection still clears its marks of selected cells when the caret leaves them,
// and the clearing leaves no undo step of its own.
TEST_F(PellamGui, cellsSelectedTogetherLoseTheirMarksWhenTheCaretLeaves) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>out</p><table><tbody>"
                            "<tr><td>c1</td><td>c2</td></tr></tbody></table></body></html>"));
    const std::string select = R"((function() {
        myCKE.focus();
        var cells = myCKE.editable().find('td'), ranges = [];
        for (var i = 0; i < cells.count(); i++) {
            var r = myCKE.createRange();
            r.selectNodeContents(cells.getItem(i));
            ranges.push(r);
        }
        myCKE.getSelection().selectRanges(ranges);
        myCKE.selectionChange(true);
        return String(myCKE.editable().find('.cke_table-faked-selection').count());
    })())";
    ASSERT_EQ(inEditor(select), "2");
    const std::string undoable = inEditor("String(myCKE.undoManager.undoable())").value_or("");
    const std::string leave = R"((function() {
        var r = myCKE.createRange();
        r.moveToElementEditEnd(myCKE.editable().findOne('p'));
        myCKE.getSelection().selectRanges([r]);
        myCKE.selectionChange(true);
        return String(myCKE.editable().find('.cke_table-faked-selection').count());
    })())";
    EXPECT_EQ(inEditor(leave), "0");
    EXPECT_EQ(inEditor("myCKE.getData().indexOf('faked')"), "-1");
    EXPECT_EQ(inEditor("String(myCKE.undoManager.undoable())"), undoable);
}

// The report of a run of typing carries exactly what getData gives; it waits while the user
// still touches the keys, and a request right after the keys has them all.
TEST_F(PellamGui, aTypingReportIsExactlyGetDataAndWaitsForTheKeysToRest) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>rest</p></body></html>"));
    ASSERT_EQ(inEditor(kKeyHelpers), "ready");
    const size_t before = seen->changes.size();
    inEditor("(htmledKey(65, 'a'), htmledKey(66, 'b'), htmledKey(67, 'c'), 1)");
    // Saving right after the keys.
    const auto saved = requestAndWait(editor);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, inEditor("myCKE.getData()"));
    EXPECT_NE(saved->find("restabc"), std::string::npos) << *saved;

    // A key within the pause holds the report back, however long ago the last change was.
    inEditor("(htmledKey(68, 'd'), 1)");
    EXPECT_EQ(inEditor("(clearTimeout(reportTimer), lastInputAt = performance.now(), "
                       "reportWhenIdleCKE(), reportTimer !== null)"),
              "true");
    const size_t held = seen->changes.size();
    inEditor("(clearTimeout(reportTimer), lastInputAt = -Infinity, reportWhenIdleCKE(), 1)");
    ASSERT_TRUE(waitUntil([&] {
        return seen->changes.size() > held &&
               seen->changes.back().find("restabcd") != std::string::npos;
    }));
    EXPECT_EQ(seen->changes.back(), inEditor("myCKE.getData()"));
    EXPECT_GT(seen->changes.size(), before);
    // Real key presses in the editing frame count as the user's input.
    EXPECT_EQ(inEditor("(lastInputAt = -Infinity, myCKE.document.$.body.dispatchEvent("
                       "new KeyboardEvent('keydown', {bubbles: true, key: 'ArrowLeft'})), "
                       "performance.now() - lastInputAt < 60000)"),
              "true");
}

// Counts in the page what goes to the host as reports (htmledReports) and answers.
const char* kCountReports = R"((function() {
    if (!window.htmledCounting) {
        window.htmledCounting = true;
        var send = chunkCKE;
        chunkCKE = function(data) { ++window.htmledReports; send(data); };
    }
    window.htmledReports = 0;
    return 'counting';
})())";

// The report after a rest runs CKEditor's conversion a stage per task; a key meanwhile makes
// it give way unsent, and the next rest reports exactly what getData gives.
TEST_F(PellamGui, aReportGivesWayToAKeyAndTheNextRestReportsExactlyGetData) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>way</p></body></html>"));
    ASSERT_EQ(inEditor(kKeyHelpers), "ready");
    ASSERT_EQ(inEditor(kCountReports), "counting");
    inEditor("(htmledKey(65, 'a'), htmledKey(66, 'b'), 1)");
    // The rest is over, the conversion under way; then a key comes.
    EXPECT_EQ(inEditor("(clearTimeout(reportTimer), lastInputAt = -Infinity, "
                       "reportWhenIdleCKE(), lastInputAt = performance.now() + 1, "
                       "reportRun !== null)"),
              "true");
    ASSERT_TRUE(waitUntil([] { return inEditor("reportRun === null") == "true"; }));
    EXPECT_EQ(inEditor("String(htmledReports)"), "0");
    // Given way, not given up: the report waits for the next rest.
    EXPECT_EQ(inEditor("reportTimer !== null && sent.count !== editCount"), "true");

    const size_t before = seen->changes.size();
    inEditor("(clearTimeout(reportTimer), lastInputAt = -Infinity, reportWhenIdleCKE(), 1)");
    ASSERT_TRUE(waitUntil([&] {
        return seen->changes.size() > before &&
               seen->changes.back().find("wayab") != std::string::npos;
    }));
    EXPECT_EQ(seen->changes.back(), inEditor("myCKE.getData()"));
    EXPECT_EQ(inEditor("String(htmledReports)"), "1");
}

// A report made in the smallest slices, a tag or a node each, is exactly the text of CKEditor's
// conversion in one piece, for markup the parser and the writer each treat apart: raw text,
// preformatted text, comments, source CKEditor sets aside, lists, tables, empty elements and
// attributes to sort and escape.
TEST_F(PellamGui, aReportMadeInSlicesIsExactlyTheOnePieceConversion) {
    const char* documents[] = {
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>T &amp; t</title>"
        "<style>p > b { color: red }</style></head><body><p id=\"z\" class=\"a\" title='x\"y'>"
        "one <b>two</b> &amp; &lt;three&gt;&nbsp;</p><hr><p>after<br>break</p></body></html>",
        "<html><head><title></title></head><body><pre>  first\n\tsecond\n<b>  bold </b>\n</pre>"
        "<textarea>  raw <b> text </textarea><p>\u00e9t\u00e9 \u2014 \U0001F600</p></body></html>",
        "<html><head><title></title><script>var s = '<p>';</script></head><body><!-- a note -->"
        "<p onclick=\"go()\" title=\"<script>one</script>\">a</p><noscript><p>no</p></noscript>"
        "<!--[if IE]><p>old</p><![endif]--></body></html>",
        "<html><head><title></title></head><body><ul><li>a<ul><li>b</li><li>c<ol><li>d</li>"
        "</ol></li></ul></li></ul><table border=\"1\"><caption>k</caption><tbody><tr><th>h</th>"
        "<td>c<br></td></tr></tbody></table><div><div><p><img src=\"a.png\" alt=\"\"></p></div>"
        "<p></p><span></span></div>text at the end</body></html>",
        "<html><head><title></title></head><body><p><a href=\"x.html#y\" target=\"_blank\">l</a>"
        "<br></p><p><br></p><iframe src=\"about:blank\"></iframe><div style=\"color: red\">"
        "<h1>h</h1><blockquote><p>q</p></blockquote></div></body></html>",
    };
    inEditor("(reportSliceEvery = 1, reportSliceMs = 0, 1)");
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        ASSERT_TRUE(loadAndWait(document));
        // The document as loaded, reported again through a report made in slices.
        ASSERT_EQ(inEditor("(++editCount, sent = {count: -1, data: null}, "
                           "lastConversion = {markup: null, data: null}, "
                           "lastInputAt = -Infinity, startReportCKE(), reportRun !== null)"),
                  "true");
        ASSERT_TRUE(waitUntil([] { return inEditor("reportRun === null") == "true"; }));
        // Every stage went through the slices, and the parser and the writer took many.
        EXPECT_EQ(inEditor("reportStageMs.length === myCKE._.events.toDataFormat.listeners.length "
                           "&& reportSlices > 2 * reportStageMs.length"),
                  "true")
            << *inEditor("reportSlices");
        const auto sliced = inEditor("sent.data");
        const auto whole =
            inEditor("(lastConversion = {markup: null, data: null}, myCKE.getData())");
        ASSERT_TRUE(sliced && whole);
        EXPECT_EQ(*sliced, *whole);
    }
    inEditor("(reportSliceEvery = 64, reportSliceMs = 10, 1)");
}

// An answer is the document the host takes; a report of the same state, waiting or under way,
// is dropped, and a rest with nothing new sends nothing.
TEST_F(PellamGui, anAnswerDropsTheReportOfTheSameStateAndNothingIsSentTwice) {
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body><p>once</p></body></html>"));
    ASSERT_EQ(inEditor(kKeyHelpers), "ready");
    ASSERT_EQ(inEditor(kCountReports), "counting");
    // No rest ends on its own here: the test says when.
    inEditor("(reportPause = 3600000, 1)");
    const struct {
        const char* name;
        const char* beforeRequest;
    } cases[] = {
        {"a report waiting for the rest", "reportTimer !== null"},
        {"a report under way",
         "(clearTimeout(reportTimer), lastInputAt = -Infinity, reportWhenIdleCKE(), "
         "reportRun !== null)"},
    };
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char letter = static_cast<char>('p' + key);
        inEditor("(htmledKey(" + std::to_string(80 + key) + ", '" + letter + "'), 1)");
        ++key;
        EXPECT_EQ(inEditor(c.beforeRequest), "true");
        const auto saved = requestAndWait(editor);
        ASSERT_TRUE(saved);
        // A run that finished before the request reached the page has reported already; what
        // counts is that nothing of this state goes after the answer.
        inEditor("(window.htmledReports = 0, 1)");
        EXPECT_EQ(*saved, inEditor("myCKE.getData()"));
        EXPECT_NE(saved->find(std::string(1, letter) + "</p>"), std::string::npos) << *saved;
        EXPECT_EQ(inEditor("reportTimer === null && reportRun === null"), "true");
        // A rest now finds the host up to date.
        inEditor("(lastInputAt = -Infinity, startReportCKE(), 1)");
        EXPECT_EQ(inEditor("reportTimer === null && reportRun === null"), "true");
        EXPECT_EQ(inEditor("String(htmledReports)"), "0");
    }
    // The same text as the last one sent is not sent again, even after edits that came back
    // to it: typing and deleting a letter.
    inEditor("(htmledKey(90, 'z'), htmledKey(8, ''), 1)");
    inEditor("(cancelReportCKE(), reportNowCKE(), 1)");
    EXPECT_EQ(inEditor("String(htmledReports)"), "0");
    EXPECT_EQ(inEditor("sent.count === editCount"), "true");
    inEditor("(reportPause = 250, 1)");
}

// CKEditor numbers the source it keeps aside (a script inside an attribute) afresh for each
// document, so two documents can leave the same markup in the editing frame: the conversion
// kept from one never answers for the other.
TEST_F(PellamGui, aConversionKeptFromOneDocumentNeverAnswersForTheNext) {
    const std::string first =
        "<html><head><title></title></head><body><p title=\"<script>one</script>\">a</p>"
        "</body></html>";
    const std::string second =
        "<html><head><title></title></head><body><p title=\"<script>two</script>\">a</p>"
        "</body></html>";
    ASSERT_TRUE(loadAndWait(first));
    ASSERT_NE(editor->rawHTML().find("one"), std::string::npos) << editor->rawHTML();
    ASSERT_TRUE(loadAndWait(second));
    EXPECT_NE(editor->rawHTML().find("two"), std::string::npos) << editor->rawHTML();
    const auto saved = requestAndWait(editor);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("two"), std::string::npos) << *saved;
}

// A document of some megabytes goes into the page in pieces and arrives whole, characters of
// every width intact; a load that lacks a piece is never put in.
TEST_F(PellamGui, aLargeDocumentArrivesWholeAndALoadLackingAPieceIsNeverPutIn) {
    std::string body;
    size_t paragraphs = 0;
    while (body.size() < 1'500'000)
        body += "<p>\u65e5\u672c \U0001F600 n" + std::to_string(paragraphs++) + "</p>";
    ASSERT_TRUE(loadAndWait("<html><head><title></title></head><body>" + body + "</body></html>"));
    const std::string& reported = editor->rawHTML();
    size_t faces = 0;
    for (size_t at = reported.find("\U0001F600"); at != std::string::npos;
         at = reported.find("\U0001F600", at + 1))
        ++faces;
    EXPECT_EQ(faces, paragraphs);
    EXPECT_NE(reported.find("\u65e5\u672c \U0001F600 n" + std::to_string(paragraphs - 1) + "</p>"),
              std::string::npos);

    EXPECT_EQ(inEditor("(htmledPiece(9999,0,'<p>partial</p>'), htmledLoadPieces(9999,2), 'sent')"),
              "sent");
    const auto document = requestAndWait(editor);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->find("partial"), std::string::npos);
    EXPECT_EQ(inEditor("document.getElementById('htmledLoading').hidden"), "true");
}

} // namespace

// An owner that builds its first page at once, before the container's own opening (as the
// main window does), still gets the start mode it set: CKEditor is created for source mode.
// (The built-in configuration leaves out CKEditor's source area, so that editor never gets
// ready; what is checked is the mode it was asked for.)
TEST(PellamStartMode, theFirstPageHonoursTheStartModeSetBeforeIt) {
    for (int64_t mode : {int64_t{1}, int64_t{0}}) {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "start mode", wxDefaultPosition, wxSize(600, 400));
        auto* editor = new Pellam(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400));
        editor->ckStartupMode = mode;
        editor->ckSkin = "moono-lisa";
        editor->reloadEditor("<p>first</p>");
        frame->Show();
        const std::string expected = mode ? "source" : "wysiwyg";
        EXPECT_TRUE(waitUntil(
            [&] {
                return evalInPage(editor->Pellamvw1->webView(),
                                  "myCKE.config && myCKE.config.startupMode") == expected;
            },
            30s))
            << expected;
        frame->Destroy();
        drainEvents();
    }
}
