// The main window and the About window under the desktop's text scaling (GDK_DPI_SCALE, run at
// 1.25 and 1.5): every caption and label shows whole, and no two controls overlap. At scaling
// 1 the other suites check the designed places.

#include "EventWait.h"
#include "WindowGrab.h"
#include "Window_About.h"
#include "Window_Main.h"

#include <LinkLabel.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tsButton.h>
#include <vector>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/stattext.h>

using namespace testing_support;

namespace {

// An unset variable counts as scaling 1; text that atof cannot read gives 0.
double textScaling() {
    const char* scale = std::getenv("GDK_DPI_SCALE");
    return scale ? std::atof(scale) : 1.0;
}

// Rounds the scaling to a whole percentage for screenshot names: 1.25 gives 125.5, cut to "125";
// 1.5 gives "150".
std::string scaleName() {
    return std::to_string(int(textScaling() * 100 + 0.5));
}

// The room a label's text takes, all its lines.
wxSize textOf(wxControl* label) {
    // Measured with the label's own font, so the extent is the widest line by the height of all
    // lines together.
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    return dc.GetMultiLineTextExtent(label->GetLabelText());
}

// Each pair is compared once (j after i), so five controls make ten checks; GetRect is in parent
// coordinates, so the controls given should share a parent.
void expectApart(const std::vector<wxWindow*>& controls) {
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->GetRect().Intersects(controls[j]->GetRect()))
                << controls[i]->GetName() << " overlaps " << controls[j]->GetName();
}

// Text exactly as large as the client area still counts as whole; one pixel more in either
// direction fails.
void expectWhole(wxControl* label) {
    const wxSize text = textOf(label);
    const wxSize room = label->GetClientSize();
    EXPECT_LE(text.x, room.x) << label->GetName() << ": " << label->GetLabelText();
    EXPECT_LE(text.y, room.y) << label->GetName() << ": " << label->GetLabelText();
}

// A positive TextSize replaces the default GUI font's size; otherwise the caption is measured in
// the default GUI font as it is, not in the button's own font.
int captionWidth(tsButton* b, const std::string& text) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (b->TextSize > 0)
        font.SetFractionalPointSize(b->TextSize);
    int width = 0;
    b->GetTextExtent(wxString::FromUTF8(text), &width, nullptr, nullptr, nullptr, &font);
    return width;
}

// The window as the display shows it once it has painted (nothing painted reads black).
wxImage painted(wxWindow* window) {
    // Retries until the pixel at (2, 2) is no longer black; waitUntil's result is not checked, so
    // after a timeout the last grab is returned anyway.
    wxImage shot;
    waitUntil([&] {
        shot = grabClientArea(window);
        return pixelAt(shot, 2, 2) != 0x000000u;
    });
    return shot;
}

// Where a left-aligned caption ends and where the button's menu triangle, if any, begins.
void expectCaptionWhole(tsButton* b) {
    // The caption ends after the border and its left offset; the limit leaves the right border
    // free, and 11 more pixels for the menu triangle when one is drawn, e.g. a 100-pixel client
    // with a 2-pixel border gives 98, or 87 with a triangle. The end must stay strictly below it.
    const int end = b->BorderWidth() + b->CaptionDeltaX + captionWidth(b, b->Caption());
    const int limit = b->MenuStyle == ButtonModel::MenuIndicator::None
                          ? b->GetClientSize().x - b->BorderWidth()
                          : b->GetClientSize().x - b->BorderWidth() - 11;
    EXPECT_LT(end, limit) << b->GetName() << " \"" << b->Caption() << "\"";
}

class LargeText : public ::testing::Test {
protected:
    // One main window serves every test in the suite, so each test must hand it back at its
    // designed size.
    static void SetUpTestSuite() {
        window = Window_Main::instance();
        ASSERT_TRUE(waitUntil([] { return window->IsShownOnScreen(); }));
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
    }

