// The About window on its own (no main window, so no editor has reported a version): texts,
// fonts, places, frame, colours read back from the display, and its modal life.

#include "EventWait.h"
#include "WindowGrab.h"
#include "Window_About.h"

#include <AppearanceWx.h>
#include <LinkLabel.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <tsButton.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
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
    EXPECT_TRUE(details[0].starts_with("Build Date: ")) << details[0];
    EXPECT_EQ(details[1], "Copyright \xC2\xA9 2023 Veltrane. All rights reserved.");
    EXPECT_EQ(details[2], "");
    EXPECT_EQ(details[3], "CKEditor Version ");
}

// The tests run in the C locale, whose long date form names the weekday and the month:
// 1 February 2023, without the time of day and without the padding before the day.
TEST_F(AboutWindowTest, writesTheBuildDateInTheLocalesLongFormWithoutTheTime) {
    EXPECT_EQ(lines(about->Label3->GetLabelText()).at(0), "Build Date: Wed Feb 1 2023");
}

// The version its opener hands it is the last line.
TEST(AboutWindowVersion, showsTheEditorVersionItIsGiven) {
    Window_About* about = Window_About::instance("4.22.1 (Standard)");
    const auto details = lines(about->Label3->GetLabelText());
    EXPECT_EQ(details.back(), "CKEditor Version 4.22.1 (Standard)");
    about->Destroy();
    drainEvents();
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

// What the window asks of a window manager: the Motif hints that desktops read for a frame's
// buttons say move and close only, and the size hints fix the size.
TEST_F(AboutWindowTest, asksTheWindowManagerForACloseBoxOnlyAndAFixedSize) {
    GdkWindow* native = gtk_widget_get_window(about->GetHandle());
    ASSERT_NE(native, nullptr);
    GdkAtom hints = gdk_atom_intern("_MOTIF_WM_HINTS", FALSE);
    GdkAtom type = nullptr;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        g_free(data);
        data = nullptr;
        return gdk_property_get(native, hints, hints, 0, 5 * 4, FALSE, &type, &format, &length,
                                &data) &&
               length >= 3 * static_cast<gint>(sizeof(long));
    }));
    const long* fields = reinterpret_cast<const long*>(data);
    constexpr long functionsGiven = 1, decorationsGiven = 2;
    constexpr long resize = 2, move = 4, minimise = 8, maximise = 16, close = 32;
    EXPECT_TRUE(fields[0] & functionsGiven);
    EXPECT_TRUE(fields[0] & decorationsGiven);
    EXPECT_EQ(fields[1] & (resize | move | minimise | maximise | close), move | close);
    constexpr long minimiseBox = 32, maximiseBox = 64, resizeHandle = 4;
    EXPECT_EQ(fields[2] & (minimiseBox | maximiseBox | resizeHandle), 0);
    g_free(data);
    EXPECT_EQ(about->GetMinSize(), about->GetMaxSize());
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

// Shown over the program's window, the About window belongs to it, so a window manager keeps
// it a dialog rather than a window of its own that could be minimised away.
TEST(AboutWindowOwner, belongsToTheShownProgramWindowWithoutBeingItsChild) {
    wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
    main->Show();
    Window_About* about = Window_About::instance();
    about->Show();
    ASSERT_TRUE(waitUntil([&] { return about->IsShownOnScreen(); }));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(about->GetHandle())),
              GTK_WINDOW(main->GetHandle()));
    EXPECT_EQ(about->GetParent(), nullptr);
    about->Destroy();
    main->Destroy();
    drainEvents();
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
