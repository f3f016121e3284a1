#pragma once
// A host made of one static page of the benchmark's own (bench/pages/, laid out beside the
// benchmark as bench/<file>): the web view, wx's script message handler "bare" as the bridge,
// and the page's own functions to put a document in and to report it. The bare CKEditor host
// and the engine's floor differ only in their page.

#include "EditorHost.h"

#include <string>

class wxWebView;
class wxWebViewEvent;

class PageHost : public EditorHost {
public:
    struct Page {
        /// The page's file name and what follows it in its address.
        std::string file;
        std::string query;
        /// The page function that takes the document as its one string argument.
        std::string loadFunction;
        /// The script that has the page post "ckData=" + its document.
        std::string reportScript;
        /// Scripts go through WebKit's own evaluate call, skipping wx's eval wrapper and its
        /// second escaping; else through wx's RunScriptAsync.
        bool nativeEvaluate = true;
    };
    explicit PageHost(Page page) : page_(std::move(page)) {}

    void create(wxWindow* parent) override;
    void loadData(const std::string& html) override;
    wxWebView* webView() const override { return view_; }
    void requestData() override;

private:
    void onMessage(wxWebViewEvent& event);
    void run(const std::string& script);

    Page page_;
    wxWebView* view_ = nullptr;
};
