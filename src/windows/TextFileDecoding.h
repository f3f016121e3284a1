#pragma once
// Turns a file's bytes into a document text (UTF-8) or refuses them as not text. Plain C++
// over GLib, no toolkit: the Open command calls it, tests feed it byte strings.
//
// Accepted: valid UTF-8 (a leading byte-order mark is dropped); UTF-16 in either byte order
// when it starts with its byte-order mark; and 8-bit text in a legacy encoding, decoded from
// the charset its HTML or XML declaration names near the start, or from Windows-1252 when it
// names none. A legacy document's declaration is rewritten to say utf-8, since it will be
// saved as UTF-8. Refused: any NUL byte or NUL character, control bytes in a file that is not
// UTF-8, and bytes that are not valid in the encoding the file declares.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace TextFileDecoding {

struct Decoded {
    std::string text;
    /// The legacy encoding the bytes were in, as named to the user ("ISO-8859-1",
    /// "Windows-1252"); empty when the file was UTF-8 or UTF-16.
    std::string legacyEncoding;
};

/// The document text of `bytes`, or nothing when they are not text. Works in place, so a
/// large UTF-8 file costs no second buffer.
std::optional<Decoded> decode(std::string bytes);

/// Where bytes that are meant as UTF-8 (a UTF-8 byte-order mark, a declared utf-8, or UTF-8
/// characters among the others) stop being valid UTF-8; nothing when they are valid, hold a NUL
/// byte (binary), or are not meant as UTF-8.
std::optional<size_t> invalidUtf8Offset(std::string_view bytes);

/// NotRegular: a named pipe, a device or a socket, refused before anything is read from it.
/// TooLarge: longer than the largest document the editor takes (DocumentLimit).
/// BadUtf8: UTF-8 with a byte that is not valid at `badByteOffset`.
enum class ReadStatus { Ok, CannotOpen, NotRegular, TooLarge, NotText, BadUtf8 };

struct ReadResult {
    ReadStatus status = ReadStatus::CannotOpen;
    std::string text;
    std::string legacyEncoding;
    /// Why the file could not be read: the system's words (CannotOpen) or the kind of file
    /// (NotRegular).
    std::string reason;
    size_t badByteOffset = 0;
};

/// Reads the whole file and decodes it. Only a regular file is read, and only up to the
/// document limit: the file is opened without waiting and looked at before the first read.
ReadResult readFile(const std::filesystem::path& file);

/// The name to show for `file`: its last part through GLib's display-name conversion, so a
/// name that is not UTF-8 still reads sensibly.
std::string displayName(const std::filesystem::path& file);

/// What the Open command tells the user about reading `file`: why it was not opened, or, for
/// a legacy encoding, that it will be saved as UTF-8. Empty when there is nothing to say.
std::string messageFor(const ReadResult& result, const std::filesystem::path& file);

} // namespace TextFileDecoding
