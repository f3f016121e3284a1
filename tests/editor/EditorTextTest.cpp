/*
 * Checks the EditorText helpers one test at a time: quoting for script string literals, HTML
 * escaping, line-end removal, URL path escaping, replacement that does not rescan, split and join,
 * lenient number reading, UTF-8 offsets and ASCII lower-casing. Each test calls the helpers
 * directly on literal inputs and compares exact outputs, so a change to any escaping rule fails
 * here.
 */
#include "EditorText.h"

#include <gtest/gtest.h>

using namespace EditorText;

// Quotes, backslashes, CR, LF and tab become backslash escapes. "</" gets its slash escaped while
// a bare "<" stays. Non-ASCII text passes unchanged, and the embedded NUL becomes \x00; the
// explicit length 7 is what keeps the NUL in the string.
TEST(EditorText, jsStringBodyKeepsEveryTextIntactInsideAQuotedLiteral) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text", "plain text"},
        {"it's", "it\\'s"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"a\r\nb\nc", "a\\r\\nb\\nc"},
        {"tab\there", "tab\\there"},
        {"x\xE2\x80\xA8y\xE2\x80\xA9z", "x\\u2028y\\u2029z"},
        {"</script><p>", "<\\/script><p>"},
        {"a < b", "a < b"},
        {"Grüße — 日本語 😀 \xE2\x80\x94", "Grüße — 日本語 😀 \xE2\x80\x94"},
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsStringBody(c.in), c.out) << c.in;
}

TEST(EditorText, htmlEscapeTurnsAmpersandAndAngleBracketsIntoReferences) {
    EXPECT_EQ(htmlEscape("</textarea><b>&amp;</b>"),
              "&lt;/textarea&gt;&lt;b&gt;&amp;amp;&lt;/b&gt;");
    EXPECT_EQ(htmlEscape("%HTML% 'quotes' \"stay\""), "%HTML% 'quotes' \"stay\"");
}

TEST(EditorText, cleanEndOfLineJoinsLinesWithoutASpace) {
    EXPECT_EQ(cleanEndOfLine("a\r\nb\nc\rd"), "abcd");
}

TEST(EditorText, urlPathEscapesEverythingButUnreservedCharactersAndSlashes) {
    EXPECT_EQ(urlPath("/opt/My Apps/ed#1/100%"), "/opt/My%20Apps/ed%231/100%25");
    EXPECT_EQ(urlPath("/home/ü"), "/home/%C3%BC");
}

// replaceFirst on "%a% %a%" changes only the first match, to "%a%%a%". replaceAll then wraps each
// of the three occurrences once, so copies it has just inserted are never matched again.
TEST(EditorText, replaceFirstAndReplaceAllNeverRescanWhatTheyInserted) {
    std::string text = "%a% %a%";
    EXPECT_TRUE(replaceFirst(text, "%a%", "%a%%a%"));
    EXPECT_EQ(text, "%a%%a% %a%");
    replaceAll(text, "%a%", "[%a%]");
    EXPECT_EQ(text, "[%a%][%a%] [%a%]");
    EXPECT_FALSE(replaceFirst(text, "missing", "x"));
}

TEST(EditorText, splitGivesNoPartsForAnEmptyText) {
    EXPECT_TRUE(split("", ',').empty());
    EXPECT_EQ(split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(join({"a", "b"}, ","), "a,b");
}

// Reading stops at the first non-digit, and empty or non-numeric text gives 0. For example, "12ab"
// gives 12 and "3.9" gives 3, while a leading space or sign is accepted.
TEST(EditorText, readWholeNumberReadsLikeALenientDecimalConversion) {
    const struct {
        std::string in;
        long long out;
    } cases[] = {{"0003", 3}, {"12ab", 12}, {"", 0},   {"Init", 0},
                 {"-5", -5},  {"3.9", 3},   {" 7", 7}, {"+2", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(readWholeNumber(c.in), c.out) << c.in;
}

// utf8Offset turns a character count into a byte offset, clamped to the text's end: one character
// of "äbc" is two bytes, and 5 in "ab" gives 2. asciiLower leaves non-ASCII letters as they are.
TEST(EditorText, utf8OffsetCountsCharactersNotBytes) {
    EXPECT_EQ(utf8Offset("äbc", 1), 2u);
    EXPECT_EQ(utf8Offset("ab", 5), 2u);
    EXPECT_EQ(asciiLower("Moono-Lisa Ä"), "moono-lisa Ä");
}
