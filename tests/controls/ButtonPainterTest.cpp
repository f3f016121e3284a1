// The button's painting, recorded: face height, colours per state in both appearances, icon
// placement, caption placement, the caption colour rules and the menu indicator figures.
// The recording surface's text is 7 points a character, 16 a line, ascent 12 (descent 4).

#include "ButtonPainter.h"

#include "FakeButtonParts.h"

#include <gtest/gtest.h>

namespace {

using Type = ButtonModel::Type;
using Mode = ButtonModel::Mode;

constexpr double W = 80;
constexpr double H = 38;

RecordingSurface paint(HostedButton& b, double w = W, double h = H) {
    RecordingSurface g(w, h);
    b.handlePaint(g);
    return g;
}

TEST(ButtonFace, captionBelowTheFaceShortensFaceAndBorderButNotTheSideLines) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.CaptionPlacement = ButtonModel::Placement::BelowFace;
    b.CaptionDeltaY = 2;
    b.BorderStyle = ButtonModel::Border::Rectangle;
    RecordingSurface g = paint(b);
    const double face = H - 16 - 2;
    EXPECT_EQ(b.faceHeight(), face);
    EXPECT_EQ(g.opsOfKind("fillRect").at(0).rect, (RectD{0, 0, W, face}));
    EXPECT_EQ(g.opsOfKind("strokeRect").at(0).rect, (RectD{0, 0, W, face}));
    // The caption's block bottom sits on the control's bottom edge.
    EXPECT_EQ(g.opsOfKind("text").at(0).from.y, H - 16 + 2 + 16 - 4);

    b.BorderStyle = ButtonModel::Border::SideLines;
    RecordingSurface lines = paint(b);
    const auto l = lines.opsOfKind("line");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].from, (PointD{0, 0}));
    EXPECT_EQ(l[0].to, (PointD{0, H}));
    EXPECT_EQ(l[1].from, (PointD{W - 1, 0}));
    EXPECT_EQ(l[1].to, (PointD{W - 1, H}));
}

TEST(ButtonFace, roundedStyleWithZeroArcsFillsAndStrokesARoundedRectangle) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.BorderStyle = ButtonModel::Border::RoundedRectangle;
    b.BorderWidth(2);
    RecordingSurface g = paint(b);
    ASSERT_EQ(g.opsOfKind("fillRoundRect").size(), 1u);
    ASSERT_EQ(g.opsOfKind("strokeRoundRect").size(), 1u);
    EXPECT_EQ(g.opsOfKind("fillRoundRect")[0].arc, 0);
    EXPECT_EQ(g.opsOfKind("strokeRoundRect")[0].rect, (RectD{0, 0, W, H}));
    EXPECT_EQ(g.opsOfKind("strokeRoundRect")[0].penSize, 2);
    EXPECT_TRUE(g.opsOfKind("fillRect").empty());
}

TEST(ButtonFace, noBackgroundMeansNoFillAndTheLastBackgroundColourIsKept) {
    HostedButton b;
    b.mCurrentBackgroundColor = 0x112233;
    RecordingSurface g = paint(b);
    EXPECT_TRUE(g.opsOfKind("fillRect").empty());
    EXPECT_EQ(b.mCurrentBackgroundColor, Color(0x112233));

    b.HasBackgroundColor = true;
    paint(b);
    EXPECT_EQ(b.mCurrentBackgroundColor, Color(0xFFFFFF));
}

TEST(ButtonFace, paintsFaceThenBorderThenIconThenCaptionThenIndicator) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.BorderStyle = ButtonModel::Border::Rectangle;
    b.MenuStyle = ButtonModel::MenuIndicator::TriangleDown;
    b.icon = std::make_shared<FakePicture>(16, 16);
    RecordingSurface g = paint(b);
    std::vector<std::string> kinds;
    for (const DrawOp& op : g.ops)
        kinds.push_back(op.kind);
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"fillRect", "strokeRect", "picture", "text", "figure"}));
}

TEST(ButtonFace, captionFontComesFromTheTextProperties) {
    HostedButton b;
    b.TextFont = "Courier New";
    b.TextSize = 16;
    b.Bold = true;
    RecordingSurface g = paint(b);
    EXPECT_EQ(g.fontName, "Courier New");
    EXPECT_EQ(g.fontSize, 16);
    EXPECT_TRUE(g.fontBold);
}

