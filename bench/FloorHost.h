#pragma once
// The web engine's floor for typing: a plain WebKitGTK view (through wxWebView, as the other
// hosts) whose page holds the document in an iframe with a contenteditable body
// (bench/floor.html). No editor runs; a document goes in with document.write, sent with
// WebKit's own evaluate call.

#include "EditorHost.h"

class wxWebView;
class wxWebViewEvent;

class FloorHost : public EditorHost {
public:
    void create(wxWindow* parent) override;
    void loadData(const std::string& html) override;
    wxWebView* webView() const override;
    void requestData() override;

private:
    void onMessage(wxWebViewEvent& event);
    void run(const std::string& script);
    wxWebView* view_ = nullptr;
};
