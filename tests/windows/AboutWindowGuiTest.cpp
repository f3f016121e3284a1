// The About window on its own (no main window, so no editor has reported a version): texts,
// fonts, places, frame, colours read back from the display, and its modal life.

#include "EventWait.h"
#include "WindowGrab.h"
#include "Window_About.h"

#include <AppVersion.h>
#include <AppearanceWx.h>
#include <LinkLabel.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <tsButton.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>

using namespace testing_support;

namespace {

std::vector<std::string> lines(const wxString& text) {
    std::vector<std::string> out;
    size_t start = 0;
    const std::string s = text.utf8_string();
    for (size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(s.substr(start, nl - start));
    out.push_back(s.substr(start));
    return out;
}

class AboutWindowTest : public ::testing::Test {
protected:
    Window_About* about = nullptr;
    void SetUp() override {
        about = Window_About::instance();
        about->Show();
        ASSERT_TRUE(waitUntil([&] { return about->IsShownOnScreen(); }));
    }
    void TearDown() override {
        Appearance::overrideForTesting(std::nullopt);
        if (Window_About::existing())
            Window_About::existing()->Destroy();
        drainEvents();
    }
};

TEST_F(AboutWindowTest, isOneSharedWindowUntilItIsGone) {
    EXPECT_EQ(Window_About::existing(), about);
    EXPECT_EQ(Window_About::instance(), about);
}

TEST_F(AboutWindowTest, showsTheVersionTheBuildDateTheMakerAndAnEmptyEditorVersion) {
    EXPECT_EQ(about->GetTitle(), "About HTML Editor");
    EXPECT_EQ(about->Label1->GetLabel(), "HTML Editor");
    EXPECT_EQ(about->Label2->GetLabel(), "Veltrane's Zelmora HTML Editor");
    EXPECT_EQ(about->Label_Version->GetLabel(), "Version 1.0.0 (Beta 1)");
    EXPECT_EQ(about->LinkLabel1->GetLabel(), "https://veltrane.example/");
    EXPECT_EQ(about->LinkLabel1->URL, "https://veltrane.example/");

    const auto details = lines(about->Label3->GetLabelText());
    ASSERT_EQ(details.size(), 4u);
    EXPECT_EQ(details[0], "Build Date: " + Window_About::longBuildDate());
    EXPECT_EQ(details[1], "Copyright \xC2\xA9 2023 Veltrane. All rights reserved.");
    EXPECT_EQ(details[2], "");
    EXPECT_EQ(details[3], "CKEditor Version ");
}

TEST_F(AboutWindowTest, writesTheBuildDateInFullWithoutTheTime) {
    const std::string date = Window_About::longBuildDate();
    EXPECT_NE(date.find("2023"), std::string::npos) << date;
    EXPECT_NE(date.find("1"), std::string::npos) << date;
    EXPECT_EQ(date.find("10:24"), std::string::npos) << date;
    EXPECT_EQ(date.find("  "), std::string::npos) << date;
    // In full: longer than the short form of the same date.
    EXPECT_GT(date.size(), wxDateTime(1, wxDateTime::Feb, 2023).FormatDate().utf8_string().size())
        << date;
}

TEST_F(AboutWindowTest, placesItsControlsAsDesigned) {
    EXPECT_EQ(about->GetClientSize(), wxSize(514, 340));
    struct Place {
        wxWindow* control;
        wxRect rect;
    };
    const Place places[] = {
        {about->Button_Ok, {217, 309, 80, 24}}, {about->Canvas1, {0, 0, 514, 301}},
        {about->Label1, {45, 30, 423, 65}},     {about->Label2, {45, 122, 423, 24}},
        {about->Separator1, {20, 103, 474, 3}}, {about->Label_Version, {20, 146, 474, 20}},
        {about->Label3, {45, 210, 423, 68}},    {about->LinkLabel1, {172, 178, 171, 20}},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.control->GetRect(), p.rect) << p.control->GetName();
    EXPECT_DOUBLE_EQ(about->Label1->GetFont().GetFractionalPointSize(), 36.0);
    EXPECT_EQ(about->Label1->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_DOUBLE_EQ(about->Label2->GetFont().GetFractionalPointSize(), 12.0);
    // The title fits its box on one line.
    EXPECT_LE(about->Label1->GetTextExtent("HTML Editor").x, 423);
    EXPECT_EQ(about->Label3->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(about->LinkLabel1->GetFont().GetUnderlined());
    EXPECT_EQ(about->Label2->GetWindowStyle() & wxALIGN_CENTRE_HORIZONTAL,
              wxALIGN_CENTRE_HORIZONTAL);
}

TEST_F(AboutWindowTest, hasATitleBarWithACloseBoxOnlyAndCannotBeResized) {
    const long style = about->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(about->GetHandle())));
    EXPECT_EQ(about->GetDefaultItem(), about->Button_Ok);
    EXPECT_EQ(about->Button_Ok->GetLabel(), "OK");
}

TEST_F(AboutWindowTest, theLinkKeepsOneColourAndShowsNoUnderline) {
    drainEvents();
    const Color expected = Appearance::isDark() ? Color(0x3D8BFF) : Color(0x006BFF);
    EXPECT_EQ(about->LinkLabel1->LinkColor, expected);
    EXPECT_EQ(about->LinkLabel1->HighlightColor, expected);
    EXPECT_FALSE(about->LinkLabel1->UnderlineLink);
    EXPECT_FALSE(about->LinkLabel1->GetFont().GetUnderlined());
}

// The canvas fill and the label colours as the display shows them, in both appearances.
TEST_F(AboutWindowTest, paintsTheCanvasLightOrDarkAndKeepsLabelsReadable) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::overrideForTesting(dark);
        wxSysColourChangedEvent changed;
        about->ProcessWindowEvent(changed);
        drainEvents();
        about->Refresh();
        about->Update();
        const unsigned fill = dark ? 0x161616 : 0xFEFEFE;
        unsigned seen = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                const wxImage image = grabClientArea(about);
                seen = pixelAt(image, 5, 5);
                return seen == fill && pixelAt(image, 510, 297) == fill;
            },
            std::chrono::seconds(5)))
            << std::hex << seen;
        saveScreenshot(grabClientArea(about), dark ? "about-dark" : "about-light");
        const wxColour heading = about->Label1->GetForegroundColour();
        EXPECT_EQ(heading, dark ? wxColour(0xE4, 0xE4, 0xE4) : *wxBLACK);
        EXPECT_EQ(about->LinkLabel1->GetBackgroundColour(),
                  wxColour((fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF));
    }
}

// Modal life: Return presses the default button and closes it; the next use is a new window.
TEST(AboutWindowModal, returnClosesItAndEveryShowingIsAFreshWindow) {
    std::vector<Window_About*> shown;
    for (int round = 0; round < 2; ++round) {
        wxTheApp->CallAfter([&] {
            Window_About* about = Window_About::existing();
            ASSERT_NE(about, nullptr);
            shown.push_back(about);
            ASSERT_TRUE(waitUntil([&] { return about->IsShownOnScreen(); }));
            about->Button_Ok->SetFocus();
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        EXPECT_EQ(Window_About::showModal(), wxID_OK);
        EXPECT_EQ(Window_About::existing(), nullptr);
        drainEvents();
    }
    ASSERT_EQ(shown.size(), 2u);
}

} // namespace
