// Real buttons in a frame under X: what they put on screen in light and dark, their icon and
// its disabled fade, the transparency over the strip, icons built from data, and real clicks
// through the X input simulator.

#include "AppearanceWx.h"
#include "ButtonScreen.h"
#include "EventWait.h"
#include "tsButton.h"

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>

using testing_support::drainEvents;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

wxColour wx(Color c) {
    return wxColour(c.red(), c.green(), c.blue());
}

std::string describe(const wxColour& c) {
    return c.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

wxBitmap solidBitmap(int w, int h, const wxColour& colour) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

std::string base64Png(const wxBitmap& bitmap) {
    wxMemoryOutputStream out;
    bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG);
    const size_t size = out.GetSize();
    std::vector<char> bytes(size);
    out.CopyTo(bytes.data(), size);
    return wxBase64Encode(bytes.data(), size).utf8_string();
}

class ButtonOnScreen : public ::testing::Test {
protected:
    static constexpr Color stripLight = 0xEFEFEF;
    static constexpr Color faceLight = 0x3366CC;
    static constexpr Color faceDark = 0x224422;
    static constexpr Color borderLight = 0xCC3333;
    static constexpr Color borderDark = 0xEEAA00;

    void SetUp() override {
        Appearance::overrideForTesting(false);
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 0), wxSize(500, 120));
        strip = new ColourStrip(frame, wx(stripLight), wxPoint(0, 0), wxSize(500, 120));
        button = new tsButton(strip, wxID_ANY, wxPoint(20, 10), wxSize(120, 38));
        button->Caption("");
        button->HasBackgroundColor = true;
        button->BorderStyle = tsButton::Border::Rectangle;
        button->BackgroundColor = faceLight;
        button->BackgroundColorDk = faceDark;
        button->BorderColor = borderLight;
        button->BorderColorDk = borderDark;
        button->Paint = [this](DrawingSurface&) { ++paints; };
        frame->Show();
        ASSERT_TRUE(waitUntil([&] { return paints > 0; }, 10s)) << "the button never painted";
    }

    void TearDown() override {
        frame->Destroy();
        drainEvents();
        Appearance::overrideForTesting(std::nullopt);
    }

    /// Repaints and waits until the screen shows `expected` at (x, y) of the button.
    wxColour settlePixel(int x, int y, const wxColour& expected) {
        const int before = paints;
        button->Refresh();
        EXPECT_TRUE(waitUntil([&] { return paints > before; }, 10s)) << "no repaint";
        wxColour seen;
        waitUntil(
            [&] {
                seen = pixel(x, y);
                return seen == expected;
            },
            5s);
        return seen;
    }

    wxColour pixel(int x, int y) {
        const wxImage image = grabFromScreen(button);
        const double scale = static_cast<double>(image.GetWidth()) / button->GetClientSize().x;
        const int px = static_cast<int>(x * scale);
        const int py = static_cast<int>(y * scale);
        return wxColour(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
    }

    wxFrame* frame = nullptr;
    ColourStrip* strip = nullptr;
    tsButton* button = nullptr;
    int paints = 0;
};

TEST_F(ButtonOnScreen, paintsFaceAndBorderInTheLightSet) {
    EXPECT_EQ(describe(settlePixel(60, 30, wx(faceLight))), describe(wx(faceLight)));
    EXPECT_EQ(describe(pixel(0, 19)), describe(wx(borderLight)));
    EXPECT_EQ(describe(pixel(119, 19)), describe(wx(borderLight)));
    EXPECT_EQ(describe(pixel(60, 0)), describe(wx(borderLight)));
}

TEST_F(ButtonOnScreen, paintsFaceAndBorderInTheDarkSetWhenTheDesktopIsDark) {
    Appearance::overrideForTesting(true);
    EXPECT_EQ(describe(settlePixel(60, 30, wx(faceDark))), describe(wx(faceDark)));
    EXPECT_EQ(describe(pixel(0, 19)), describe(wx(borderDark)));

    Appearance::overrideForTesting(false); // asked again at the next paint
    EXPECT_EQ(describe(settlePixel(60, 30, wx(faceLight))), describe(wx(faceLight)));
}

TEST_F(ButtonOnScreen, letsTheStripShowThroughWithoutABackground) {
    button->HasBackgroundColor = false;
    button->BorderStyle = tsButton::Border::None;
    EXPECT_EQ(describe(settlePixel(60, 30, wx(stripLight))), describe(wx(stripLight)));
}

TEST_F(ButtonOnScreen, drawsItsIconAndFadesItWhenDisabled) {
    const wxColour red(255, 0, 0);
    button->Icon = wxBitmapBundle::FromBitmap(solidBitmap(16, 16, red));
    button->IconDeltaX = 4;
    // Icon at x 1 + 4 = 5, centred vertically: (38 - 16) / 2 = 11.
    EXPECT_EQ(describe(settlePixel(13, 19, red)), describe(red));

    button->Enable(false);
    // 60 percent transparent red over the face.
    const wxColour faded(static_cast<unsigned char>(0.4 * 255 + 0.6 * faceLight.red() + 0.5),
                         static_cast<unsigned char>(0.6 * faceLight.green() + 0.5),
                         static_cast<unsigned char>(0.6 * faceLight.blue() + 0.5));
    settlePixel(13, 19, faded);
    const wxColour seen = pixel(13, 19);
    EXPECT_NEAR(seen.Red(), faded.Red(), 2) << describe(seen);
    EXPECT_NEAR(seen.Green(), faded.Green(), 2) << describe(seen);
    EXPECT_NEAR(seen.Blue(), faded.Blue(), 2) << describe(seen);
}