enum class State { Idle, Hover, Held, Latched, HoverLatched, HeldSticky, Disabled };

struct ColourCase {
    const char* name;
    State state;
    bool dark;
    Color background;
    Color border;
    Color caption;
};

// Default colours throughout; the dark cases use the desktop's appearance (Mode Auto).
const std::vector<ColourCase> colourCases = {
    {"idle light", State::Idle, false, 0xFFFFFF, 0xB2B2B2, 0x000000},
    {"hover light", State::Hover, false, 0xD7D7D7, 0xB2B2B2, 0x000000},
    {"held light", State::Held, false, 0x215BE5, 0xB2B2B2, 0x000000},
    {"latched light", State::Latched, false, 0x7591A2, 0xB2B2B2, 0x000000},
    {"disabled light", State::Disabled, false, 0xFFFFFF, 0xB2B2B2, 0x909090},
    {"idle dark", State::Idle, true, 0x4C4C4C, 0x5E5E5E, 0xEEEEEE},
    {"hover dark", State::Hover, true, 0x2D2D2D, 0x5E5E5E, 0xEEEEEE},
    {"held dark", State::Held, true, 0x215BE5, 0xB2B2B2, 0xEEEEEE},
    {"latched dark", State::Latched, true, 0x7591A2, 0xB2B2B2, 0xEEEEEE},
    {"disabled dark", State::Disabled, true, 0x4C4C4C, 0x5E5E5E, 0x7E7E7E},
};

void enter(HostedButton& b, State s) {
    switch (s) {
    case State::Idle:
        break;
    case State::Hover:
        b.handleMouseEnter();
        break;
    case State::Held:
        b.handleMouseDown(1, 1);
        break;
    case State::Latched:
        b.ButtonType = Type::Toggle;
        b.Pressed(true);
        break;
    case State::HoverLatched:
        b.ButtonType = Type::Toggle;
        b.Pressed(true);
        b.handleMouseEnter();
        break;
    case State::HeldSticky:
        b.ButtonType = Type::Sticky;
        b.handleMouseDown(1, 1);
        break;
    case State::Disabled:
        b.enabled = false;
        break;
    }
}

class StateColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(StateColours, faceBorderAndCaptionFollowTheStateAndTheAppearance) {
    const ColourCase& c = GetParam();
    HostedButton b;
    b.HasBackgroundColor = true;
    b.BorderStyle = ButtonModel::Border::Rectangle;
    b.MenuStyle = ButtonModel::MenuIndicator::ChevronDown;
    b.desktopDark = c.dark;
    enter(b, c.state);
    RecordingSurface g = paint(b);
    EXPECT_EQ(g.opsOfKind("fillRect").at(0).color, c.background);
    EXPECT_EQ(g.opsOfKind("strokeRect").at(0).color, c.border);
    EXPECT_EQ(g.opsOfKind("text").at(0).color, c.caption);
    EXPECT_EQ(g.opsOfKind("line").at(0).color, c.caption) << "indicator in the caption colour";
}

INSTANTIATE_TEST_SUITE_P(Button, StateColours, ::testing::ValuesIn(colourCases),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += ch == ' ' ? '_' : ch;
                             return name;
                         });

TEST(ButtonColours, heldStickyShowsPressedFaceWithNormalCaptionUntilLatched) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.TextColorPressed = 0xFF0000;
    enter(b, State::HeldSticky);
    RecordingSurface held = paint(b);
    EXPECT_EQ(held.opsOfKind("fillRect").at(0).color, Color(0x215BE5));
    EXPECT_EQ(held.opsOfKind("text").at(0).color, Color(0x000000));

    b.handleMouseUp(1, 1);
    RecordingSurface latched = paint(b);
    EXPECT_EQ(latched.opsOfKind("fillRect").at(0).color, Color(0x7591A2));
    EXPECT_EQ(latched.opsOfKind("text").at(0).color, Color(0xFF0000));
}

