#include "Appearance.h"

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

TEST(Appearance, eachAppearanceGetsItsOwnEditorSkin) {
    EXPECT_EQ(Appearance::editorSkin(true), "moono-dark");
    EXPECT_EQ(Appearance::editorSkin(false), "moono-lisa");
}

TEST(Appearance, aColourPairGivesTheValueOfTheAppearanceAskedFor) {
    constexpr ColourPair pair{0x123456, 0x654321};
    EXPECT_EQ(pair.in(false), Color(0x123456));
    EXPECT_EQ(pair.in(true), Color(0x654321));
}

// Text must stay readable on what it is drawn on, whichever appearance is current.
TEST(Appearance, everyTextColourReadsOnItsBackgroundInBothAppearances) {
    struct Case {
        const char* what;
        ColourPair text;
        ColourPair background;
        double atLeast;
    };
    const Case cases[] = {
        {"About headings", Palette::aboutHeading, Palette::aboutCanvas, 7.0},
        {"About small print", Palette::aboutDetails, Palette::aboutCanvas, 2.8},
        {"About link", Palette::aboutLink, Palette::aboutCanvas, 4.5},
        {"toolbar caption", Palette::toolbarCaption, Palette::stripFill, 4.5},
        {"toolbar caption on a pressed face", Palette::toolbarCaption, Palette::toolbarFacePressed,
         4.5},
        {"plain-text page", Palette::textAreaText, Palette::textAreaFill, 7.0},
    };
    for (const Case& c : cases) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dark ? " dark" : " light"));
            EXPECT_GE(contrast(c.text.in(dark), c.background.in(dark)), c.atLeast);
        }
    }
}

// An idle toolbar button must melt into the strip it sits on.
TEST(Appearance, theStripsAreDarkInTheDarkAppearanceAndLightInTheLight) {
    EXPECT_LT(luminance(Palette::stripFill.dark), 0.05);
    EXPECT_GT(luminance(Palette::stripFill.light), 0.8);
    EXPECT_LT(luminance(Palette::aboutCanvas.dark), 0.05);
    EXPECT_GT(luminance(Palette::aboutCanvas.light), 0.9);
}

} // namespace
