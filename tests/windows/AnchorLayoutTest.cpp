#include "AnchorLayout.h"

#include <gtest/gtest.h>

namespace {
struct AnchorCase {
    const char* what;
    AnchorRect design;
    unsigned anchors;
    AnchorRect expected;
};

// Parent designed at 1024 x 768, grown by 100 each way.
const AnchorCase growCases[] = {
    {"all four sides stretch both ways", {0, 40, 1024, 700}, Anchor::All, {0, 40, 1124, 800}},
    {"left top right stretches across only",
     {0, 0, 1024, 40},
     Anchor::Left | Anchor::Top | Anchor::Right,
     {0, 0, 1124, 40}},
    {"left right bottom follows the bottom",
     {0, 739, 1024, 29},
     Anchor::Left | Anchor::Right | Anchor::Bottom,
     {0, 839, 1124, 29}},
    {"top right keeps the gap to the right edge",
     {599, 1, 80, 38},
     Anchor::Top | Anchor::Right,
     {699, 1, 80, 38}},
    {"top left stays in place", {130, 1, 129, 38}, Anchor::Top | Anchor::Left, {130, 1, 129, 38}},
    {"right bottom moves both ways",
     {591, 743, 422, 20},
     Anchor::Right | Anchor::Bottom,
     {691, 843, 422, 20}},
    {"no anchor stays where designed", {10, 10, 50, 50}, 0, {10, 10, 50, 50}},
};
} // namespace

TEST(AnchorLayout, aControlKeepsItsDistanceToEveryAnchoredEdge) {
    for (const auto& c : growCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(anchoredRect(c.design, {1024, 768}, c.anchors, {1124, 868}), c.expected);
    }
}

TEST(AnchorLayout, aStretchedControlNeverGetsANegativeSize) {
    const AnchorRect r = anchoredRect({0, 40, 1024, 700}, {1024, 768}, Anchor::All, {10, 10});
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 0);
}

TEST(AnchorLayout, theDesignSizeGivesBackTheDesignRectangle) {
    const AnchorRect design{599, 1, 80, 38};
    for (unsigned anchors = 0; anchors <= Anchor::All; ++anchors)
        EXPECT_EQ(anchoredRect(design, {1024, 40}, anchors, {1024, 40}), design);
}

// At the minimum width the right-hand controls stop short of the left-hand ones by the gap
// they keep among themselves; placed there, none overlaps another.
TEST(AnchorLayout, theMinimumWidthKeepsBothSidesApart) {
    struct Case {
        const char* what;
        std::vector<AnchoredSpan> row;
        int designWidth;
        int expected;
    };
    const std::vector<AnchoredSpan> toolbar = {{599, 80, true}, {1, 129, false}, {130, 129, false},
                                               {684, 80, true}, {769, 80, true}, {854, 80, true},
                                               {939, 80, true}};
    const Case cases[] = {
        {"the main toolbar: 259 + gap 5 + 425", toolbar, 1024, 689},
        {"one control a side, no gap to keep", {{0, 100, false}, {900, 100, true}}, 1000, 200},
        {"only left-hand controls", {{0, 100, false}}, 1000, 1000},
        {"only right-hand controls", {{900, 100, true}}, 1000, 1000},
        {"the smallest gap counts",
         {{0, 50, false}, {800, 90, true}, {900, 100, true}},
         1000,
         50 + 10 + 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = minimumWidthKeepingApart(c.row, c.designWidth);
        EXPECT_EQ(width, c.expected);
        if (width == c.designWidth)
            continue;
        int leftEnd = 0, rightStart = width;
        for (const auto& s : c.row) {
            const unsigned side = s.followsRight ? Anchor::Right : Anchor::Left;
            const AnchorRect r =
                anchoredRect({s.left, 0, s.width, 10}, {c.designWidth, 10}, side, {width, 10});
            if (s.followsRight)
                rightStart = std::min(rightStart, r.x);
            else
                leftEnd = std::max(leftEnd, r.x + r.width);
        }
        EXPECT_LE(leftEnd, rightStart);
    }
}
