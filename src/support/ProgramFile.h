#pragma once
// Writing the program's own files (the editor's page files, the print patch of ckeditor.js):
// the text goes to a new file beside the target, which is then renamed over it in one step, so
// a reader (the web engine loading CKEditor, another running copy of the program) sees the old
// content or the new one, never a half-written file. Plain C++ (POSIX).
//
// Failures come back as a reason for the caller to report; nothing is thrown.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ProgramFile {

/// Makes `text` the whole content of `target`. A file being replaced keeps its permissions and
/// is flushed to the disk first; a new one gets the permissions the umask allows. Returns nothing
/// on success, else why it failed; the target is then as it was and no temporary file is left
/// behind.
std::optional<std::string> writeWhole(const std::filesystem::path& target, std::string_view text);

} // namespace ProgramFile
