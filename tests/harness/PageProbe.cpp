#include "PageProbe.h"

#include "EventWait.h"

#include <memory>
#include <webkit2/webkit2.h>
#include <wx/webview.h>

namespace testing_support {

namespace {
struct Outcome {
    bool done = false;
    std::optional<std::string> value;
};

void finished(GObject* source, GAsyncResult* result, gpointer data) {
    // The holder keeps the outcome alive even when the test stopped waiting for it.
    std::unique_ptr<std::shared_ptr<Outcome>> holder(static_cast<std::shared_ptr<Outcome>*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value) {
        gchar* text = jsc_value_to_string(value);
        (*holder)->value = text;
        g_free(text);
        g_object_unref(value);
    } else if (error) {
        g_error_free(error);
    }
    (*holder)->done = true;
}
} // namespace

std::optional<std::string> evalInPage(wxWebView* view, const std::string& expression) {
    auto outcome = std::make_shared<Outcome>();
    const std::string script = "String(" + expression + ")";
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view->GetNativeBackend()), script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, &finished, new std::shared_ptr<Outcome>(outcome));
    waitUntil([&] { return outcome->done; }, 10s);
    return outcome->value;
}

} // namespace testing_support
