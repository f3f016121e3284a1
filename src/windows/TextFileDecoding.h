#pragma once
// Turns a file's bytes into a document text (UTF-8) or refuses them as not text. Plain C++,
// no toolkit: the Open command calls it, tests feed it byte strings.
//
// Accepted: valid UTF-8 (a leading byte-order mark is dropped) and UTF-16 in either byte
// order when it starts with its byte-order mark. Refused: invalid UTF-8 and any NUL byte or
// NUL character, which mark a binary file.

#include <filesystem>
#include <optional>
#include <string>

namespace TextFileDecoding {

/// The document text of `bytes`, or nothing when they are not text. Works in place, so a
/// large UTF-8 file costs no second buffer.
std::optional<std::string> decode(std::string bytes);

enum class ReadStatus { Ok, CannotOpen, NotText };

struct ReadResult {
    ReadStatus status = ReadStatus::CannotOpen;
    std::string text;
};

/// Reads the whole file and decodes it.
ReadResult readFile(const std::filesystem::path& file);

} // namespace TextFileDecoding
