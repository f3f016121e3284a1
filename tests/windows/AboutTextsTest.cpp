#include "AboutTexts.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

double channel(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(Color c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AboutTexts, versionLineIsVersionDirectlyFollowedByTheVersionText) {
    EXPECT_EQ(AboutTexts::versionLine("1.0.0 (Beta 1)"), "Version 1.0.0 (Beta 1)");
}

TEST(AboutTexts, detailsAreFourLinesWithTheThirdEmpty) {
    EXPECT_EQ(AboutTexts::details("Wednesday, 1 February 2023", 2023, "4.22.1"),
              "Build Date: Wednesday, 1 February 2023\n"
              "Copyright \xC2\xA9 2023 Veltrane. All rights reserved.\n"
              "\n"
              "CKEditor Version 4.22.1");
    EXPECT_TRUE(AboutTexts::details("x", 2023, "").ends_with("reserved.\n\nCKEditor Version "));
}

TEST(AboutTexts, everyLabelIsReadableOnTheCanvasInBothAppearances) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto c = AboutTexts::colours(dark);
        EXPECT_EQ(c.canvas, Color(dark ? 0x161616 : 0xFEFEFE));
        EXPECT_GE(contrast(c.heading, c.canvas), 7.0);
        EXPECT_GE(contrast(c.details, c.canvas), 2.8); // the muted grey of the small print
        EXPECT_GE(contrast(c.link, c.canvas), 4.5);
    }
    EXPECT_EQ(AboutTexts::colours(false).heading, Color(0x000000));
    EXPECT_EQ(AboutTexts::colours(false).details, Color(0x969696));
    EXPECT_EQ(AboutTexts::colours(false).link, Color(0x006BFF));
}

} // namespace