TEST(ButtonColours, hoveredLatchedButtonShowsToggleFaceAndPressedBorder) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.BorderStyle = ButtonModel::Border::Rectangle;
    b.BorderColorHover = 0x00FF00;
    b.BorderColorPressed = 0x0000FF;
    enter(b, State::HoverLatched);
    RecordingSurface g = paint(b);
    EXPECT_EQ(g.opsOfKind("fillRect").at(0).color, Color(0x7591A2));
    EXPECT_EQ(g.opsOfKind("strokeRect").at(0).color, Color(0x0000FF));
}

TEST(ButtonColours, darkModeSupportOverridesTheDesktop) {
    struct Case {
        Mode mode;
        bool desktopDark;
        Color background;
    };
    for (const Case& c :
         {Case{Mode::Auto, false, 0xFFFFFF}, Case{Mode::Auto, true, 0x4C4C4C},
          Case{Mode::Dark, false, 0x4C4C4C}, Case{static_cast<Mode>(2), true, 0xFFFFFF}}) {
        HostedButton b;
        b.HasBackgroundColor = true;
        b.DarkModeSupport(c.mode);
        b.desktopDark = c.desktopDark;
        RecordingSurface g = paint(b);
        EXPECT_EQ(g.opsOfKind("fillRect").at(0).color, c.background)
            << static_cast<int>(c.mode) << " " << c.desktopDark;
    }
}

TEST(ButtonColours, theDarkRuleIsAskedAgainAtEveryPaint) {
    HostedButton b;
    b.HasBackgroundColor = true;
    EXPECT_EQ(paint(b).opsOfKind("fillRect").at(0).color, Color(0xFFFFFF));
    b.desktopDark = true;
    EXPECT_EQ(paint(b).opsOfKind("fillRect").at(0).color, Color(0x4C4C4C));
}

TEST(ButtonContrast, picksBlackOrWhiteByWeightedLuminance) {
    HostedButton b;
    b.HasBackgroundColor = true;
    EXPECT_EQ(b.ContrastColor(0x808080), Color(0xFFFFFF)); // sums to just below 128
    EXPECT_EQ(b.ContrastColor(0x818181), Color(0x000000));
    EXPECT_EQ(b.ContrastColor(0x215BE5), Color(0xFFFFFF));
    EXPECT_EQ(b.ContrastColor(0xFFFFFF), Color(0x000000));
    EXPECT_EQ(b.ContrastColor(0x000000), Color(0xFFFFFF));
}

TEST(ButtonContrast, withoutBackgroundFollowsTheAppearance) {
    HostedButton b;
    EXPECT_EQ(b.ContrastColor(0x000000), Color(0x000000));
    b.desktopDark = true;
    EXPECT_EQ(b.ContrastColor(0xFFFFFF), Color(0xEEEEEE));
}

TEST(ButtonContrast, autoTextColorFollowsThePaintedBackgroundEvenWhenDisabled) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.AutoTextColor = true;
    enter(b, State::Held); // 0x215BE5
    EXPECT_EQ(paint(b).opsOfKind("text").at(0).color, Color(0xFFFFFF));

    HostedButton disabled;
    disabled.HasBackgroundColor = true;
    disabled.AutoTextColor = true;
    disabled.enabled = false;
    EXPECT_EQ(paint(disabled).opsOfKind("text").at(0).color, Color(0x000000)); // on 0xFFFFFF
}

struct IconCase {
    int align;
    int placement;
    double x;
    double y;
};

TEST(ButtonIcon, isPlacedByAlignmentAndPlacementWithDeltasAndBorderInset) {
    // 16x16 icon, BorderWidth 2, IconDeltaX 4, IconDeltaY -1 (deltas apply in every position).
    const std::vector<IconCase> cases = {
        {0, 0, (W - 16) / 2 + 4, (H - 16) / 2 - 1},
        {1, 0, 2 + 4, (H - 16) / 2 - 1},
        {2, 0, W - 16 - 2 + 4, (H - 16) / 2 - 1},
        {1, 1, 2 + 4, 2 - 1},
        {1, 2, 2 + 4, H - 16 - 2 - 1},
        {7, 7, 0, 0},
    };
    for (const IconCase& c : cases) {
        HostedButton b;
        b.icon = std::make_shared<FakePicture>(16, 16);
        b.BorderWidth(2);
        b.IconDeltaX = 4;
        b.IconDeltaY = -1;
        b.IconAlign = static_cast<ButtonModel::Align>(c.align);
        b.IconPlacement = static_cast<ButtonModel::Placement>(c.placement);
        RecordingSurface g = paint(b);
        EXPECT_EQ(g.opsOfKind("picture").at(0).rect, (RectD{c.x, c.y, 16, 16}))
            << "align " << c.align << " placement " << c.placement;
    }
}

