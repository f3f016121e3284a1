#include "AppVersion.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string stageName(AppVersion::Stage stage) {
    switch (stage) {
    case AppVersion::Stage::Development:
        return "Development";
    case AppVersion::Stage::Alpha:
        return "Alpha";
    case AppVersion::Stage::Beta:
        return "Beta";
    case AppVersion::Stage::Final:
        return "";
    }
    return "?";
}

TEST(AppVersion, theVersionTextSpellsOutTheNumericRecord) {
    std::string spelled = std::to_string(AppVersion::majorVersion) + "." +
                          std::to_string(AppVersion::minorVersion) + "." +
                          std::to_string(AppVersion::bugVersion);
    if (AppVersion::stageCode != AppVersion::Stage::Final)
        spelled += " (" + stageName(AppVersion::stageCode) + " " +
                   std::to_string(AppVersion::nonReleaseVersion) + ")";
    EXPECT_EQ(AppVersion::text, spelled);
    EXPECT_EQ(AppVersion::text, "1.0.0 (Beta 1)");
    EXPECT_EQ(AppVersion::displayName, "HTML Editor");
}

TEST(AppVersion, theBuildDateIsTheMomentItsSecondCountNames) {
    using namespace std::chrono;
    const AppVersion::DateTime& d = AppVersion::buildDate;
    const auto day = sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} /
                              static_cast<unsigned>(d.day)};
    const auto moment = day + hours{d.hour} + minutes{d.minute} + seconds{d.second};
    EXPECT_EQ((moment - sys_days{1904y / January / 1}).count(), 3758091893LL);
    EXPECT_EQ(d, (AppVersion::DateTime{2023, 2, 1, 10, 24, 53}));
}

} // namespace
