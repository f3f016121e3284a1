#include "HelpTopics.h"

#include "AppPaths.h"
#include "AppVersion.h"

#include <system_error>

std::optional<std::filesystem::path> HelpTopics::guideFile() {
    for (const auto& folder : {AppPaths::resourcesDir(), AppPaths::executableDir()}) {
        const std::filesystem::path guide = folder / guideFolder / guideName;
        std::error_code error;
        if (std::filesystem::is_regular_file(guide, error))
            return guide;
    }
    return std::nullopt;
}

std::string HelpTopics::updateMessage() {
    return std::string(AppVersion::displayName) + " " + std::string(AppVersion::text) +
           " is installed.\n\nUpdates come through your system's package manager (for example "
           "Software, or apt on Debian): when a newer version is published for your system, "
           "it offers it there. HTML Editor itself does not look for updates and sends nothing "
           "over the network.";
}
