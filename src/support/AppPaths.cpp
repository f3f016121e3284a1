#include "AppPaths.h"

#include <system_error>

namespace {
std::optional<std::filesystem::path> resourcesOverride;
std::optional<std::filesystem::path> executableOverride;
} // namespace

std::filesystem::path AppPaths::executableDir() {
    if (executableOverride)
        return *executableOverride;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path AppPaths::resourcesDir() {
    if (resourcesOverride)
        return *resourcesOverride;
    // Relative to the program, not to a compiled-in prefix, so a copy installed under any
    // prefix (a test's temporary one included) finds its own resources.
    return (executableDir().parent_path() / "share" / "html-editor").lexically_normal();
}

void AppPaths::overrideForTesting(std::optional<std::filesystem::path> resources,
                                  std::optional<std::filesystem::path> executable) {
    resourcesOverride = std::move(resources);
    executableOverride = std::move(executable);
}
