#include "AppVersion.h"

#include "AppearanceMonitor.h"

#include <gtest/gtest.h>
#include <string>

// The version text the windows show agrees with the record's numbers and stage, so a bump
// of one without the other is caught.
TEST(AppVersion, theVersionTextSaysWhatTheRecordHolds) {
    const char* stages[] = {"Development", "Alpha", "Beta", ""};
    std::string expected = std::to_string(AppVersion::majorVersion) + "." +
                           std::to_string(AppVersion::minorVersion) + "." +
                           std::to_string(AppVersion::bugVersion);
    if (AppVersion::stageCode < 3)
        expected += std::string(" (") + stages[AppVersion::stageCode] + " " +
                    std::to_string(AppVersion::nonReleaseVersion) + ")";
    EXPECT_EQ(AppVersion::text, expected);
}

TEST(AppVersion, twoReadsOfTheBuildDateAreTwoObjectsOfEqualValue) {
    wxDateTime first = AppVersion::BuildDate();
    const wxDateTime second = AppVersion::BuildDate();
    EXPECT_EQ(first, second);
    first.Add(wxTimeSpan::Days(1));
    EXPECT_NE(first, AppVersion::BuildDate());

    const wxDateTime date = AppVersion::BuildDate();
    EXPECT_EQ(date.GetYear(), 2023);
    EXPECT_EQ(date.GetMonth(), wxDateTime::Feb);
    EXPECT_EQ(date.GetDay(), 1);
    EXPECT_EQ(date.GetHour(), 10);
    EXPECT_EQ(date.GetMinute(), 24);
    EXPECT_EQ(date.GetSecond(), 53);
}

TEST(AppearanceMonitor, onlyTheDarkPreferenceOfThePortalMeansDark) {
    struct Case {
        unsigned scheme;
        bool dark;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{7, false}})
        EXPECT_EQ(AppearanceMonitor::isDarkScheme(c.scheme), c.dark) << c.scheme;
}
