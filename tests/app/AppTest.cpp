#include "App.h"

#include "AppearanceMonitor.h"

#include <gtest/gtest.h>

TEST(App, everyReadOfTheBuildDateIsANewObjectOfTheSameMoment) {
    wxDateTime first = App::BuildDate();
    const wxDateTime second = App::BuildDate();
    EXPECT_EQ(first, second);
    first.Add(wxTimeSpan::Days(1));
    EXPECT_NE(first, App::BuildDate());

    const wxDateTime date = App::BuildDate();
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