TEST(ButtonIcon, scaledIconFillsASquareOfTheFaceShare) {
    HostedButton b;
    b.icon = std::make_shared<FakePicture>(16, 32);
    b.ScaleIcon = true;
    RecordingSurface g = paint(b);
    const RectD r = g.opsOfKind("picture").at(0).rect;
    EXPECT_DOUBLE_EQ(r.width, 28.5);
    EXPECT_DOUBLE_EQ(r.height, 28.5);
    EXPECT_DOUBLE_EQ(r.y, (H - 28.5) / 2);
}

TEST(ButtonIcon, picksTheDarkIconOnlyWhenDarkAndSet) {
    auto light = std::make_shared<FakePicture>(16, 16);
    auto dark = std::make_shared<FakePicture>(16, 16);
    struct Case {
        bool desktopDark;
        bool hasDarkIcon;
        const Picture* expected;
    };
    for (const Case& c : {Case{false, true, light.get()}, Case{true, true, dark.get()},
                          Case{true, false, light.get()}}) {
        HostedButton b;
        b.icon = light;
        if (c.hasDarkIcon)
            b.iconDk = dark;
        b.desktopDark = c.desktopDark;
        EXPECT_EQ(paint(b).opsOfKind("picture").at(0).picture, c.expected);
    }
}

TEST(ButtonIcon, disabledButtonDrawsItsIconFadedBySixtyPercent) {
    HostedButton b;
    b.icon = std::make_shared<FakePicture>(16, 16);
    EXPECT_EQ(paint(b).opsOfKind("picture").at(0).pictureFade, 0);
    b.enabled = false;
    EXPECT_EQ(paint(b).opsOfKind("picture").at(0).pictureFade, 60);
}

TEST(ButtonIcon, noIconDrawsNoPictureAndFadeOfNothingIsNothing) {
    HostedButton b;
    RecordingSurface g = paint(b);
    EXPECT_TRUE(g.opsOfKind("picture").empty());
    EXPECT_EQ(g.opsOfKind("text").size(), 1u);
    EXPECT_EQ(b.FadeIcon(nullptr, 60), nullptr);
}

struct CaptionCase {
    int align;
    int deltaX;
    int menuStyle;
    double x;
};

TEST(ButtonCaption, xFollowsAlignmentDeltaAndMenuIndicatorRoom) {
    // "Open" is 28 wide; BorderWidth 1.
    const std::vector<CaptionCase> cases = {
        {2, 0, 0, W - 28 - 1},
        {2, 0, 1, W - 28 - 1 - 12},
        {2, 3, 3, W - 28 - 1 + 3 - 12},
        {1, 26, 0, 1 + 26},
        {1, 26, 1, 1 + 26},
        {0, 26, 0, (W - 28) / 2},
        {0, 26, 1, (W - 28) / 2},
        {5, 26, 0, 0},
    };
    for (const CaptionCase& c : cases) {
        HostedButton b;
        b.Caption("Open");
        b.CaptionAlign = static_cast<ButtonModel::Align>(c.align);
        b.CaptionDeltaX = c.deltaX;
        b.MenuStyle = static_cast<ButtonModel::MenuIndicator>(c.menuStyle);
        EXPECT_EQ(paint(b).opsOfKind("text").at(0).from.x, c.x)
            << "align " << c.align << " delta " << c.deltaX << " menu " << c.menuStyle;
    }
}

