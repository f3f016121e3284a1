#pragma once
// Files as tests write and read them: whole, as bytes, with no decoding on the way; and text
// percent-encoded the way a page or an address would carry it.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

/// The whole file; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);

/// Writes `bytes` as the whole file, in a folder that must exist.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

/// `text` with every byte that is neither a letter, a digit nor one of `kept` written as %XX
/// (upper-case hex). With kept "-_.!~*'()" it is what a script's encodeURIComponent writes.
std::string percentEncoded(std::string_view text, std::string_view kept = {});

} // namespace testing_support
