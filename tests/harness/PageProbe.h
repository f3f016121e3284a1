#pragma once
// Reads values out of a live page for GUI tests: runs a script through WebKit and waits, with
// the event loop running, for its result as text.

#include <optional>
#include <string>

class wxWebView;

namespace testing_support {

/// The value of `expression` in `view`'s top frame, as text; nothing on a script error or
/// when no result came within the wait.
std::optional<std::string> evalInPage(wxWebView* view, const std::string& expression);

} // namespace testing_support