TEST(ButtonCaption, baselineFollowsPlacementAndDeltaY) {
    struct Case {
        int placement;
        double y;
    };
    // Line 16, descent 4, CaptionDeltaY 1.
    for (const Case& c : {Case{0, (H - 16) / 2 + 1 + 16 - 4}, Case{1, 1 + 16 - 4},
                          Case{2, H - 16 + 1 + 16 - 4}, Case{9, 0}}) {
        HostedButton b;
        b.CaptionDeltaY = 1;
        b.CaptionPlacement = static_cast<ButtonModel::Placement>(c.placement);
        EXPECT_EQ(paint(b).opsOfKind("text").at(0).from.y, c.y) << c.placement;
    }
}

TEST(ButtonCaption, aNewButtonShowsUntitledInQuotes) {
    HostedButton b;
    EXPECT_EQ(paint(b).opsOfKind("text").at(0).text, "\"Untitled\"");
}

TEST(ButtonMenuIndicator, drawsTheThreeFiguresAtTheRightEdge) {
    const Color ink = 0x123456;
    using Seg = Figure::Segment;

    RecordingSurface down(W, H);
    down.setColor(ink);
    ButtonPainter::drawMenuIndicator(down, ButtonModel::MenuIndicator::TriangleDown, 1);
    ASSERT_EQ(down.ops.size(), 1u);
    EXPECT_EQ(down.ops[0].figure.segments,
              (std::vector<Seg>{{{0, 0}, {3, 3}}, {{3, 3}, {6, 0}}, {{6, 0}, {0, 0}}}));
    EXPECT_EQ(down.ops[0].from, (PointD{W - 1 - 11, H / 2}));
    EXPECT_EQ(down.ops[0].figure.fill, ink);
    EXPECT_EQ(down.ops[0].figure.outline, ink);
    EXPECT_EQ(down.ops[0].figure.outlineWidth, 1);
    EXPECT_EQ(down.ops[0].figure.outlineOpacityPercent, 100);
    EXPECT_TRUE(down.ops[0].antialias);

    RecordingSurface chevron(W, H);
    ButtonPainter::drawMenuIndicator(chevron, ButtonModel::MenuIndicator::ChevronDown, 1);
    const double x0 = W - 1 - 11;
    const double y0 = H / 2 - 2;
    ASSERT_EQ(chevron.ops.size(), 2u);
    EXPECT_EQ(chevron.ops[0].from, (PointD{x0, y0}));
    EXPECT_EQ(chevron.ops[0].to, (PointD{x0 + 3, y0 + 4}));
    EXPECT_EQ(chevron.ops[1].from, (PointD{x0 + 6, y0}));
    EXPECT_EQ(chevron.ops[1].to, (PointD{x0 + 3, y0 + 4}));
    EXPECT_EQ(chevron.ops[0].penSize, 1);

    RecordingSurface right(W, H);
    ButtonPainter::drawMenuIndicator(right, ButtonModel::MenuIndicator::TriangleRight, 2);
    ASSERT_EQ(right.ops.size(), 1u);
    EXPECT_EQ(right.ops[0].figure.segments,
              (std::vector<Seg>{{{0, 0}, {0, 6}}, {{0, 6}, {3, 3}}, {{3, 3}, {0, 0}}}));
    EXPECT_EQ(right.ops[0].from, (PointD{W - 2 - 9, H / 2 - 2}));

    for (int none : {0, 4}) {
        RecordingSurface nothing(W, H);
        ButtonPainter::drawMenuIndicator(nothing, static_cast<ButtonModel::MenuIndicator>(none), 1);
        EXPECT_TRUE(nothing.ops.empty()) << none;
    }
}

TEST(ButtonMenuIndicator, restoresTheAntialiasingFlag) {
    RecordingSurface g(W, H);
    g.aa = false;
    ButtonPainter::drawMenuIndicator(g, ButtonModel::MenuIndicator::TriangleDown, 1);
    EXPECT_FALSE(g.aa);
}

TEST(ButtonMenuIndicator, usesTheFullHeightEvenWithACaptionBelow) {
    HostedButton b;
    b.MenuStyle = ButtonModel::MenuIndicator::TriangleDown;
    b.CaptionPlacement = ButtonModel::Placement::BelowFace;
    EXPECT_EQ(paint(b).opsOfKind("figure").at(0).from.y, H / 2);
}

} // namespace
