#pragma once
// The Help menu's own answers: where the user guide the program ships is, and what "Check For
// Update" tells. No network: updates come through the system's package manager.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class HelpTopics {
public:
    /// The user guide: in the resources folder of an installed program, beside the program in
    /// the build folder; nothing when neither has it.
    static std::optional<std::filesystem::path> guideFile();
    /// The installed version and where updates come from.
    static std::string updateMessage();

    static constexpr std::string_view guideFolder = "help";
    static constexpr std::string_view guideName = "index.html";
    static constexpr std::string_view guideMissingMessage =
        "The user guide is not installed with this copy of HTML Editor.";
};
