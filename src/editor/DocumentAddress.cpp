#include "DocumentAddress.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace DocumentAddress {

namespace {

// Documents with a file live under this host; the other host names no file at all.
constexpr std::string_view filesRoot = "htmled-document://file";
constexpr std::string_view nowhere = "htmled-document://none/";

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string escaped(const std::string& text, bool keepSlash) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c) || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ofDocument(const std::optional<std::filesystem::path>& file) {
    if (!file || !file->is_absolute())
        return std::string(nowhere);
    return std::string(filesRoot) + escaped(file->lexically_normal().string(), true);
}

std::string baseOf(const std::filesystem::path& file) {
    std::string folder = file.lexically_normal().parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return std::string(filesRoot) + escaped(folder, true);
}

std::optional<std::filesystem::path> fileOf(std::string_view address) {
    if (address.substr(0, filesRoot.size()) != filesRoot)
        return std::nullopt;
    std::string_view path = address.substr(filesRoot.size());
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        if (i + 2 >= path.size())
            return std::nullopt;
        const int high = hexValue(path[i + 1]);
        const int low = hexValue(path[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (decoded.find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(decoded).lexically_normal();
}

bool isShownType(std::string_view type) {
    static constexpr std::array<std::string_view, 4> families = {"image/", "audio/", "video/",
                                                                 "font/"};
    static constexpr std::array<std::string_view, 10> others = {"text/css",
                                                                "application/font-woff",
                                                                "application/font-woff2",
                                                                "application/font-sfnt",
                                                                "application/x-font-woff",
                                                                "application/x-font-ttf",
                                                                "application/x-font-otf",
                                                                "application/x-font-truetype",
                                                                "application/x-font-opentype",
                                                                "application/vnd.ms-fontobject"};
    return std::any_of(families.begin(), families.end(),
                       [&](std::string_view f) { return type.substr(0, f.size()) == f; }) ||
           std::find(others.begin(), others.end(), type) != others.end();
}

std::string relativeReference(const std::filesystem::path& documentFile,
                              const std::filesystem::path& file) {
    const auto relative =
        file.lexically_normal().lexically_relative(documentFile.lexically_normal().parent_path());
    return escaped(relative.generic_string(), true);
}

} // namespace DocumentAddress
