#pragma once
// Saving a file so that it is never half-written: the bytes go to a new file beside the
// target, are flushed to the disk, and the new file is renamed over the target in one step.
// A failure leaves the old file as it was and says why. Plain C++ (POSIX).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace AtomicSave {

/// Writes `bytes` and then `ending` as the whole content of `target` (two parts, so a large
/// document need not be copied to append a line end). Returns nothing on success, else the
/// reason for the failure as a sentence for the user.
std::optional<std::string> write(const std::filesystem::path& target, std::string_view bytes,
                                 std::string_view ending = {});

} // namespace AtomicSave
