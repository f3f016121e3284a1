#pragma once
// Saving a document to a file through GIO's replace stream, the same path GNOME's own editors
// take. GIO writes beside the file and renames it over the old one when that keeps the file's
// owner, group, mode and links; otherwise (a hard link, a symbolic link, another user's file,
// a folder the user cannot write) it rewrites the file in place. A file the user may not write
// is refused. Plain C++ over GIO, no toolkit.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace FileSaving {

/// Writes `bytes` and then `ending` as the whole content of `target` (two parts, so a large
/// document need not be copied to append a line end). Returns nothing on success, else the
/// message for the user: the file's name and the system's reason. A write that fails halfway
/// leaves the old file as it was whenever GIO wrote beside it.
std::optional<std::string> save(const std::filesystem::path& target, std::string_view bytes,
                                std::string_view ending = {});

} // namespace FileSaving
