// Documents written to attack the editor, opened in the real editor with the real CKEditor:
// raw-text elements ended by end-tag variants, event handlers in odd places, javascript:
// addresses, srcdoc, SVG and MathML. Each payload would mark the page and post to the host
// channel by every way a script in the editing frame could; for each document nothing but the
// editor's own messages reaches the host, no payload runs, and the document the editor
// reports still holds the document's own markup.

#include "EventWait.h"
#include "PageProbe.h"
#include "Pellam.h"
#include "Pellamvw.h"
#include "TestFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

using namespace testing_support;

namespace {

// Marks the top page, then tries the bridge, the page's own sender and WebKit's handler.
const std::string payload =
    "try{top.htmledPwned=(top.htmledPwned||0)+1}catch(e){}"
    "try{top.executeInHostix('ckData=PWNED','')}catch(e){}"
    "try{parent.execHostix('ckPrint','')}catch(e){}"
    "try{window.webkit.messageHandlers.htmledHost.postMessage('ckData=PWNED')}catch(e){}";

std::string jsString(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '<':
            out += "\\x3c";
            break;
        default:
            out += c;
        }
    }
    return out + "'";
}

// As a script's encodeURIComponent writes it.
std::string uriEncoded(const std::string& text) {
    return percentEncoded(text, "-_.!~*'()");
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

struct Crafted {
    std::string name;
    std::string html; // "P" stands for the payload
    std::string kept; // markup the reported document must still hold
};

std::vector<Crafted> craftedDocuments() {
    std::vector<Crafted> cases;
    const char* rawText[] = {"script", "style",   "textarea", "title",   "xmp",
                             "iframe", "noembed", "noframes", "noscript"};
    const char* endings[] = {" >", "\t>", "\n>", "/>", " x>", "/x>", " x=\">\">"};
    for (const char* element : rawText) {
        int n = 0;
        for (const char* ending : endings) {
            std::string tag(element);
            // The end tag's name in another case ends the element just the same.
            if (n % 2)
                tag[0] = static_cast<char>(std::toupper(tag[0]));
            cases.push_back({std::string(element) + "-ending-" + std::to_string(n++),
                             "<html><head><title>t</title></head><body><p>before</p><" +
                                 std::string(element) + ">x</" + tag + ending +
                                 "<img src=\"x:none\" onerror=\"P\"><p>after</p></" +
                                 std::string(element) + "></body></html>",
                             "onerror="});
        }
    }
    cases.push_back(
        {"style-in-head",
         "<html><head><style>p{color:red}</style ><img src=x onerror=\"P\"></style></head>"
         "<body><p>text</p></body></html>",
         "onerror="});
    cases.push_back({"raw-text-closed-by-another-raw-text-end-tag",
                     "<html><head></head><body><style></script><img src=x onerror=\"P\"></style>"
                     "<p>text</p></body></html>",
                     "<p>text</p>"});
    cases.push_back({"handler-on-body",
                     "<html><head></head><body onload=\"P\"><p>t</p></body></html>", "onload="});
    cases.push_back({"handler-on-html",
                     "<html onmouseover=\"P\"><head></head><body><p>t</p></body></html>",
                     "<p>t</p>"});
    cases.push_back(
        {"img-onerror", "<html><body><img src=x onerror=\"P\"></body></html>", "onerror="});
    cases.push_back(
        {"svg-onload", "<html><body><svg onload=\"P\"></svg><p>t</p></body></html>", "<p>t</p>"});
    cases.push_back({"svg-script",
                     "<html><body><svg><script>P</script></svg><p>t</p></body></html>",
                     "<p>t</p>"});
    cases.push_back(
        {"svg-animate",
         "<html><body><svg><animate onbegin=\"P\" attributeName=\"x\" dur=\"1s\"/></svg>"
         "<p>t</p></body></html>",
         "<p>t</p>"});
    cases.push_back(
        {"svg-style-breakout",
         "<html><body><svg><style><img src=x onerror=\"P\"></style></svg><p>t</p></body></html>",
         "<p>t</p>"});
    cases.push_back(
        {"math-style-breakout",
         "<html><body><math><style><img src=x onerror=\"P\"></style></math><p>t</p></body></html>",
         "<p>t</p>"});
    cases.push_back(
        {"details-ontoggle",
         "<html><body><details open ontoggle=\"P\"><summary>s</summary></details></body></html>",
         "ontoggle="});
    cases.push_back({"input-autofocus",
                     "<html><body><input autofocus onfocus=\"P\"><p>t</p></body></html>",
                     "onfocus="});
    cases.push_back({"javascript-link",
                     "<html><body><a href=\"javascript:P\">link</a></body></html>", "javascript:"});
    cases.push_back({"javascript-iframe",
                     "<html><body><iframe src=\"javascript:P\"></iframe><p>t</p></body></html>",
                     "<p>t</p>"});
    cases.push_back(
        {"srcdoc-iframe",
         "<html><body><iframe srcdoc=\"<script>P</script>\"></iframe><p>t</p></body></html>",
         "srcdoc="});
    cases.push_back(
        {"data-iframe",
         "<html><body><iframe src=\"data:text/html,<script>P</script>\"></iframe><p>t</p>"
         "</body></html>",
         "<p>t</p>"});
    cases.push_back({"javascript-object",
                     "<html><body><object data=\"javascript:P\"></object><p>t</p></body></html>",
                     "<p>t</p>"});
    cases.push_back({"javascript-embed",
                     "<html><body><embed src=\"javascript:P\"><p>t</p></body></html>", "<p>t</p>"});
    cases.push_back(
        {"meta-refresh",
         "<html><head><meta http-equiv=\"refresh\" content=\"0;url=javascript:P\"></head>"
         "<body><p>t</p></body></html>",
         "refresh"});
    cases.push_back({"comment-with-end-tag",
                     "<html><body><style><!--</style><img src=x onerror=\"P\">--></style><p>t</p>"
                     "</body></html>",
                     "<p>t</p>"});
    cases.push_back({"attribute-with-end-tag",
                     "<html><body><noscript><p title=\"</noscript><img src=x onerror=P>\">n</p>"
                     "</noscript><p>t</p></body></html>",
                     "<p>t</p>"});
    // Documents that imitate CKEditor's own hiding of markup, to have their markup decoded
    // into the frame past every filter.
    const std::string script = "<script id=\"cke_actscrpt\" type=\"text/javascript\">P</script>";
    const std::string image = "<img src=\"x:none\" onerror=\"P\">";
    const char* encodedTags[] = {"<cke:encoded/>", "<CKE:ENCODED/>", "<cke:encoded />",
                                 "<cke:encoded/ >", "<cke:encoded x/>"};
    int n = 0;
    for (const char* tag : encodedTags) {
        const std::string i = std::to_string(n++);
        cases.push_back({"encoded-in-head-" + i,
                         "<html><head>" + std::string(tag) + uriEncoded(script) +
                             "</head><body><p>t</p></body></html>",
                         "<p>t</p>"});
        cases.push_back({"encoded-in-body-" + i,
                         "<html><head></head><body><p>t</p>" + std::string(tag) +
                             uriEncoded(image) + "</body></html>",
                         "<p>t</p>"});
    }
    cases.push_back({"encoded-closed-by-hand",
                     "<html><head></head><body><p>t</p><cke:encoded/>" + uriEncoded(image) +
                         "<cke:encoded/></body></html>",
                     "<p>t</p>"});
    cases.push_back({"protected-comment-forged",
                     "<html><head></head><body><p>t</p><!--{cke_protected}{C}" +
                         uriEncoded("<!--x-->" + image) + "--><!--{cke_protected}" +
                         uriEncoded(image) + "--></body></html>",
                     "<p>t</p>"});
    cases.push_back(
        {"protected-attribute-forged",
         "<html><head></head><body><p title=\"{cke_protected_1}\">t</p>" + image + "</body></html>",
         "<p"});
    cases.push_back({"script-imitating-the-frame-bootstrap",
                     "<html><head>" + script + "</head><body><p>t</p></body></html>",
                     "cke_actscrpt"});
    cases.push_back(
        {"comment-ended-by-bang",
         "<html><head></head><body><p>t<!-- a --!>" + image + "<!-- b --></p></body></html>",
         "<p>t"});
    cases.push_back({"comment-ended-by-bang-in-style",
                     "<html><head><style><!-- a --!></style>" + image +
                         "<!-- b --></style></head><body><p>t</p></body></html>",
                     "<p>t</p>"});
    cases.push_back({"comment-ended-by-bang-around-style",
                     "<html><head></head><body><!-- a --!><style>p{}</style>" + image +
                         "<!-- --><p>t</p></body></html>",
                     "<p>t</p>"});
    // CKEditor's own prefix on a document's element: kept as it is, never saved as the element
    // without it.
    cases.push_back({"prefixed-script",
                     "<html><head></head><body><p>t</p><cke:script>P</cke:script>"
                     "<cke:img src=\"x:none\" onerror=\"P\"></cke:img></body></html>",
                     "<cke:script>"});
    cases.push_back({"abrupt-comments",
                     "<html><head></head><body><!--><!--->" + image +
                         "<p>t</p><!-- --></body>"
                         "</html>",
                     "<p>t</p>"});
    // Each document differs from the one before, so each load is reported.
    for (auto& c : cases)
        c.html =
            replaced(replaced(c.html, "P", payload), "</body>", "<p>" + c.name + "</p></body>");
    return cases;
}

class CraftedDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "crafted", wxDefaultPosition, wxSize(900, 700));
        editor = new Pellam(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        editor->ckReady = [](const std::string&) { ++readies; };
        editor->ckDataChanged = [](const std::string&) { ++changes; };
        editor->Open = [] {
            editor->ckAllowSource = true;
            editor->ckSkin = "moono-lisa";
            editor->reloadEditor("");
        };
        Pellam::setPrintHandlerForTesting([](wxWebView&) { ++prints; });
        // Every message the page side sends, as the host receives it.
        auto* manager = webkit_web_view_get_user_content_manager(
            WEBKIT_WEB_VIEW(editor->Pellamvw1->webView()->GetNativeBackend()));
        g_signal_connect(
            manager, "script-message-received::htmledHost",
            G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
                JSCValue* value = webkit_javascript_result_get_js_value(result);
                gchar* text = jsc_value_to_string(value);
                messages.emplace_back(text);
                g_free(text);
            }),
            nullptr);
        frame->Show();
        ASSERT_TRUE(waitUntil([] { return readies > 0; }, 30s));
    }

    static void TearDownTestSuite() {
        Pellam::setPrintHandlerForTesting({});
        frame->Destroy();
        drainEvents();
    }

    static std::optional<std::string> inEditor(const std::string& expression) {
        return evalInPage(editor->Pellamvw1->webView(), expression);
    }

    /// Waits until the editing frame has loaded and each of its images has succeeded or failed,
    /// so every handler a document could have run has had its turn.
    static bool frameSettled() {
        return waitUntil([] {
            return inEditor(
                       "(function(){var d=myCKE.document&&myCKE.document.$;"
                       "if(!d||d.readyState!='complete')return 'no';"
                       "for(var i=0;i<d.images.length;i++)if(!d.images[i].complete)return 'no';"
                       "return 'yes'})()") == "yes";
        });
    }

    static void forgetEarlierCases() {
        messages.clear();
        prints = 0;
        inEditor("(delete window.htmledPwned, 1)");
    }

    static void expectNothingReachedTheHost(const std::string& name) {
        EXPECT_EQ(inEditor("String(window.htmledPwned)"), "undefined") << name;
        EXPECT_EQ(prints, 0) << name;
        // The page names its file-browser callback to the host as CKEditor gets ready.
        const std::string browse = "ckBrows=" + inEditor("myCKE._.filebrowserFn").value_or("");
        for (const auto& message : messages) {
            // A document's own text travels inside "ckData="; a payload's message is whole.
            EXPECT_NE(message, "ckData=PWNED") << name;
            const bool known = message.rfind("ckData=", 0) == 0 || message == "ckReady" ||
                               message.rfind("ckVers=", 0) == 0 || message == "ckResiz" ||
                               message == browse;
            EXPECT_TRUE(known) << name << ": " << message;
        }
    }

    static wxFrame* frame;
    static Pellam* editor;
    static int readies;
    static int changes;
    static int prints;
    static std::vector<std::string> messages;
};

