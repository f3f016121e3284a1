#include "TextFileDecoding.h"

#include "DocumentLimit.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <glib.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TextFileDecoding {
namespace {

using GCharPtr = std::unique_ptr<gchar, decltype(&g_free)>;

// Browsers look for a declared charset only near the start; so do we.
constexpr size_t declarationWindow = 4096;

bool startsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

char lower(char c) {
    return g_ascii_tolower(c);
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool wordAt(std::string_view text, size_t at, std::string_view word) {
    return at + word.size() <= text.size() && sameWord(text.substr(at, word.size()), word);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameChar(char c) {
    return g_ascii_isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
}

// glib's check is strict (no overlong forms, no surrogates) and, given a length, also fails
// on a NUL byte, which is exactly the binary-file test we want.
bool isCleanUtf8(const char* data, size_t size) {
    return size == 0 || g_utf8_validate_len(data, size, nullptr);
}

// Control bytes other than the usual white space mark a binary file once the bytes are not
// UTF-8; in every encoding we decode from they mean the same as in ASCII.
bool hasNoControlBytes(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && !isSpace(c)) || b == 0x7F;
    });
}

// Bytes that hold well-formed UTF-8 characters beside ones that are not are damaged UTF-8,
// not Windows-1252: reading them as Windows-1252 would garble every one of those characters.
bool holdsUtf8Characters(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t length = b >= 0xF5 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (length && i + length <= bytes.size() &&
            g_utf8_validate_len(bytes.data() + i, length, nullptr))
            return true;
    }
    return false;
}

std::optional<std::string> convert(std::string_view bytes, const char* from) {
    gsize written = 0;
    GError* error = nullptr;
    GCharPtr converted(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", from,
                                 nullptr, &written, &error),
                       &g_free);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (!isCleanUtf8(converted.get(), written))
        return std::nullopt;
    return std::string(converted.get(), written);
}

std::optional<Decoded> fromUtf16(const std::string& bytes, const char* encoding) {
    if ((bytes.size() - 2) % 2 != 0)
        return std::nullopt;
    auto text = convert(std::string_view(bytes).substr(2), encoding);
    if (!text)
        return std::nullopt;
    return Decoded{std::move(*text), {}};
}

// ---- The declared charset -----------------------------------------------------------------

// Where a declaration names its charset: the name's place in the text.
struct Declaration {
    size_t at = 0;
    size_t length = 0;
};

struct Attribute {
    std::string_view name;
    size_t valueAt = 0;
    size_t valueLength = 0;
};

// The attributes of the tag whose name ends at `at`, up to the tag's end ('>', or '?>' for
// the XML declaration).
std::vector<Attribute> attributes(std::string_view text, size_t at) {
    std::vector<Attribute> found;
    auto endsTag = [&](size_t i) { return text[i] == '>' || text[i] == '?'; };
    while (at < text.size()) {
        while (at < text.size() && (isSpace(text[at]) || text[at] == '/'))
            ++at;
        if (at >= text.size() || endsTag(at))
            break;
        const size_t nameAt = at;
        while (at < text.size() && !isSpace(text[at]) && text[at] != '=' && !endsTag(at) &&
               text[at] != '/')
            ++at;
        Attribute attribute{text.substr(nameAt, at - nameAt)};
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] == '=') {
            ++at;
            while (at < text.size() && isSpace(text[at]))
                ++at;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                const char quote = text[at++];
                const size_t close = text.find(quote, at);
                if (close == std::string_view::npos)
                    break;
                attribute.valueAt = at;
                attribute.valueLength = close - at;
                at = close + 1;
            } else {
                attribute.valueAt = at;
                while (at < text.size() && !isSpace(text[at]) && text[at] != '>')
                    ++at;
                attribute.valueLength = at - attribute.valueAt;
            }
        }
        found.push_back(attribute);
    }
    return found;
}

const Attribute* attributeNamed(const std::vector<Attribute>& list, std::string_view name) {
    for (const auto& a : list)
        if (sameWord(a.name, name))
            return &a;
    return nullptr;
}

// The name that starts at `at` (after white space and an opening quote), if there is one.
std::optional<Declaration> nameAt(std::string_view text, size_t at, size_t end) {
    while (at < end && (isSpace(text[at]) || text[at] == '"' || text[at] == '\''))
        ++at;
    size_t stop = at;
    while (stop < end && isNameChar(text[stop]))
        ++stop;
    if (stop == at)
        return std::nullopt;
    return Declaration{at, stop - at};
}

