#include "TextFileDecoding.h"

#include <cstdio>
#include <glib.h>
#include <memory>
#include <string_view>

namespace TextFileDecoding {
namespace {

bool startsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

// glib's check is strict (no overlong forms, no surrogates) and, given a length, also fails
// on a NUL byte, which is exactly the binary-file test we want.
bool isCleanUtf8(const char* data, size_t size) {
    return size == 0 || g_utf8_validate_len(data, size, nullptr);
}

std::optional<std::string> fromUtf16(const std::string& bytes, const char* encoding) {
    const size_t bodySize = bytes.size() - 2;
    if (bodySize % 2 != 0)
        return std::nullopt;
    gsize written = 0;
    GError* error = nullptr;
    std::unique_ptr<gchar, decltype(&g_free)> converted(
        g_convert(bytes.data() + 2, static_cast<gssize>(bodySize), "UTF-8", encoding, nullptr,
                  &written, &error),
        &g_free);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (!isCleanUtf8(converted.get(), written))
        return std::nullopt;
    return std::string(converted.get(), written);
}

} // namespace

std::optional<std::string> decode(std::string bytes) {
    if (startsWith(bytes, "\xFF\xFE"))
        return fromUtf16(bytes, "UTF-16LE");
    if (startsWith(bytes, "\xFE\xFF"))
        return fromUtf16(bytes, "UTF-16BE");
    const size_t skip = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    if (!isCleanUtf8(bytes.data() + skip, bytes.size() - skip))
        return std::nullopt;
    bytes.erase(0, skip);
    return bytes;
}

ReadResult readFile(const std::filesystem::path& file) {
    std::unique_ptr<FILE, decltype(&fclose)> in(fopen(file.c_str(), "rb"), &fclose);
    if (!in)
        return {ReadStatus::CannotOpen, {}};
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return {ReadStatus::CannotOpen, {}};
    // Size the buffer once from the file's size, then keep reading until the end in case the
    // file grew or its size is not known (a pipe or a device).
    std::string bytes;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec)
        bytes.reserve(static_cast<size_t>(size) + 1);
    char chunk[65536];
    for (;;) {
        const size_t got = fread(chunk, 1, sizeof chunk, in.get());
        bytes.append(chunk, got);
        if (got < sizeof chunk)
            break;
    }
    if (ferror(in.get()))
        return {ReadStatus::CannotOpen, {}};
    auto text = decode(std::move(bytes));
    if (!text)
        return {ReadStatus::NotText, {}};
    return {ReadStatus::Ok, std::move(*text)};
}

} // namespace TextFileDecoding
