// A view kept on its document, as the preview and the print view are: refreshes, script
// location changes, dropped addresses and new windows are refused, and a link the user clicks
// reaches the link handler only when it is http, https or mailto, while the view keeps its
// document. Clicks are real pointer events through the X server.

#include "DocumentAddress.h"
#include "EventWait.h"
#include "LoopbackServer.h"
#include "PageProbe.h"
#include "WebViewGuard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;

namespace {

class NavigationGuard : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "guard", wxPoint(0, 0), wxSize(700, 500));
        view = wxWebView::New(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        keepOnDocument(*view, [this](const std::string& url) { opened.push_back(url); });
        view->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& e) {
            asked.push_back(e.GetURL().utf8_string());
            e.Skip();
        });
        view->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& e) {
            asked.push_back(e.GetURL().utf8_string());
            e.Skip();
        });
        frame->Show();
        frame->Raise();
        // The view's own first page comes first; a page set while it loads may be dropped.
        waitUntil([this] { return !view->IsBusy() && !view->GetCurrentURL().empty(); });
    }
    void TearDown() override {
        frame->Destroy();
        drainEvents();
    }

    bool show(const std::string& body) {
        view->SetPage(
            wxString::FromUTF8("<html><body><p id=\"mark\">document</p>" + body + "</body></html>"),
            wxString());
        return waitUntil([this] {
            return !view->IsBusy() && evalInPage(view, "String(!!document.getElementById("
                                                       "'mark'))") == "true";
        });
    }

    // As the preview and the printout show a document.
    bool showAsDocument(const std::string& body) {
        showDocument(*view, "<html><body><p id=\"mark\">document</p>" + body + "</body></html>",
                     std::nullopt);
        return waitUntil([this] {
            return !view->IsBusy() && evalInPage(view, "String(!!document.getElementById("
                                                       "'mark'))") == "true";
        });
    }

    // Whether the view was asked to go to an address holding `part` (the engine writes the
    // scheme in lower case).
    bool askedFor(const std::string& part) {
        const wxString wanted = wxString::FromUTF8(part).Lower();
        return waitUntil([&] {
            for (const auto& a : asked)
                if (wxString::FromUTF8(a).Lower().Contains(wanted))
                    return true;
            return false;
        });
    }

    void expectStillOnTheDocument() {
        drainEvents();
        EXPECT_EQ(evalInPage(view, "String(!!document.getElementById('mark'))"), "true");
        EXPECT_EQ(view->GetCurrentURL(), "about:blank");
        // wx counts a navigation as a load under way until one finishes; a refused one must
        // not leave the view looking busy forever.
        EXPECT_FALSE(view->IsBusy());
    }

    void click(const std::string& id) {
        const auto where = evalInPage(view, "(function(){var r=document.getElementById('" + id +
                                                "').getBoundingClientRect();"
                                                "return Math.round(r.left+4)+' '+Math.round(r.top+"
                                                "r.height/2)})()");
        ASSERT_TRUE(where);
        int x = 0, y = 0;
        ASSERT_EQ(sscanf(where->c_str(), "%d %d", &x, &y), 2);
        wxUIActionSimulator sim;
        sim.MouseMove(view->ClientToScreen(wxPoint(x, y)));
        drainEvents();
        sim.MouseClick();
    }

    wxFrame* frame = nullptr;
    wxWebView* view = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> asked;
};

TEST_F(NavigationGuard, refreshesScriptsDroppedAddressesAndNewWindowsGoNowhere) {
    // At once, and once the page has long finished loading.
    for (const char* delay : {"0", "1"}) {
        asked.clear();
        ASSERT_TRUE(show(std::string("<meta http-equiv=\"refresh\" content=\"") + delay +
                         ";url=http://refresh.invalid/\">"));
        ASSERT_TRUE(askedFor("refresh.invalid")) << delay;
        expectStillOnTheDocument();
    }

    evalInPage(view, "(location.href = 'https://script.invalid/', 1)");
    ASSERT_TRUE(askedFor("script.invalid"));
    expectStillOnTheDocument();

    // What a dropped address amounts to: the view asked to load it.
    view->LoadURL("http://dropped.invalid/");
    ASSERT_TRUE(askedFor("dropped.invalid"));
    expectStillOnTheDocument();

    // A script of the program's own opening a window (a document's scripts never run here).
    evalInPage(view, "(window.opened = String(window.open('https://window.invalid/')), 1)");
    EXPECT_EQ(evalInPage(view, "window.opened"), "null");
    expectStillOnTheDocument();
    // None of them was a link the user clicked.
    EXPECT_TRUE(opened.empty());
}