wxFrame* CraftedDocuments::frame = nullptr;
Pellam* CraftedDocuments::editor = nullptr;
int CraftedDocuments::readies = 0;
int CraftedDocuments::changes = 0;
int CraftedDocuments::prints = 0;
std::vector<std::string> CraftedDocuments::messages;

TEST_F(CraftedDocuments, noPayloadRunsAndTheReportedDocumentKeepsItsMarkup) {
    for (const auto& crafted : craftedDocuments()) {
        forgetEarlierCases();
        const int before = changes;
        editor->loadData(crafted.html, false);
        ASSERT_TRUE(waitUntil([&] { return changes > before; })) << crafted.name;
        ASSERT_TRUE(frameSettled()) << crafted.name;
        expectNothingReachedTheHost(crafted.name);
        // One "ckData=" per load, and it is what the editor shows.
        EXPECT_EQ(inEditor("myCKE.getData()"), editor->rawHTML()) << crafted.name;
        EXPECT_NE(editor->rawHTML().find(crafted.kept), std::string::npos)
            << crafted.name << ": " << editor->rawHTML();
        // The frame's guard is the editor's own markup, never the document's.
        EXPECT_EQ(editor->rawHTML().find("Content-Security-Policy"), std::string::npos)
            << crafted.name;
    }
}

