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
