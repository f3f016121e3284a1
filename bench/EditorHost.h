#pragma once
// One CKEditor host under measurement, as the benchmark drives it: make the view (which starts
// loading the editor page), replace the document, and hear the two reports that matter.

#include <functional>
#include <string>

class wxWindow;
class wxWebView;

class EditorHost {
public:
    virtual ~EditorHost() = default;
    /// Makes the view in `parent` and starts the editor page.
    virtual void create(wxWindow* parent) = 0;
    /// Replaces CKEditor's document with `html`.
    virtual void loadData(const std::string& html) = 0;
    /// The web view that shows the editor page.
    virtual wxWebView* webView() const = 0;
    /// Asks for the whole current document; it comes back through dataChanged.
    virtual void requestData() = 0;

    /// The CKEditor instance is ready; its version.
    std::function<void(const std::string&)> ready;
    /// The editor reported its whole document.
    std::function<void(const std::string&)> dataChanged;
    /// The web view finished loading the editor page (not its start-up about:blank).
    std::function<void()> pageLoaded;
};