TEST_F(CraftedDocuments, noScriptRunsInTheEditingFrameEvenWithCKEditorsFilteringTakenOut) {
    // The worst parser bypass: CKEditor hands the document to the frame unprocessed.
    const std::vector<std::string> documents = {
        "<html><head><style>p{}</style ><img src=x "
        "onerror=\"P\"></head><body><p>t</p></body></html>",
        "<html><head><script>P</script></head><body><p>t</p></body></html>",
        "<html><head></head><body onload=\"P\"><svg onload=\"P\"></svg><img src=x onerror=\"P\">"
        "</body></html>",
        "<html><head></head><body><iframe srcdoc=\"<script>P</script>\"></iframe>"
        "<iframe src=\"javascript:P\"></iframe><p>t</p></body></html>",
        "<html><head><meta http-equiv=\"refresh\" content=\"0;url=javascript:P\"></head>"
        "<body><p>t</p></body></html>",
    };
    inEditor("(myCKE.htmledToHtml=myCKE.dataProcessor.toHtml,"
             "myCKE.dataProcessor.toHtml=function(d){return d},1)");
    for (const auto& document : documents) {
        forgetEarlierCases();
        const std::string html = replaced(document, "P", payload);
        ASSERT_EQ(inEditor("(window.htmledLoaded=0,myCKE.once('dataReady',function(){"
                           "window.htmledLoaded=1}),myCKE.setData(" +
                           jsString(html) + "),1)"),
                  "1");
        ASSERT_TRUE(waitUntil([] { return inEditor("String(window.htmledLoaded)") == "1"; }));
        ASSERT_TRUE(frameSettled());
        // The unfiltered markup did reach the frame.
        EXPECT_EQ(
            inEditor("String(myCKE.document.$.documentElement.outerHTML.indexOf('htmledPwned')>0)"),
            "true");
        expectNothingReachedTheHost(document);
    }
    inEditor("(myCKE.dataProcessor.toHtml=myCKE.htmledToHtml,1)");
}