std::optional<Declaration> fromMeta(std::string_view text, const std::vector<Attribute>& list) {
    if (const Attribute* charset = attributeNamed(list, "charset"))
        return nameAt(text, charset->valueAt, charset->valueAt + charset->valueLength);
    const Attribute* equiv = attributeNamed(list, "http-equiv");
    const Attribute* content = attributeNamed(list, "content");
    if (!equiv || !content ||
        !sameWord(text.substr(equiv->valueAt, equiv->valueLength), "content-type"))
        return std::nullopt;
    // content="text/html; charset=iso-8859-1"
    const size_t end = content->valueAt + content->valueLength;
    for (size_t i = content->valueAt; i + 7 <= end; ++i) {
        if (!wordAt(text, i, "charset"))
            continue;
        size_t j = i + 7;
        while (j < end && isSpace(text[j]))
            ++j;
        if (j < end && text[j] == '=')
            return nameAt(text, j + 1, end);
    }
    return std::nullopt;
}

// The first charset declaration in `text`: the XML declaration's encoding at the very start,
// or a <meta> element's charset, outside comments.
std::optional<Declaration> findDeclaration(std::string_view text) {
    if (wordAt(text, 0, "<?xml") && text.size() > 5 && isSpace(text[5])) {
        const auto list = attributes(text, 5);
        if (const Attribute* encoding = attributeNamed(list, "encoding"))
            return nameAt(text, encoding->valueAt, encoding->valueAt + encoding->valueLength);
    }
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (wordAt(text, at, "<!--")) {
            const size_t close = text.find("-->", at + 4);
            if (close == std::string_view::npos)
                return std::nullopt;
            at = close + 2;
            continue;
        }
        if (wordAt(text, at, "<meta") && at + 5 < text.size() &&
            (isSpace(text[at + 5]) || text[at + 5] == '/')) {
            if (auto found = fromMeta(text, attributes(text, at + 5)))
                return found;
        }
    }
    return std::nullopt;
}

// The converters for a declared charset name, best first. Browsers read the common Western,
// Japanese, Chinese and Korean names as the Windows supersets of those encodings, and so do
// we: a page declared ISO-8859-1 but holding curly quotes shows them.
std::vector<std::string> convertersFor(std::string_view declared) {
    struct Family {
        std::vector<std::string_view> names;
        std::vector<std::string> converters;
    };
    static const Family families[] = {
        {{"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "us-ascii", "ascii", "cp819",
          "ibm819", "csisolatin1", "iso-ir-100", "windows-1252", "cp1252", "x-cp1252"},
         {"WINDOWS-1252", "ISO-8859-1"}},
        {{"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis", "windows-31j",
          "ms932", "cp932"},
         {"CP932", "SHIFT_JIS"}},
        {{"gb2312", "gbk", "x-gbk", "chinese", "csgb2312", "gb18030"}, {"GB18030"}},
        {{"euc-kr", "ks_c_5601-1987", "windows-949", "cp949"}, {"CP949", "EUC-KR"}},
        // A file that says it is UTF-8 or UTF-16 but failed as such is damaged, not legacy.
        {{"utf-8", "utf8", "unicode-1-1-utf-8", "utf-16", "utf-16le", "utf-16be"}, {}},
    };
    for (const auto& family : families)
        for (std::string_view name : family.names)
            if (sameWord(name, declared))
                return family.converters;
    return {std::string(declared)};
}

std::optional<Decoded> fromLegacy(const std::string& bytes) {
    if (!hasNoControlBytes(bytes))
        return std::nullopt;
    const std::string_view start = std::string_view(bytes).substr(0, declarationWindow);
    std::optional<std::string> text;
    std::string encoding;
    const auto declared = findDeclaration(start);
    if (declared) {
        const std::string_view name = start.substr(declared->at, declared->length);
        for (const std::string& converter : convertersFor(name)) {
            if ((text = convert(bytes, converter.c_str())))
                break;
        }
        encoding = std::string(name);
        std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                       [](char c) { return g_ascii_toupper(c); });
    } else if (!holdsUtf8Characters(bytes)) {
        text = convert(bytes, "WINDOWS-1252");
        encoding = "Windows-1252";
    }
    if (!text || !hasNoControlBytes(*text))
        return std::nullopt;
    // The saved file will be UTF-8; a declaration saying otherwise would garble it in a browser.
    if (declared) {
        // Decoding can lengthen what comes before the declaration, so look again in the text.
        if (auto place = findDeclaration(std::string_view(*text).substr(0, 4 * declarationWindow)))
            text->replace(place->at, place->length, "utf-8");
    }
    return Decoded{std::move(*text), std::move(encoding)};
}

ReadResult cannotOpen(int error) {
    ReadResult result;
    result.reason = g_strerror(error);
    return result;
}

ReadResult refused(ReadStatus status, std::string reason = {}) {
    ReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// What a file that is not a regular one is, in the user's words.
std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "an unusual kind of file";
}

