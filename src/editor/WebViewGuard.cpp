#include "WebViewGuard.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <webkit2/webkit2.h>
#include <wx/webview.h>

namespace {

using Constructor = GObject* (*)(GType, guint, GObjectConstructParam*);
Constructor stockContextConstructor = nullptr;

// WebKit offers no way to make the default web context ephemeral, and wx makes its views with
// the default context; the context's data manager is a construct-only property, so the
// context's constructor hands it an ephemeral one when nobody chose a manager.
GObject* ephemeralContextConstructor(GType type, guint count, GObjectConstructParam* params) {
    for (guint i = 0; i < count; ++i) {
        if (g_strcmp0(g_param_spec_get_name(params[i].pspec), "website-data-manager") == 0 &&
            g_value_get_object(params[i].value) == nullptr)
            g_value_take_object(params[i].value, webkit_website_data_manager_new_ephemeral());
    }
    return stockContextConstructor(type, count, params);
}

bool isDocumentLoad(const char* uri) {
    return g_strcmp0(uri, "about:blank") == 0 || g_strcmp0(uri, "about:srcdoc") == 0 ||
           g_strcmp0(uri, documentAddress) == 0;
}

// A script's window.open during a click makes the engine ask for a new view, and on the way
// the engine reads the request's window features unset and aborts the whole process, before
// wx can refuse. The page never gets to ask: in every frame, before the document's own
// scripts run, window.open becomes a fixed function that opens nothing, as the pop-up
// blocker's answer would be.
constexpr const char* noWindowOpenScript =
    "Object.defineProperty(window, 'open', {value: function open() { return null; },"
    " writable: false, configurable: false, enumerable: true});";

void refuseScriptWindows(WebKitWebView* native) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(native);
    WebKitUserScript* script =
        webkit_user_script_new(noWindowOpenScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

using LinkHandler = std::function<void(const std::string&)>;

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (isDocumentLoad(uri))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    const auto& openLink = *static_cast<LinkHandler*>(data);
    const std::string address = uri ? uri : "";
    if (openLink &&
        webkit_navigation_action_get_navigation_type(action) ==
            WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
        webkit_navigation_action_is_user_gesture(action) && opensInBrowser(address))
        openLink(address);
    return TRUE;
}

void forgetLinkHandler(gpointer data, GClosure*) {
    delete static_cast<LinkHandler*>(data);
}

} // namespace

void useEphemeralWebData() {
    if (stockContextConstructor)
        return;
    auto* klass = G_OBJECT_CLASS(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT));
    stockContextConstructor = klass->constructor;
    klass->constructor = &ephemeralContextConstructor;
}

bool opensInBrowser(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

void showDocument(wxWebView& view, const std::string& html) {
    auto* native = WEBKIT_WEB_VIEW(view.GetNativeBackend());
    WebKitWebContext* context = webkit_web_view_get_context(native);
    // Once per context; the mark outlives nothing the context does not.
    static const char* const registered = "htmled-document-scheme-registered";
    if (!g_object_get_data(G_OBJECT(context), registered)) {
        const std::string scheme(documentAddress, std::string_view(documentAddress).find(':'));
        webkit_security_manager_register_uri_scheme_as_local(
            webkit_web_context_get_security_manager(context), scheme.c_str());
        g_object_set_data(G_OBJECT(context), registered, GINT_TO_POINTER(1));
    }
    view.SetPage(wxString::FromUTF8(html), documentAddress);
}

void keepOnDocument(wxWebView& view, std::function<void(const std::string& url)> openLink) {
    // wx refuses new windows itself and reports them as events, without telling whether the
    // user asked for one. The engine's pop-up blocker, kept on here, stops every window a
    // script opens on its own, so a request that gets this far comes from the user's click.
    auto* native = WEBKIT_WEB_VIEW(view.GetNativeBackend());
    WebKitSettings* settings = webkit_web_view_get_settings(native);
    // A document's own scripts never run here: the engine leaves every script element and
    // event handler out of the page as it parses it, while the program's own scripts still
    // run. So nothing a document does opens a dialog or a print dialog, or sends anything
    // beyond the pictures, style sheets, fonts and media it names; nor do its links ping.
    webkit_settings_set_enable_javascript_markup(settings, FALSE);
    webkit_settings_set_enable_hyperlink_auditing(settings, FALSE);
    webkit_settings_set_enable_dns_prefetching(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    refuseScriptWindows(native);
    view.Bind(wxEVT_WEBVIEW_NEWWINDOW, [openLink](wxWebViewEvent& event) {
        const std::string address = event.GetURL().utf8_string();
        if (openLink && opensInBrowser(address))
            openLink(address);
    });
    // Runs after wx's handler, for whatever wx lets through.
    g_signal_connect_data(native, "decide-policy", G_CALLBACK(&onDecidePolicy),
                          new LinkHandler(std::move(openLink)), &forgetLinkHandler,
                          GConnectFlags(0));
}

void repaintWhenUncovered() {
    // The engine's own switch, read when its first view is made; a view's hardware
    // acceleration setting, changed once it exists, stalls the page that view is loading.
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", TRUE);
}
