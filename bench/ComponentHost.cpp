#include "ComponentHost.h"

#include "Pellam.h"

#include <wx/sizer.h>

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
    pellam_->reloadEditor("");
}

void ComponentHost::loadData(const std::string& html) {
    pellam_->loadData(html, false);
}
