#include "Pellamvw.h"

#include "SpellChecking.h"
#include "WebViewGuard.h"

#include <webkit2/webkit2.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace {
WebKitWebView* nativeView(wxWebView* web) {
    return WEBKIT_WEB_VIEW(web->GetNativeBackend());
}
} // namespace

EditorProcess& Pellamvw::processState() {
    static EditorProcess process;
    return process;
}

Pellamvw::Pellamvw(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER), assets_(processState(), *this),
      page_(*this, assets_, *this, processState(), *this), channel_(*this, *this) {
    useEphemeralWebData();
    repaintWhenUncovered();
    web_ = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, size);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(web_, 1, wxEXPAND);
    SetSizer(sizer);

    // A transparent engine shows the panel's colour until the page paints, so a dark desktop
    // sees no white flash while CKEditor loads. It must stay transparent rather than take the
    // panel's colour: the view's colour is also the canvas of CKEditor's editing frame, and a
    // document without colours of its own would show black text on the window's grey.
    const GdkRGBA rgba{0.0, 0.0, 0.0, 0.0};
    webkit_web_view_set_background_color(nativeView(web_), &rgba);

    SpellChecking::enable(webkit_web_view_get_context(nativeView(web_)));
    // The document's own pictures, style sheets and fonts come through the program's scheme.
    serveDocumentFiles(*web_);

    assets_.patchCK();

    // The request transport: the bridge and its handler exist before the first page loads.
    // Registered through WebKit directly, since wx's own registration runs a script in a
    // nested event loop. The handler lives in a script world of its own, which only the bridge
    // shares, in the top frame: no script of a page or of any frame can post to it. The page
    // title carries no messages.
    auto* manager = webkit_web_view_get_user_content_manager(nativeView(web_));
    contentManager_ = manager;
    const std::string handler(MessageChannel::messageHandlerName);
    const std::string world(MessageChannel::bridgeWorldName);
    g_signal_connect(manager, ("script-message-received::" + handler).c_str(),
                     G_CALLBACK(&Pellamvw::onScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, handler.c_str(),
                                                                         world.c_str());
    WebKitUserScript* bridge = webkit_user_script_new_for_world(
        MessageChannel::bridgeScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, bridge);
    webkit_user_script_unref(bridge);
    WebKitUserScript* sender = webkit_user_script_new(
        MessageChannel::senderScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, sender);
    webkit_user_script_unref(sender);

    // Before the engine sees them: a request for the desktop's file chooser counts only right
    // after the user pressed something in the view.
    g_signal_connect(nativeView(web_), "button-press-event", G_CALLBACK(&Pellamvw::onUserInput),
                     this);
    g_signal_connect(nativeView(web_), "key-press-event", G_CALLBACK(&Pellamvw::onUserInput), this);

    web_->Bind(wxEVT_WEBVIEW_NAVIGATING, &Pellamvw::onNavigating, this);
    web_->Bind(wxEVT_WEBVIEW_LOADED, &Pellamvw::onLoaded, this);

    CallAfter([this] { page_.loadFirstPage(); });
}

Pellamvw::~Pellamvw() {
    // The web view outlives this body by a little (children go in wxWindow's destructor).
    g_signal_handlers_disconnect_by_data(contentManager_, this);
    g_signal_handlers_disconnect_by_data(nativeView(web_), this);
}

int Pellamvw::onUserInput(void*, void*, void* self) {
    static_cast<Pellamvw*>(self)->lastUserInput_ = g_get_monotonic_time();
    return FALSE;
}

bool Pellamvw::userJustActed() {
    // A click or a key on the dialog's button reaches the host well inside this.
    constexpr int64_t moment = 2 * G_USEC_PER_SEC;
    return lastUserInput_ != 0 && g_get_monotonic_time() - lastUserInput_ < moment;
}

void Pellamvw::onScriptMessage(void*, void* result, void* self) {
    auto* view = static_cast<Pellamvw*>(self);
    JSCValue* value =
        webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(result));
    if (!jsc_value_is_string(value))
        return;
    gchar* text = jsc_value_to_string(value);
    view->takeMessage(text);
    g_free(text);
}

void Pellamvw::takeMessage(std::string_view message) {
    // Handled on a later turn of the loop, outside WebKit's callback; one turn serves
    // whatever the channel holds by then, and a queued turn dies with the view.
    if (channel_.post(message))
        nextTurn([this] { channel_.handlePending(); });
}

void Pellamvw::onNavigating(wxWebViewEvent& event) {
    // The view goes only where it sends itself: to the editor page it is loading, once. A file
    // dropped on it, a refresh, a link, a form or a script would otherwise replace the editor
    // or its editing frame, and the document with it; the engine does not say which frame
    // asks, so the editor page's own address, asked for a second time, is refused as well.
    // Addresses are compared as files, so a temporary folder whose name the engine writes
    // with other escapes still matches.
    const wxString url = event.GetURL();
    const bool expected =
        !pageLoadAllowed_.empty() && url.StartsWith("file:") &&
        wxFileSystem::URLToFileName(url).GetFullPath().utf8_string() == pageLoadAllowed_;
    if (expected)
        pageLoadAllowed_.clear();
    else
        event.Veto();
}

void Pellamvw::onLoaded(wxWebViewEvent& event) {
    event.Skip();
    // A new web view reports a load of about:blank; only our own pages get an editor.
    if (event.GetURL().StartsWith("about:"))
        return;
    // The page before may still have been reporting while this one loaded; from here on only
    // this page speaks, and it names its own file-browser callback afresh.
    channel_.forgetPage();
    page_.documentComplete();
}

void Pellamvw::runScript(const std::string& script) {
    webkit_web_view_evaluate_javascript(nativeView(web_), script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void Pellamvw::runEditingCommand(const std::string& name) {
    webkit_web_view_execute_editing_command(nativeView(web_), name.c_str());
}

void Pellamvw::ask(const std::string& expression, std::function<void(bool)> answer) {
    // The engine keeps its view until it has answered, so the answer always comes (a caller
    // may be counting on it); it says false once this view has gone.
    struct Asked {
        std::weak_ptr<bool> alive;
        std::function<void(bool)> answer;
    };
    webkit_web_view_evaluate_javascript(
        nativeView(web_), expression.data(), static_cast<gssize>(expression.size()), nullptr,
        nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
            bool yes = false;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(
                    WEBKIT_WEB_VIEW(source), result, nullptr)) {
                yes = jsc_value_to_boolean(value);
                g_object_unref(value);
            }
            asked->answer(yes && !asked->alive.expired());
        },
        new Asked{alive_, std::move(answer)});
}

void Pellamvw::nextTurn(std::function<void()> call) {
    // At idle priority, below input, drawing and timers: between the pieces of a large document
    // or after a large report the program's thread is free for the user first. A call still
    // queued when the view goes is dropped.
    struct Turn {
        std::weak_ptr<bool> alive;
        std::function<void()> call;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            auto* turn = static_cast<Turn*>(data);
            if (turn->alive.lock())
                turn->call();
            return G_SOURCE_REMOVE;
        },
        new Turn{alive_, std::move(call)}, [](gpointer data) { delete static_cast<Turn*>(data); });
}

void Pellamvw::loadPage(const std::filesystem::path& file) {
    pageLoadAllowed_ = file.native();
    web_->LoadURL(wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(file.native()))));
}
