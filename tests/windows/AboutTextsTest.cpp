#include "AboutTexts.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
