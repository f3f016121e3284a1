#include "ComponentHost.h"

#include "Pellam.h"
#include "Pellamvw.h"

#include <wx/sizer.h>
#include <wx/webview.h>

void ComponentHost::create(wxWindow* parent) {
    pellam_ = new Pellam(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize());
    parent->GetSizer()->Add(pellam_, 1, wxEXPAND);
    parent->Layout();
    pellam_->ckSkin = "moono-lisa";
    pellam_->ckReady = [this](const std::string& version) {
        if (ready)
            ready(version);
    };
    pellam_->ckDataChanged = [this](const std::string& html) {
        if (dataChanged)
            dataChanged(html);
    };
    // Watched beside the view's own handler, which still runs (Skip).
    pellam_->Pellamvw1->webView()->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        event.Skip();
        if (!event.GetURL().StartsWith("about:") && pageLoaded)
            pageLoaded();
    });
    pellam_->reloadEditor("");
}

void ComponentHost::loadData(const std::string& html) {
    pellam_->loadData(html, false);
}

wxWebView* ComponentHost::webView() const {
    return pellam_->Pellamvw1->webView();
}

void ComponentHost::requestData() {
    pellam_->requestDocument([this](std::optional<std::string> document) {
        if (document && dataChanged)
            dataChanged(*document);
    });
}
