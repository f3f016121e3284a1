#include "MessageChannel.h"

#include "EditorText.h"
#include "editor_texts.h"

namespace {

// What the page's sender puts before each message it posts to its own window, so that the
// bridge leaves any other posted message alone.
constexpr std::string_view senderMark = "htmled-host:";

} // namespace

MessageChannel::MessageChannel(WebEngine& engine, const EditorEvents& events, ChannelLimits limits)
    : commands_(engine, limits), messages_(engine, commands_, events, limits) {}

std::string MessageChannel::bridgeScript() {
    std::string script(editor_texts::bridge_js());
    EditorText::replaceAll(script, "%handler%", messageHandlerName);
    // A message as long as this in UTF-16 units is longer than that in UTF-8 bytes.
    EditorText::replaceAll(script, "%limit%", std::to_string(ChannelLimits{}.maxDocumentBytes + 7));
    EditorText::replaceAll(script, "%mark%", senderMark);
    return script;
}

std::string MessageChannel::senderScript() {
    std::string script(editor_texts::bridge_sender_js());
    EditorText::replaceAll(script, "%mark%", senderMark);
    return script;
}

void MessageChannel::loadHTML(const std::string& html, bool scrollWhenReady) {
    if (html.empty())
        return;
    messages_.scrollWhenReady(scrollWhenReady);
    messages_.loadSent();
    commands_.loadHTML(html);
}

uint64_t MessageChannel::requestDocument() {
    const uint64_t number = messages_.expectAnswer();
    commands_.report(number);
    return number;
}

void MessageChannel::forgetPage() {
    messages_.forgetPage();
    // Before the new page makes its editor, which writes the document into the frame.
    commands_.repeatBase();
}