    static std::vector<tsButton*> toolbar() {
        return {window->controls().tsButton_Editor, window->controls().tsButton_Preview,
                window->controls().tsButton_Open,   window->controls().tsButton_Save,
                window->controls().tsButton_Print,  window->controls().tsButton_Clear,
                window->controls().tsButton_Help};
    }

    // Each button's rectangle is compared with the tab panel's client area taken at the origin,
    // i.e. in the panel's own coordinates.
    void expectToolbarWholeAndApart() {
        std::vector<wxWindow*> buttons;
        for (tsButton* b : toolbar()) {
            expectCaptionWhole(b);
            buttons.push_back(b);
            const wxRect strip(window->controls().Canvas_TabPanel->GetClientSize());
            EXPECT_TRUE(strip.Contains(b->GetRect())) << b->GetName();
        }
        expectApart(buttons);
    }

    static inline Window_Main* window = nullptr;
};

TEST_F(LargeText, theTextReallyIsLarger) {
    // Otherwise the suite checks nothing beyond the other suites.
    // At 1.5 the designed Preview button is too narrow for its caption.
    if (textScaling() >= 1.5) {
        // The caption plus 1 and 28 must exceed 128, so the designed 129-pixel width really is too
        // narrow; below 1.5 nothing is checked.
        EXPECT_GT(1 + 28 + captionWidth(window->controls().tsButton_Preview, "Preview"), 129 - 1);
    }
}

TEST_F(LargeText, toolbarCaptionsShowWholeAndTheButtonsStayApartAtEverySize) {
    const wxSize designed = window->GetClientSize();
    expectToolbarWholeAndApart();
    saveScreenshot(painted(window), "main-window-text-" + scaleName());

    // Events are drained after the resize so the layout has run before the controls are measured.
    const wxSize smallest = window->GetMinClientSize();
    window->SetClientSize(smallest);
    ASSERT_TRUE(waitUntil([&] { return window->GetClientSize() == smallest; }));
    drainEvents();
    expectToolbarWholeAndApart();

    // Restored because the other tests share this window.
    window->SetClientSize(designed);
    ASSERT_TRUE(waitUntil([&] { return window->GetClientSize() == designed; }));
}

TEST_F(LargeText, theFooterShowsTheWholeVersionLine) {
    wxStaticText* line = window->controls().Label_Version1;
    ASSERT_NE(line->GetLabelText().Find("Version"), wxNOT_FOUND);
    expectWhole(line);
    EXPECT_TRUE(
        wxRect(window->controls().Canvas_footer->GetClientSize()).Contains(line->GetRect()));
}

TEST_F(LargeText, theAboutWindowShowsEveryTextWholeAndApart) {
    // The separator joins the overlap check but not the whole-text check, and the OK button must
    // lie below the canvas yet inside the window.
    Window_About* about = Window_About::instance("4.22.1 (Standard)");
    about->Show();
    ASSERT_TRUE(waitUntil([&] { return about->IsShownOnScreen(); }));
    drainEvents();
    const std::vector<wxControl*> labels = {about->Label1, about->Label2, about->Label_Version,
                                            about->LinkLabel1, about->Label3};
    for (wxControl* label : labels) {
        expectWhole(label);
        EXPECT_TRUE(wxRect(about->Canvas1->GetClientSize()).Contains(label->GetRect()))
            << label->GetName();
    }
    std::vector<wxWindow*> stacked(labels.begin(), labels.end());
    stacked.push_back(about->Separator1);
    expectApart(stacked);
    const wxRect canvas = about->Canvas1->GetRect();
    const wxRect ok = about->Button_Ok->GetRect();
    EXPECT_GE(ok.y, canvas.GetBottom());
    EXPECT_TRUE(wxRect(about->GetClientSize()).Contains(ok));
    saveScreenshot(painted(about), "about-text-" + scaleName());
    about->Destroy();
    drainEvents();
}

} // namespace