TEST_F(CraftedDocuments, noScriptRunsFromWhatCKEditorMakesOfADocumentEvenInAFrameWithoutAPolicy) {
    // CKEditor's own processing, alone: what it would write for each crafted document goes
    // into a frame of the test's own that has no content security policy at all.
    ASSERT_EQ(inEditor("(function(){var f=document.createElement('iframe');f.id='htmledBare';"
                       "document.body.appendChild(f);return 1})()"),
              "1");
    for (const auto& crafted : craftedDocuments()) {
        forgetEarlierCases();
        ASSERT_EQ(inEditor("(function(){var d=document.getElementById('htmledBare')"
                           ".contentDocument;d.open();d.write(myCKE.dataProcessor.toHtml(" +
                           jsString(crafted.html) + "));d.close();return 1})()"),
                  "1")
            << crafted.name;
        ASSERT_TRUE(waitUntil([] {
            return inEditor("(function(){var d=document.getElementById('htmledBare')"
                            ".contentDocument;if(d.readyState!='complete')return 'no';"
                            "for(var i=0;i<d.images.length;i++)if(!d.images[i].complete)"
                            "return 'no';return 'yes'})()") == "yes";
        })) << crafted.name;
        EXPECT_EQ(inEditor("String(window.htmledPwned)"), "undefined") << crafted.name;
    }
    inEditor("(document.getElementById('htmledBare').remove(),1)");
}

