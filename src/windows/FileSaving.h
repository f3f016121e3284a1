#pragma once
// Saving a document to a file through GIO's replace stream, the same path GNOME's own editors
// take. GIO writes beside the file and renames it over the old one when that keeps the file's
// owner, group, mode and links. Where it would rewrite the file in place instead (a hard link,
// a symbolic link, another user's file or group, a folder the user cannot write), the save
// does that itself, and first reserves the new length, so a full file system refuses the save
// before a byte of the old text is touched. A file the user may not write is refused. Plain
// C++ over GIO, no toolkit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace FileSaving {

/// Writes `bytes` and then `ending` as the whole content of `target` (two parts, so a large
/// document need not be copied to append a line end). Returns nothing on success, else the
/// message for the user: the file's name, the system's reason and, when a file was there, what
/// became of it. A failed save of a new file leaves nothing behind.
std::optional<std::string> save(const std::filesystem::path& target, std::string_view bytes,
                                std::string_view ending = {});

/// The last sentence of a failure message, by what became of the file that was there.
inline constexpr std::string_view oldFileUnchanged = "The file on disk is unchanged.";
inline constexpr std::string_view oldFilePutBack =
    "The file on disk was partly written and has been put back as it was.";
inline constexpr std::string_view oldFileDamaged =
    "The file on disk may be damaged: it could not be put back as it was.";

/// What tells one version of a file from another: where it is, its length and when it was
/// last written.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of `file` as it is now (following links), or nothing when it does not exist.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

} // namespace FileSaving
