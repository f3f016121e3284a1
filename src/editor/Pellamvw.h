#pragma once
// The editor view: a panel that holds one wxWebView (WebKitGTK) showing the generated CKEditor
// page, with all page logic in PellamvwCore. Composition rather than a subclass of the web
// view, because wx creates its web views through a backend factory; the panel is the view as
// its owner sees it, and webView() is the engine inside it.
//
// The page talks to the host through WebKit's own script message handler, registered together
// with the bridge user script (top frame only) when the view is made, before its first page.
// Commands go out through WebKit's evaluate call, fire-and-forget: no nested event loop and no
// second escaping pass as wx's RunScript would add. Page messages are handled one at a time on
// the next turn of the event loop, in the order the page sent them; messages still queued when
// the view is destroyed are dropped with it.
//
// Opening: the transport and the print patch are fixed when the view is made; its first page,
// from its own settings, is built on the next turn of the event loop unless the owner has
// loaded one by then (so the owner's handlers hear about that page's failures).
//
// The owner (Pellam) owns the view; the view owns its web view and its page file.

#include "PellamvwCore.h"

#include <wx/panel.h>

class wxWebView;
class wxWebViewEvent;

class Pellamvw : public wxPanel, public PellamvwCore {
public:
    Pellamvw(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(300, 300));
    ~Pellamvw() override;

    /// The web engine inside the view.
    wxWebView* webView() const { return web_; }
    /// The page file the view last wrote; empty before the first page.
    std::filesystem::path pageFile() const { return htmlFile.value_or(std::filesystem::path()); }

protected:
    void runScript(const std::string& script) override;
    void loadPage(const std::filesystem::path& file) override;

private:
    static void onScriptMessage(void* manager, void* result, void* self);
    void onNavigating(wxWebViewEvent& event);
    void onLoaded(wxWebViewEvent& event);
    void onTitleChanged(wxWebViewEvent& event);

    wxWebView* web_ = nullptr;
    void* contentManager_ = nullptr;
};
