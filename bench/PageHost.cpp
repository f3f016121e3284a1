/*
 * Hosts one benchmark page in a wx web view and bridges it through the script message handler
 * "bare". create builds the view, wires the callbacks and loads the page file from the bench
 * directory beside the executable. loadData and requestData send scripts in through run, and
 * onMessage turns the strings the page posts into the ready and dataChanged callbacks.
 */
#include "PageHost.h"

#include "EditorText.h"

#include <webkit2/webkit2.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/webview.h>

void PageHost::create(wxWindow* parent) {
    view_ = wxWebView::New();
    view_->Create(parent, wxID_ANY);
    parent->GetSizer()->Add(view_, 1, wxEXPAND);
    parent->Layout();
    // Registered before the first load, never from a handler: wx runs a script to install it.
    view_->AddScriptMessageHandler("bare");
    view_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &PageHost::onMessage, this);
    view_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        event.Skip();
        // Loads of about: addresses are not reported through pageLoaded. Skip lets other handlers
        // of the load event still receive it.
        if (!event.GetURL().StartsWith("about:") && pageLoaded)
            pageLoaded();
    });
    wxFileName page(wxStandardPaths::Get().GetExecutablePath());
    page.AppendDir("bench");
    page.SetFullName(wxString::FromUTF8(page_.file));
    // The query is appended after the file name has become a URL, so it stays outside the escaped
    // path.
    view_->LoadURL(wxFileName::FileNameToURL(page) + wxString::FromUTF8(page_.query));
}

void PageHost::loadData(const std::string& html) {
    // The document goes in as the body of one single-quoted literal, so jsStringBody must escape
    // it for that quoting.
    run(page_.loadFunction + "('" + EditorText::jsStringBody(html) + "');");
}

void PageHost::requestData() {
    run(page_.reportScript);
}

void PageHost::run(const std::string& script) {
    // The native call passes no world, source, cancellable or callback, so any result or error of
    // the script is dropped.
    if (page_.nativeEvaluate)
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_->GetNativeBackend()),
                                            script.data(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    else
        view_->RunScriptAsync(wxString::FromUTF8(script));
}

void PageHost::onMessage(wxWebViewEvent& event) {
    const std::string message = event.GetString().utf8_string();
    // rfind at position 0 tests for a prefix, and substr(7) drops the seven characters of
    // "ckVers=" or "ckData=". Any other message, or one whose callback is unset, is ignored.
    if (message.rfind("ckVers=", 0) == 0 && ready)
        ready(message.substr(7));
    else if (message.rfind("ckData=", 0) == 0 && dataChanged)
        dataChanged(message.substr(7));
}