TEST_F(ButtonOnScreen, buildsItsIconFromBase64DataWithTheDoubleImageAsHighResolution) {
    button->IconData_x1(base64Png(solidBitmap(16, 16, *wxGREEN)));
    button->IconData_x2(base64Png(solidBitmap(32, 32, *wxBLUE)));
    ASSERT_TRUE(button->Icon.IsOk());
    EXPECT_EQ(button->Icon.GetDefaultSize(), wxSize(16, 16));
    EXPECT_EQ(button->Icon.GetBitmap(wxSize(32, 32)).ConvertToImage().GetBlue(5, 5), 255);
    EXPECT_FALSE(button->IconDk.IsOk());

    button->IconData_x1(""); // an empty pair never clears the icon
    button->IconData_x2("");
    EXPECT_TRUE(button->Icon.IsOk());
    button->IconData_x1("not an image");
    EXPECT_TRUE(button->Icon.IsOk());

    // A dark pair with only the double image takes that image's pixel size as its size.
    button->IconData_x2Dk(base64Png(solidBitmap(24, 24, *wxRED)));
    ASSERT_TRUE(button->IconDk.IsOk());
    EXPECT_EQ(button->IconDk.GetDefaultSize(), wxSize(24, 24));
}

TEST_F(ButtonOnScreen, opensOnceAfterConstructionWithHandlersAttached) {
    auto* later = new tsButton(strip, wxID_ANY, wxPoint(200, 10), wxSize(80, 38));
    int opens = 0;
    later->Open = [&] { ++opens; };
    EXPECT_TRUE(waitUntil([&] { return opens == 1; }, 5s));
    later->RunOpening();
    drainEvents();
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(later->AcceptsFocus());
}

class ButtonClicks : public ButtonOnScreen {
protected:
    wxPoint screenPoint(int x, int y) { return button->ClientToScreen(wxPoint(x, y)); }

    void moveTo(const wxPoint& p) {
        sim.MouseMove(p);
        drainEvents();
    }

    wxUIActionSimulator sim;
    int actions = 0;
};

TEST_F(ButtonClicks, aRealClickRaisesActionAndLeavesTheHoverState) {
    std::vector<std::string> events;
    button->MouseDown = [&](int, int) { events.push_back("MouseDown"); };
    button->MouseUp = [&](int, int) { events.push_back("MouseUp"); };
    button->Action = [&] { events.push_back("Action"); };
    moveTo(screenPoint(30, 20));
    ASSERT_TRUE(waitUntil([&] { return button->mouseOver(); }, 5s));
    sim.MouseDown();
    ASSERT_TRUE(waitUntil([&] { return button->mouseDown(); }, 5s));
    sim.MouseUp();
    ASSERT_TRUE(waitUntil([&] { return !events.empty() && events.back() == "Action"; }, 5s));
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "MouseUp", "Action"}));
    EXPECT_TRUE(button->mouseOver());
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(ButtonClicks, aPressDraggedOffTheButtonRaisesNoAction) {
    int exits = 0;
    button->Action = [&] { ++actions; };
    button->MouseExit = [&] { ++exits; };
    moveTo(screenPoint(30, 20));
    ASSERT_TRUE(waitUntil([&] { return button->mouseOver(); }, 5s));
    sim.MouseDown();
    ASSERT_TRUE(waitUntil([&] { return button->mouseDown(); }, 5s));
    moveTo(screenPoint(300, 90));
    ASSERT_TRUE(waitUntil([&] { return exits > 0; }, 5s)) << "no leave while the press was held";
    sim.MouseUp();
    drainEvents();
    waitUntil([&] { return !button->HasCapture(); }, 2s);
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->mouseDown());
}

TEST_F(ButtonClicks, twoQuickClicksOnAToggleAreTwoClicks) {
    button->ButtonType = tsButton::Type::Toggle;
    int downs = 0;
    button->MouseDown = [&](int, int) { ++downs; };
    button->Action = [&] { ++actions; };
    moveTo(screenPoint(30, 20));
    sim.MouseClick();
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return actions == 2; }, 5s)) << actions;
    drainEvents();
    EXPECT_EQ(downs, 2);
    EXPECT_FALSE(button->Pressed());
}

TEST_F(ButtonClicks, disablingAHoveredButtonDropsTheHoverLook) {
    int exits = 0;
    button->MouseExit = [&] { ++exits; };
    moveTo(screenPoint(30, 20));
    ASSERT_TRUE(waitUntil([&] { return button->mouseOver(); }, 5s));
    button->Enable(false);
    EXPECT_FALSE(button->mouseOver());
    EXPECT_EQ(exits, 1);
}

TEST_F(ButtonClicks, aDisabledButtonIgnoresAClick) {
    button->Action = [&] { ++actions; };
    button->Enable(false);
    moveTo(screenPoint(30, 20));
    sim.MouseClick();
    drainEvents();
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->mouseOver());
}

} // namespace
