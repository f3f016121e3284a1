#include "FloorHost.h"

#include "EditorText.h"

#include <webkit2/webkit2.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/webview.h>

void FloorHost::create(wxWindow* parent) {
    view_ = wxWebView::New();
    view_->Create(parent, wxID_ANY);
    parent->GetSizer()->Add(view_, 1, wxEXPAND);
    parent->Layout();
    view_->AddScriptMessageHandler("bare");
    view_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &FloorHost::onMessage, this);
    view_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        event.Skip();
        if (!event.GetURL().StartsWith("about:") && pageLoaded)
            pageLoaded();
    });
    wxFileName page(wxStandardPaths::Get().GetExecutablePath());
    page.AppendDir("bench");
    page.SetFullName("floor.html");
    view_->LoadURL(wxFileName::FileNameToURL(page));
}

void FloorHost::loadData(const std::string& html) {
    run("floorLoad('" + EditorText::jsStringBody(html) + "');");
}

wxWebView* FloorHost::webView() const {
    return view_;
}

void FloorHost::requestData() {
    run("floorData();");
}

void FloorHost::run(const std::string& script) {
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_->GetNativeBackend()), script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void FloorHost::onMessage(wxWebViewEvent& event) {
    const std::string message = event.GetString().utf8_string();
    if (message.rfind("ckVers=", 0) == 0 && ready)
        ready(message.substr(7));
    else if (message.rfind("ckData=", 0) == 0 && dataChanged)
        dataChanged(message.substr(7));
}