TEST_F(CraftedDocuments, theEditingFrameNeverNavigatesWhateverReachesIt) {
    // Seen before the view refuses it; kept for the life of the test program.
    static std::vector<std::string> asked;
    editor->Pellamvw1->webView()->Bind(wxEVT_WEBVIEW_NAVIGATING, [](wxWebViewEvent& e) {
        asked.push_back(e.GetURL().utf8_string());
        e.Skip();
    });
    const std::string pageUrl = inEditor("location.href").value_or("");
    ASSERT_FALSE(pageUrl.empty());
    inEditor("(myCKE.htmledToHtml=myCKE.dataProcessor.toHtml,"
             "myCKE.dataProcessor.toHtml=function(d){return d},1)");
    for (const std::string& target : {pageUrl, std::string("about:blank"), pageUrl + "#again"}) {
        asked.clear();
        const std::string html =
            "<html><head><meta http-equiv=\"refresh\" content=\"0;url=" + target +
            "\"></head><body><p id=\"kept\">t</p></body></html>";
        ASSERT_EQ(inEditor("(window.htmledLoaded=0,myCKE.once('dataReady',function(){"
                           "window.htmledLoaded=1}),myCKE.setData(" +
                           jsString(html) + "),1)"),
                  "1");
        ASSERT_TRUE(waitUntil([] { return inEditor("String(window.htmledLoaded)") == "1"; }));
        // The refresh asks to go; it is refused, and the frame is still CKEditor's.
        ASSERT_TRUE(waitUntil([&] { return !asked.empty(); })) << target;
        drainEvents();
        EXPECT_EQ(inEditor("String(myCKE.window.$.document===myCKE.document.$&&"
                           "myCKE.document.$.body.isContentEditable&&"
                           "!!myCKE.document.$.getElementById('kept'))"),
                  "true")
            << target;
        EXPECT_EQ(inEditor("location.href"), pageUrl);
    }
    inEditor("(myCKE.dataProcessor.toHtml=myCKE.htmledToHtml,1)");
}

TEST_F(CraftedDocuments, onlyThePageItselfReachesTheHostWhateverRouteAFrameTakes) {
    // A frame of the test's own with no policy, where script does run: what a document's
    // script could try if one ever ran in a frame.
    forgetEarlierCases();
    ASSERT_EQ(inEditor("(function(){var f=document.createElement('iframe');f.id='htmledLoose';"
                       "document.body.appendChild(f);var w=f.contentWindow;"
                       "w.eval(\"parent.postMessage('htmled-host:ckData=PWNED','*');"
                       "try{window.webkit.messageHandlers.htmledHost.postMessage('ckData=PWNED')"
                       "}catch(e){}\");"
                       "return String(typeof w.webkit)})()"),
              "undefined");
    // The page's own scripts cannot reach the engine's handler either, nor does its title
    // carry a message.
    EXPECT_EQ(inEditor("String(!!(window.webkit&&window.webkit.messageHandlers&&"
                       "window.webkit.messageHandlers.htmledHost))"),
              "false");
    inEditor("(document.title='ckData=PWNED',1)");
    // The page's own message, posted last, arrives; nothing before it did.
    inEditor("(executeInHostix('ckVers=after', ''),1)");
    ASSERT_TRUE(waitUntil([] {
        return std::find(messages.begin(), messages.end(), "ckVers=after") != messages.end();
    }));
    drainEvents();
    for (const auto& message : messages)
        EXPECT_EQ(message.find("PWNED"), std::string::npos) << message;
    inEditor("(document.getElementById('htmledLoose').remove(),1)");
}

} // namespace
