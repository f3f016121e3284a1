// skin_shot <skin> <output prefix>: renders the bare CKEditor page with a skin and writes PNG
// snapshots of the editor, its open Format and Styles combos, a context menu and the Link dialog
// (<prefix>-editor.png, -format.png, -styles.png, -menu.png, -link.png). Any request the page makes
// to a non-file address is printed, so a stray network access shows up at once.
//
// The web view paints the window's colour behind the page, as the editor view does; WebKit then
// also paints it as the canvas of CKEditor's editing frame, so a document without colours of its
// own shows on it. SKIN_SHOT_TRANSPARENT=1 makes that background transparent instead (the
// skin's white editing frame then shows); SKIN_SHOT_EMPTY=1 leaves the document empty.
//
// A looking tool, not a test: run it under Xvfb and look at the pictures.

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/webview.h>

namespace {

struct Step {
    std::string name;    // picture suffix; empty for the sample document load
    std::string script;  // run to reach the state to photograph
    std::string awaited; // page message that says the state is reached
};

// Each state is reached by the page's own event, then photographed after the stylesheets and
// sprites it pulled in have had a moment to arrive.
const std::vector<Step> kSteps = {
    {"editor", "", ""},
    {"format",
     "myCKE.on('panelShow', function () { post('shown'); });"
     "document.querySelector('.cke_combo__format .cke_combo_button').click();",
     "shown"},
    {"styles", "document.querySelector('.cke_combo__styles .cke_combo_button').click();", "shown"},
    {"menu",
     "myCKE.focus();"
     "myCKE.contextMenu.open(myCKE.editable(), null, 120, 160);",
     "shown"},
    {"link",
     "myCKE.contextMenu.hide();"
     "myCKE.on('dialogShow', function () { post('shown'); });"
     "myCKE.execCommand('link');",
     "shown"},
};

const char* kSample =
    "<!DOCTYPE html><html><head><title>Sample</title></head><body>"
    "<h1>Heading one</h1><p>A paragraph with <strong>bold</strong>, <em>italic</em> and a "
    "<a href=\"https://example.org/\">link</a>.</p><ul><li>First item</li><li>Second "
    "item</li></ul><blockquote><p>A quotation.</p></blockquote>"
    "<table border=\"1\"><tr><td>cell</td><td>cell</td></tr></table></body></html>";

std::string jsQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

class ShotFrame : public wxFrame {
public:
    ShotFrame(std::string skin, std::string prefix)
        : wxFrame(nullptr, wxID_ANY, "skin_shot", wxDefaultPosition, wxSize(900, 640)),
          skin_(std::move(skin)), prefix_(std::move(prefix)) {
        view_ = wxWebView::New();
        view_->Create(this, wxID_ANY);
        // Registered before the first load: wx runs a script to install it.
        view_->AddScriptMessageHandler("bare");
        view_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &ShotFrame::onMessage, this);
        // Paint the window's colour behind the page, as the editor view does.
        const wxColour background = GetBackgroundColour();
        const GdkRGBA rgba{background.Red() / 255.0, background.Green() / 255.0,
                           background.Blue() / 255.0,
                           std::getenv("SKIN_SHOT_TRANSPARENT") ? 0.0 : 1.0};
        webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view_->GetNativeBackend()), &rgba);
        g_signal_connect(WEBKIT_WEB_VIEW(view_->GetNativeBackend()), "resource-load-started",
                         G_CALLBACK(&ShotFrame::onResource), nullptr);
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { shoot(); });
        wxFileName page(wxStandardPaths::Get().GetExecutablePath());
        page.AppendDir("bench");
        page.SetFullName("bare.html");
        view_->LoadURL(wxFileName::FileNameToURL(page) + "?skin=" + wxString::FromUTF8(skin_));
        Show();
    }

private:
    static void onResource(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                           gpointer) {
        std::string uri = webkit_web_resource_get_uri(resource);
        if (uri.rfind("file:", 0) != 0 && uri.rfind("about:", 0) != 0 && uri.rfind("data:", 0) != 0)
            std::fprintf(stderr, "NETWORK REQUEST: %s\n", uri.c_str());
    }

    void onMessage(wxWebViewEvent& event) {
        std::string message = event.GetString().utf8_string();
        if (message.rfind("ckVers=", 0) == 0) {
            std::fprintf(stderr, "ready, CKEditor %s, skin %s\n", message.c_str() + 7,
                         skin_.c_str());
            // With an empty document the pictures show the bare editing area.
            const char* sample = std::getenv("SKIN_SHOT_EMPTY") ? "" : kSample;
            view_->RunScriptAsync("myCKE.setData(" + wxString::FromUTF8(jsQuoted(sample)) + ");");
        } else if (message == "ckReady" && step_ == 0) {
            timer_.StartOnce(800);
        } else if (step_ > 0 && step_ < kSteps.size() && message == kSteps[step_].awaited) {
            timer_.StartOnce(600);
        }
    }

    void shoot() {
        auto* web = WEBKIT_WEB_VIEW(view_->GetNativeBackend());
        webkit_web_view_get_snapshot(web, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                     WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, &ShotFrame::onSnapshot,
                                     this);
    }

    static void onSnapshot(GObject* source, GAsyncResult* result, gpointer self) {
        static_cast<ShotFrame*>(self)->saved(source, result);
    }

    void saved(GObject* source, GAsyncResult* result) {
        GError* error = nullptr;
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        std::string file = prefix_ + "-" + kSteps[step_].name + ".png";
        if (surface) {
            cairo_surface_write_to_png(surface, file.c_str());
            cairo_surface_destroy(surface);
            std::fprintf(stderr, "wrote %s\n", file.c_str());
        } else {
            std::fprintf(stderr, "snapshot failed: %s\n", error ? error->message : "?");
            g_clear_error(&error);
        }
        ++step_;
        if (step_ >= kSteps.size()) {
            Destroy();
            wxTheApp->ExitMainLoop();
            return;
        }
        view_->RunScriptAsync(wxString::FromUTF8(kSteps[step_].script));
    }

    std::string skin_;
    std::string prefix_;
    wxWebView* view_ = nullptr;
    wxTimer timer_;
    size_t step_ = 0;
};

class ShotApp : public wxApp {
public:
    bool OnInit() override {
        // Page script warnings would otherwise become modal message boxes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        if (argc < 3) {
            std::fprintf(stderr, "usage: skin_shot <skin> <output prefix>\n");
            return false;
        }
        new ShotFrame(argv[1].utf8_string(), argv[2].utf8_string());
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(ShotApp);
