#include "EditorText.h"

#include <cmath>
#include <cstdio>

namespace EditorText {

std::string jsStringBody(std::string_view text) {
    std::string out;
    appendJsStringBody(out, text);
    return out;
}

void appendJsStringBody(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + text.size() / 16 + 16);
    size_t run = 0; // start of the current run of bytes that need no escape
    auto flush = [&](size_t end) { out.append(text.data() + run, end - run); };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        size_t width = 1;
        char buf[8];
        switch (c) {
        case '\\':
            escape = "\\\\";
            break;
        case '\'':
            escape = "\\'";
            break;
        case '"':
            escape = "\\\"";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '<':
            // "</script>" must not close a script element that a literal ever lands in.
            if (i + 1 < text.size() && text[i + 1] == '/')
                escape = "<\\";
            break;
        case 0xE2:
            // U+2028 and U+2029 end a line inside older JavaScript string literals.
            if (i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                 static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                escape = static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                width = 3;
            }
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                escape = buf;
            }
        }
        if (!escape)
            continue;
        flush(i);
        out += escape;
        i += width - 1;
        run = i + 1;
    }
    flush(text.size());
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string cleanEndOfLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string urlPath(const std::filesystem::path& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path.native()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                          c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool replaceFirst(std::string& text, std::string_view what, std::string_view with) {
    const auto pos = text.find(what);
    if (what.empty() || pos == std::string::npos)
        return false;
    text.replace(pos, what.size(), with);
    return true;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty())
        return;
    std::string out;
    size_t from = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, from)) {
        out.append(text, from, pos - from);
        out += with;
        from = pos + what.size();
    }
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t from = 0;
    for (;;) {
        const auto pos = text.find(separator, from);
        parts.emplace_back(text.substr(from, pos == std::string_view::npos ? pos : pos - from));
        if (pos == std::string_view::npos)
            break;
        from = pos + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

long long readWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate instead of overflowing; no count or index of the channel comes near this.
        if (value > 100000000000000LL)
            continue;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

size_t utf8Offset(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t n = 0; n < count && pos < text.size(); ++n) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return pos;
}

} // namespace EditorText
