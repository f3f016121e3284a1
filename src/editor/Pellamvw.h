#pragma once
// The editor view: a panel that holds one wxWebView (WebKitGTK) showing the generated CKEditor
// page. The page logic lives in three toolkit-free pieces that the view wires together and
// forwards to: PageBuilder (the page, its file and the creation script), MessageChannel (page
// messages and commands into the page) and EditorAssets (CKEditor's folders, skin, toolbar
// file and print patch). The view is their web engine: it runs scripts and loads pages.
// Composition rather than a subclass of the web view, because wx creates its web views through
// a backend factory; the panel is the view as its owner sees it, and webView() is the engine.
//
// The page talks to the host through WebKit's own script message handler, registered together
// with the bridge user script (top frame only) when the view is made, before its first page.
// Commands go out through WebKit's evaluate call, fire-and-forget: no nested event loop and no
// second escaping pass as wx's RunScript would add. Page messages are queued by the channel
// (bounded, see MessageChannel.h) and handled on the next turn of the event loop, in the order
// the page sent them; messages still queued when the view is destroyed are dropped with it.
//
// Opening: the print patch is tried when the view is made; its first page, from its own
// settings, is built on the next turn of the event loop unless the owner has loaded one by
// then (so the owner's handlers hear about that page's failures).
//
// The owner (Pellam) owns the view; the view owns its web view, its page file and the three
// pieces. The process state is shared by every view and outlives them.

#include "EditorAssets.h"
#include "EditorCore.h"
#include "MessageChannel.h"
#include "PageBuilder.h"

#include <memory>
#include <wx/panel.h>

class wxWebView;
class wxWebViewEvent;

class Pellamvw : public wxPanel, public EditorSettings, public EditorEvents, private WebEngine {
public:
    Pellamvw(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(300, 300));
    ~Pellamvw() override;

    void insertHTML(const std::string& html) { channel_.insertHTML(html); }
    void insertText(const std::string& text) { channel_.insertText(text); }
    /// Builds a new editor page with `html` as its document and loads it.
    void loadEditor(const std::string& html) { page_.loadEditor(html); }
    /// Replaces CKEditor's document; an empty `html` does nothing at all.
    void loadHTML(const std::string& html, bool scrollWhenReady) {
        channel_.loadHTML(html, scrollWhenReady);
    }
    /// Where the document's relative references resolve from now on (a folder address of
    /// the program's scheme); empty: nowhere.
    void setBase(const std::string& address) { channel_.setBase(address); }
    /// What assistive technology calls the document being edited.
    void setName(const std::string& name) { channel_.setName(name); }
    void scrollBottom() { channel_.scrollBottom(); }
    void scrollTop() { channel_.scrollTop(); }
    /// Runs an empty script; it has no effect in the page.
    void source() { channel_.source(); }
    /// Asks the page for its document now; the answer is raised as ckDocument(number, ...).
    uint64_t requestDocument() { return channel_.requestDocument(); }
    /// Asks the page where the user is; the answer is raised as ckPlace.
    void askPlace() { channel_.askPlace(); }
    /// Puts the user back where a ckPlace said, with the focus in CKEditor.
    void restorePlace(const std::string& place) { channel_.restorePlace(place); }
    /// Nobody waits for the answer to `number` any more; should it still come, it counts as a
    /// report.
    void forgetRequest(uint64_t number) { channel_.forgetRequest(number); }
    /// Edits the document as the Edit menu asks, in order with everything else sent.
    void edit(PageCommands::Edit command) { channel_.edit(command); }
    /// Answers whether there is something to undo in the editor.
    void askCanUndo(std::function<void(bool)> answer) { channel_.askCanUndo(std::move(answer)); }

    /// The document as the page last reported it.
    const std::string& reportedDocument() const { return channel_.rawHTML(); }

    /// The web engine inside the view.
    wxWebView* webView() const { return web_; }
    /// The page file the view last wrote; empty before the first page.
    std::filesystem::path pageFile() const {
        return page_.pageFile().value_or(std::filesystem::path());
    }

    /// The state every view of this process shares.
    static EditorProcess& processState();

private:
    void runScript(const std::string& script) override;
    void runEditingCommand(const std::string& name) override;
    void ask(const std::string& expression, std::function<void(bool)> answer) override;
    void nextTurn(std::function<void()> call) override;
    void loadPage(const std::filesystem::path& file) override;
    bool userJustActed() override;

    static void onScriptMessage(void* manager, void* result, void* self);
    void onNavigating(wxWebViewEvent& event);
    void onLoaded(wxWebViewEvent& event);
    static int onUserInput(void* widget, void* event, void* self);
    void takeMessage(std::string_view message);

    EditorAssets assets_;
    PageBuilder page_;
    MessageChannel channel_;
    wxWebView* web_ = nullptr;
    void* contentManager_ = nullptr;
    // The address of the page the view itself is loading, until the engine asks to go there:
    // the one navigation the view lets through. Every other one, of any frame, is refused.
    std::string pageLoadAllowed_;
    // When the user last pressed a key or a mouse button in the view (monotonic, microseconds).
    int64_t lastUserInput_ = 0;
    // Calls queued for a later turn hold a weak reference: they do nothing once the view is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