bool declaresUtf8(std::string_view bytes) {
    const std::string_view start = bytes.substr(0, declarationWindow);
    const auto declared = findDeclaration(start);
    if (!declared)
        return false;
    const std::string_view name = start.substr(declared->at, declared->length);
    return sameWord(name, "utf-8") || sameWord(name, "utf8");
}

} // namespace

std::optional<Decoded> decode(std::string bytes) {
    if (startsWith(bytes, "\xFF\xFE"))
        return fromUtf16(bytes, "UTF-16LE");
    if (startsWith(bytes, "\xFE\xFF"))
        return fromUtf16(bytes, "UTF-16BE");
    const bool bom = startsWith(bytes, "\xEF\xBB\xBF");
    const size_t skip = bom ? 3 : 0;
    if (isCleanUtf8(bytes.data() + skip, bytes.size() - skip)) {
        bytes.erase(0, skip);
        return Decoded{std::move(bytes), {}};
    }
    // A byte-order mark says UTF-8 as plainly as a declaration; a NUL byte says binary.
    if (bom || bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return fromLegacy(bytes);
}

std::optional<size_t> invalidUtf8Offset(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    const size_t skip = bom ? 3 : 0;
    const char* end = nullptr;
    if (g_utf8_validate_len(bytes.data() + skip, bytes.size() - skip, &end))
        return std::nullopt;
    if (!bom && !declaresUtf8(bytes) && !holdsUtf8Characters(bytes))
        return std::nullopt;
    return static_cast<size_t>(end - bytes.data());
}

ReadResult readFile(const std::filesystem::path& file) {
    // Looked at before it is opened, since opening a device can already do something; and
    // not waiting at the open, since a named pipe with no writer would hold the program there
    // for good (it may have taken a pipe's place meanwhile). A regular file reads the same.
    struct stat first {};
    if (::stat(file.c_str(), &first) == 0 && !S_ISREG(first.st_mode) && !S_ISDIR(first.st_mode))
        return refused(ReadStatus::NotRegular, kindOf(first.st_mode));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return cannotOpen(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return cannotOpen(errno);
    if (S_ISDIR(info.st_mode))
        return cannotOpen(EISDIR);
    if (!S_ISREG(info.st_mode))
        return refused(ReadStatus::NotRegular, kindOf(info.st_mode));
    if (static_cast<uint64_t>(info.st_size) > DocumentLimit::maxBytes)
        return refused(ReadStatus::TooLarge);
    // Size the buffer once from the file's size, then keep reading until the end in case the
    // file grew meanwhile, but never past the limit.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size) + 1);
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return cannotOpen(errno);
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
        if (bytes.size() > DocumentLimit::maxBytes)
            return refused(ReadStatus::TooLarge);
    }
    const std::optional<size_t> badByte = invalidUtf8Offset(bytes);
    auto decoded = decode(std::move(bytes));
    if (!decoded) {
        if (badByte) {
            ReadResult result = refused(ReadStatus::BadUtf8);
            result.badByteOffset = *badByte;
            return result;
        }
        return refused(ReadStatus::NotText);
    }
    // A legacy encoding may take more bytes in UTF-8 than in the file.
    if (decoded->text.size() > DocumentLimit::maxBytes)
        return refused(ReadStatus::TooLarge);
    return {ReadStatus::Ok, std::move(decoded->text), std::move(decoded->legacyEncoding), {}};
}

std::string displayName(const std::filesystem::path& file) {
    GCharPtr name(g_filename_display_basename(file.c_str()), &g_free);
    return name.get();
}

std::string messageFor(const ReadResult& result, const std::filesystem::path& file) {
    switch (result.status) {
    case ReadStatus::CannotOpen:
        return "The file \u201C" + displayName(file) +
               "\u201D could not be opened: " + result.reason + ".";
    case ReadStatus::NotRegular:
        return "The file \u201C" + displayName(file) + "\u201D could not be opened: it is " +
               result.reason + ", not a regular file.";
    case ReadStatus::TooLarge:
        return "The file \u201C" + displayName(file) +
               "\u201D could not be opened: it is larger than " + DocumentLimit::text() +
               ", the largest document the editor takes.";
    case ReadStatus::NotText:
        return "The selected file is not a text file.";
    case ReadStatus::BadUtf8:
        return "The file \u201C" + displayName(file) +
               "\u201D could not be opened: it is not valid UTF-8 (the byte at offset " +
               std::to_string(result.badByteOffset) + " is wrong).";
    case ReadStatus::Ok:
        break;
    }
    if (result.legacyEncoding.empty())
        return {};
    return "\u201C" + displayName(file) + "\u201D was written in " + result.legacyEncoding +
           ". It will be saved as UTF-8.";
}

} // namespace TextFileDecoding
