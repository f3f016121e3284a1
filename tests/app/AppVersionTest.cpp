#include "AppVersion.h"

#include "AppearanceMonitor.h"

#include <gtest/gtest.h>

TEST(AppVersion, theRecordReadsOnePointZeroBetaOne) {
    EXPECT_EQ(AppVersion::majorVersion, 1);
    EXPECT_EQ(AppVersion::minorVersion, 0);
    EXPECT_EQ(AppVersion::bugVersion, 0);
    EXPECT_EQ(AppVersion::stageCode, 2);
    EXPECT_EQ(AppVersion::nonReleaseVersion, 1);
    EXPECT_EQ(AppVersion::text, "1.0.0 (Beta 1)");
    EXPECT_EQ(AppVersion::shortText, "");
    EXPECT_EQ(AppVersion::displayName, "HTML Editor");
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
