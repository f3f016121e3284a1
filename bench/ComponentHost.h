#pragma once
// The editor component itself (Pellam), made and loaded the way the main window does it.

#include "EditorHost.h"

class Pellam;

class ComponentHost : public EditorHost {
public:
    void create(wxWindow* parent) override;
    void loadData(const std::string& html) override;
    wxWebView* webView() const override;
    void requestData() override;

private:
    Pellam* pellam_ = nullptr;
};
