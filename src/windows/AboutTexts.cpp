#include "AboutTexts.h"

namespace AboutTexts {

std::string versionLine(std::string_view versionText) {
    return "Version " + std::string(versionText);
}

std::string copyrightLine(int buildYear) {
    return "Copyright \xC2\xA9 " + std::to_string(buildYear) + " Veltrane. All rights reserved.";
}

std::string details(std::string_view longBuildDate, int buildYear, std::string_view ckVersion) {
    return "Build Date: " + std::string(longBuildDate) + "\n" + copyrightLine(buildYear) + "\n\n" +
           "CKEditor Version " + std::string(ckVersion);
}

} // namespace AboutTexts