TEST_F(NavigationGuard, noScriptOfTheDocumentRunsAndOnlyWhatItShowsIsFetched) {
    LoopbackServer server;
    const std::string at = server.address();
    const std::string ran = "window.htmledRan=(window.htmledRan||0)+1;";
    ASSERT_TRUE(showAsDocument(
        "<img src=\"" + at + "/picture.png\"><link rel=\"stylesheet\" href=\"" + at +
        "/style.css\"><script>" + ran + "fetch('" + at + "/fetch');print();window.open('" + at +
        "/open')</script><img src=\"x:none\" onerror=\"" + ran + "new Image().src='" + at +
        "/handler'\"><svg onload=\"" + ran + "\"></svg><input autofocus onfocus=\"" + ran +
        "\"><a id=\"link\" href=\"https://link.invalid/\" ping=\"" + at +
        "/ping\">link</a><iframe src=\"" + at + "/frame\"></iframe><iframe srcdoc=\"<script>" +
        "parent.htmledRan=1</script>\"></iframe><object data=\"" + at +
        "/object\"></object><form action=\"" + at + "/form\"><button>send</button></form>"));
    ASSERT_TRUE(
        waitUntil([&] { return server.asked("/picture.png") && server.asked("/style.css"); }));
    click("link");
    ASSERT_TRUE(askedFor("link.invalid"));
    ASSERT_TRUE(waitUntil([this] {
        return evalInPage(view, "String([].every.call(document.images, function(i) {"
                                "return i.complete; }))") == "true";
    }));
    drainEvents();
    EXPECT_EQ(evalInPage(view, "String(!!document.getElementById('mark'))"), "true");
    EXPECT_EQ(view->GetCurrentURL(), DocumentAddress::ofDocument(std::nullopt));
    EXPECT_EQ(evalInPage(view, "String(window.htmledRan)"), "undefined");
    for (const auto& line : server.requests())
        EXPECT_TRUE(line.find("/picture.png") != std::string::npos ||
                    line.find("/style.css") != std::string::npos ||
                    line.find("/object") != std::string::npos)
            << line;
}

TEST_F(NavigationGuard, aClickedLinkOpensInTheBrowserOnlyForWebAndMailAddresses) {
    struct Link {
        std::string href;
        std::string target;
        bool opens;
        // The engine itself refuses a page without a file address a file link, before asking.
        bool engineAsks = true;
    };
    const std::vector<Link> links = {
        {"https://example.invalid/page", "", true},
        {"HTTP://example.invalid/upper", "", true},
        {"mailto:someone@example.invalid", "", true},
        {"https://example.invalid/blank", "_blank", true},
        {"file:///etc/hostname", "", false, false},
        {"ftp://example.invalid/", "", false},
        {"data:text/html,hello", "", false},
    };
    for (const auto& link : links) {
        opened.clear();
        asked.clear();
        ASSERT_TRUE(show("<p><a id=\"link\" href=\"" + link.href + "\"" +
                         (link.target.empty() ? "" : " target=\"" + link.target + "\"") +
                         ">a link to follow</a></p>"))
            << link.href;
        click("link");
        if (link.engineAsks) {
            ASSERT_TRUE(askedFor(link.href.substr(0, 5))) << link.href;
        }
        expectStillOnTheDocument();
        if (link.opens) {
            ASSERT_EQ(opened.size(), 1u) << link.href;
            EXPECT_EQ(wxString::FromUTF8(opened[0]).Lower(), wxString::FromUTF8(link.href).Lower());
        } else {
            EXPECT_TRUE(opened.empty()) << link.href;
        }
    }
}

TEST(WebLinks, onlyWebAndMailAddressesGoToTheBrowser) {
    EXPECT_TRUE(opensInBrowser("http://a"));
    EXPECT_TRUE(opensInBrowser("HTTPS://a"));
    EXPECT_TRUE(opensInBrowser("mailto:a@b"));
    EXPECT_FALSE(opensInBrowser("javascript:alert(1)"));
    EXPECT_FALSE(opensInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(opensInBrowser("https"));
    EXPECT_FALSE(opensInBrowser(" http://a"));
}

} // namespace
