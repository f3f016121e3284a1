#pragma once
// Text helpers of the editor component: joining data into page source and scripts safely, and
// the small string operations the page builder and the message channel share. No toolkit here.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace EditorText {

/// `text` as the inside of a single- or double-quoted JavaScript string literal: backslash,
/// both quotes, CR, LF, the other control characters, U+2028, U+2029 and "</" are escaped, so
/// the literal holds exactly `text` and "</script>" inside it ends nothing.
std::string jsStringBody(std::string_view text);
/// jsStringBody appended to `out`: a large text is escaped straight into the script it goes in.
void appendJsStringBody(std::string& out, std::string_view text);

/// `text` with "&", "<" and ">" as character references, for the content of a text area.
std::string htmlEscape(std::string_view text);

/// `text` without any carriage return or line feed; lines are joined without a space.
std::string cleanEndOfLine(std::string_view text);

/// A native path written for a file URL's path: unreserved characters and "/" stay, every
/// other byte becomes %XX, so spaces, "#", "%" or quotes in a folder name break nothing.
std::string urlPath(const std::filesystem::path& path);

/// Replaces the first occurrence of `what` in `text`; true when there was one.
bool replaceFirst(std::string& text, std::string_view what, std::string_view with);
/// Replaces every occurrence, left to right, never rescanning inserted text.
void replaceAll(std::string& text, std::string_view what, std::string_view with);

/// Splits at every `separator`; an empty text gives no parts.
std::vector<std::string> split(std::string_view text, char separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);

/// ASCII lower case; other characters stay as they are.
std::string asciiLower(std::string_view text);

/// A text read as a decimal number and truncated to a whole number, the lenient way: leading
/// blanks, a sign, digits and a fraction are read until the first other character; a text that
/// does not start like a number reads as 0.
long long readWholeNumber(std::string_view text);

/// The byte offset of the character `count` characters into UTF-8 `text` (its size if shorter).
size_t utf8Offset(std::string_view text, size_t count);

} // namespace EditorText
