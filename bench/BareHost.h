#pragma once
// The thinnest wxWebView host of CKEditor the component is compared with: a static page
// (bench/bare.html) with the component's creation options, wx's own script message handler as
// the bridge, and the document sent with wx's RunScriptAsync. With `nativeEvaluate` the document
// goes through WebKit's own evaluate call instead, skipping wx's eval wrapper and its second
// escaping: the floor any wx host can reach.

#include "EditorHost.h"

class wxWebView;
class wxWebViewEvent;

class BareHost : public EditorHost {
public:
    explicit BareHost(bool nativeEvaluate, bool stock = false)
        : nativeEvaluate_(nativeEvaluate), stock_(stock) {}
    void create(wxWindow* parent) override;
    void loadData(const std::string& html) override;
    wxWebView* webView() const override;
    void requestData() override;

private:
    void onMessage(wxWebViewEvent& event);
    void run(const std::string& script);
    bool nativeEvaluate_;
    bool stock_;
    wxWebView* view_ = nullptr;
};
