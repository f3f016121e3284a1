#pragma once
// Where the program finds what it ships: its resources folder, then the folder it lives in.
// An installed program has its resources in <prefix>/share/html-editor; the program in the
// build folder has none there and finds everything beside itself.

#include <filesystem>
#include <optional>

class AppPaths {
public:
    /// The folder that holds the running program.
    static std::filesystem::path executableDir();
    /// <prefix>/share/html-editor for a program in <prefix>/bin; it may not exist.
    static std::filesystem::path resourcesDir();

    /// Lets a test point both lookups at folders of its own; nullopt restores the real ones.
    static void overrideForTesting(std::optional<std::filesystem::path> resources,
                                   std::optional<std::filesystem::path> executable);
};
