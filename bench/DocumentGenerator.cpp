#include "DocumentGenerator.h"

#include <string_view>

namespace {

void appendBlock(std::string& out, size_t n) {
    const std::string i = std::to_string(n);
    out += "<h2>Section " + i + "</h2>\n";
    out +=
        "<p>Paragraph " + i +
        " with <strong>bold</strong>, <em>italic</em>, <u>underlined</u> text and a "
        "<a href=\"https://example.org/page/" +
        i +
        "\">link</a>. It's the writer's \"quoted\" phrase, a back\\slash, "
        "caf\xC3\xA9, na\xC3\xAFve, \xE2\x82\xAC 12, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.</p>\n";
    out += "<ul><li>First point " + i +
           "</li><li>Second point with <code>code()</code></li>"
           "<li>Third point &amp; more</li></ul>\n";
    if (n % 4 == 0)
        out += "<table border=\"1\"><tbody><tr><th>Key</th><th>Value</th></tr><tr><td>row " + i +
               "</td><td>" + std::to_string(n * 7) + "</td></tr></tbody></table>\n";
    if (n % 5 == 0)
        out += "<pre>line one of " + i + "\n    indented line\n\ttabbed line</pre>\n";
    if (n % 3 == 0)
        out += "<blockquote><p>A quotation in block " + i + ".</p></blockquote>\n";
}

} // namespace

std::string generateDocument(size_t bytes, const std::string& marker) {
    constexpr std::string_view head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                      "<title>Benchmark document</title>\n</head>\n<body>\n";
    const std::string tail =
        "<p id=\"" + marker + "\">End of the document.</p>\n</body>\n</html>\n";
    std::string out(head);
    out.reserve(bytes + 4096);
    for (size_t n = 1; out.size() + tail.size() < bytes; ++n)
        appendBlock(out, n);
    out += tail;
    return out;
}
