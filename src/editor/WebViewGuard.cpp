#include "WebViewGuard.h"

#include "DocumentAddress.h"

#include <algorithm>
#include <cctype>
#include <libsoup/soup.h>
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

// What showDocument gave a view: the document, its address, and how many of the loads it
// asked for the view has still to go to (a newer show may overtake an older one's load).
struct ShownDocument {
    std::string address;
    std::string html;
    int loads = 0;
};
constexpr const char* shownKey = "htmled-shown-document";

ShownDocument* shownIn(WebKitWebView* view) {
    return view ? static_cast<ShownDocument*>(g_object_get_data(G_OBJECT(view), shownKey))
                : nullptr;
}

bool isDocumentLoad(WebKitWebView* view, const char* uri) {
    // A page set as text (the view's own empty start among them) shows as about:blank; once
    // the view shows documents, a document's refresh to about:blank would blank it.
    ShownDocument* shown = shownIn(view);
    if (!shown && (g_strcmp0(uri, "about:blank") == 0 || g_strcmp0(uri, "about:srcdoc") == 0))
        return true;
    // The document's own address, once for each time it is shown: a refresh to it would
    // otherwise show it again and again.
    if (shown && shown->loads > 0 && uri && shown->address == uri) {
        --shown->loads;
        return true;
    }
    return false;
}

// No script of the document runs, even if some engine setting let its markup through, and it
// sends nothing of its own (fetches, pings, beacons, sockets); what it shows still loads.
constexpr const char* documentPolicy =
    "script-src 'none'; connect-src 'none'; worker-src 'none'; manifest-src 'none'; "
    "form-action 'none'; frame-src 'none'; child-src 'none'";

void answer(WebKitURISchemeRequest* request, GInputStream* stream, gint64 size, const char* type,
            bool withPolicy) {
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_content_type(response, type);
    if (withPolicy) {
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Security-Policy", documentPolicy);
        webkit_uri_scheme_response_set_http_headers(response, headers);
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

void refuse(WebKitURISchemeRequest* request) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not shown");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// Answers the views' requests under the program's scheme: the document itself from memory, and
// from disk only a regular file of a type that a page shows. A folder, a device, a pipe or a
// file of any other type is never read.
void onDocumentRequest(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    ShownDocument* shown = shownIn(webkit_uri_scheme_request_get_web_view(request));
    if (shown && uri && shown->address == uri) {
        GBytes* bytes = g_bytes_new(shown->html.data(), shown->html.size());
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        answer(request, stream, static_cast<gint64>(shown->html.size()), "text/html; charset=utf-8",
               true);
        g_object_unref(stream);
        g_bytes_unref(bytes);
        return;
    }
    const auto path = DocumentAddress::fileOf(uri ? uri : "");
    if (!path)
        return refuse(request);
    GFile* file = g_file_new_for_path(path->c_str());
    GFileInfo* info =
        g_file_query_info(file,
                          G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE
                                                         "," G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                          G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    gchar* mime = nullptr;
    if (info && g_file_info_get_file_type(info) == G_FILE_TYPE_REGULAR &&
        g_file_info_get_content_type(info))
        mime = g_content_type_get_mime_type(g_file_info_get_content_type(info));
    GFileInputStream* stream = nullptr;
    if (mime && DocumentAddress::isShownType(mime))
        stream = g_file_read(file, nullptr, nullptr);
    if (stream)
        answer(request, G_INPUT_STREAM(stream), g_file_info_get_size(info), mime, false);
    else
        refuse(request);
    if (stream)
        g_object_unref(stream);
    g_free(mime);
    if (info)
        g_object_unref(info);
    g_object_unref(file);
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

// Whether the navigation the engine is asking about is a link the user clicked. wx passes on
// only the address, and wx's handler runs first; an emission hook runs before any handler and
// sees the engine's whole account of the navigation.
constexpr const char* userLinkKey = "htmled-user-link";

gboolean noteUserLink(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 3 || g_value_get_enum(&values[2]) != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return TRUE;
    auto* view = G_OBJECT(g_value_get_object(&values[0]));
    auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(decision);
    const bool userLink = webkit_navigation_action_get_navigation_type(action) ==
                              WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                          webkit_navigation_action_is_user_gesture(action);
    g_object_set_data(view, userLinkKey, GINT_TO_POINTER(userLink ? 1 : 0));
    return TRUE;
}

void watchUserLinks() {
    static const bool watching = [] {
        auto* klass = g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
        g_signal_add_emission_hook(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), 0,
                                   &noteUserLink, nullptr, nullptr);
        g_type_class_unref(klass);
        return true;
    }();
    (void)watching;
}

bool isUserLink(WebKitWebView* view) {
    return g_object_get_data(G_OBJECT(view), userLinkKey) != nullptr;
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

void serveDocumentFiles(wxWebView& view) {
    auto* native = WEBKIT_WEB_VIEW(view.GetNativeBackend());
    WebKitWebContext* context = webkit_web_view_get_context(native);
    // Once per context; the mark outlives nothing the context does not.
    static const char* const registered = "htmled-document-scheme-registered";
    if (g_object_get_data(G_OBJECT(context), registered))
        return;
    const std::string scheme(DocumentAddress::scheme);
    // Local, so that a document may also show pictures by their file:// address.
    webkit_security_manager_register_uri_scheme_as_local(
        webkit_web_context_get_security_manager(context), scheme.c_str());
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &onDocumentRequest, nullptr,
                                           nullptr);
    g_object_set_data(G_OBJECT(context), registered, GINT_TO_POINTER(1));
}

void showDocument(wxWebView& view, const std::string& html,
                  const std::optional<std::filesystem::path>& file) {
    serveDocumentFiles(view);
    auto* native = WEBKIT_WEB_VIEW(view.GetNativeBackend());
    const ShownDocument* before = shownIn(native);
    const std::string address = DocumentAddress::ofDocument(file);
    const int loads = before && before->address == address ? before->loads + 1 : 1;
    auto* shown = new ShownDocument{address, html, loads};
    g_object_set_data_full(G_OBJECT(native), shownKey, shown,
                           [](gpointer data) { delete static_cast<ShownDocument*>(data); });
    webkit_web_view_load_uri(native, shown->address.c_str());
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
    // beyond the pictures, style sheets, fonts and media it names (its links' pings are
    // refused by the policy showDocument gives the document).
    webkit_settings_set_enable_javascript_markup(settings, FALSE);
    // Deprecated in WebKitGTK 2.50 but still declared (as is its sibling for pings, which no
    // longer does anything: the document's policy refuses pings instead).
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    webkit_settings_set_enable_dns_prefetching(settings, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    refuseScriptWindows(native);
    view.Bind(wxEVT_WEBVIEW_NEWWINDOW, [openLink](wxWebViewEvent& event) {
        const std::string address = event.GetURL().utf8_string();
        if (openLink && opensInBrowser(address))
            openLink(address);
    });
    watchUserLinks();
    // Refused through wx rather than behind it: wx counts a navigation it lets through as a
    // load under way until one finishes, and a refused one never would.
    view.Bind(wxEVT_WEBVIEW_NAVIGATING, [native, openLink](wxWebViewEvent& event) {
        const std::string address = event.GetURL().utf8_string();
        if (isDocumentLoad(native, address.c_str()))
            return event.Skip();
        event.Veto();
        if (openLink && isUserLink(native) && opensInBrowser(address))
            openLink(address);
    });
}

void repaintWhenUncovered() {
    // The engine's own switch, read when its first view is made; a view's hardware
    // acceleration setting, changed once it exists, stalls the page that view is loading.
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", TRUE);
}
