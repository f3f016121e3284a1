#pragma once
// The thinnest wxWebView host of CKEditor the component is compared with: a static page
// (bench/bare.html) with the component's creation options, wx's own script message handler as
// the bridge, and the document sent with wx's RunScriptAsync.

#include "EditorHost.h"

class wxWebView;
class wxWebViewEvent;

class BareHost : public EditorHost {
public:
    void create(wxWindow* parent) override;
    void loadData(const std::string& html) override;

private:
    void onMessage(wxWebViewEvent& event);
    wxWebView* view_ = nullptr;
};
