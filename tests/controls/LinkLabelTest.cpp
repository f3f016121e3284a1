#include "LinkLabel.h"

#include "EventWait.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

using testing_support::drainEvents;
using testing_support::waitUntil;

namespace {

TEST(LinkLabelClick, opensOnlyForAReleaseStrictlyInside) {
    struct Case {
        int x, y;
        bool inside;
    };
    const int w = 171, h = 20;
    const Case cases[] = {
        {1, 1, true},     {85, 10, true},  {170, 19, true}, {0, 10, false},  {10, 0, false},
        {171, 10, false}, {10, 20, false}, {-5, 10, false}, {10, -1, false}, {400, 400, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkLabel::releaseIsInside(c.x, c.y, w, h), c.inside) << c.x << "," << c.y;
}

class LinkLabelTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    LinkLabel* label = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> events;

    void SetUp() override {
        LinkLabel::setUrlOpenerForTesting(
            [this](const std::string& url) { opened.push_back(url); });
        frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(40, 40), wxSize(400, 200));
        auto* panel = new wxPanel(frame);
        label = new LinkLabel(panel, wxID_ANY, "https://veltrane.example/", wxPoint(100, 60),
                              wxSize(171, 20));
        label->URL = "https://veltrane.example/";
        label->MouseEnter = [this] { events.push_back("enter"); };
        label->MouseExit = [this] { events.push_back("exit"); };
        label->MouseDown = [this](int x, int y) {
            events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        };
        label->MouseUp = [this](int x, int y) {
            events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
        };
        label->Open = [this] { events.push_back("open"); };
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        drainEvents();
        LinkLabel::setUrlOpenerForTesting({});
    }

    Color shown() const {
        const wxColour c = label->GetForegroundColour();
        return Color::fromRgb(c.Red(), c.Green(), c.Blue());
    }
    void send(wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetEventObject(label);
        e.m_x = x;
        e.m_y = y;
        label->ProcessWindowEvent(e);
    }
};

TEST_F(LinkLabelTest, opensOnTheNextEventTurnWithLinkColourAndUnderline) {
    label->LinkColor = 0x006BFF;
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    EXPECT_EQ(shown(), Color(0x006BFF));
    EXPECT_TRUE(label->GetFont().GetUnderlined());
}

TEST_F(LinkLabelTest, withUnderlineOffTheTextIsNeverUnderlined) {
    wxFont font = label->GetFont();
    font.SetUnderlined(true);
    label->SetFont(font);
    label->UnderlineLink = false;
    label->RunOpening();
    EXPECT_FALSE(label->GetFont().GetUnderlined());
    label->UnderlineLink = true; // too late: read once at the opening
    drainEvents();
    EXPECT_FALSE(label->GetFont().GetUnderlined());
    EXPECT_EQ(events, std::vector<std::string>{"open"});
}

TEST_F(LinkLabelTest, followsThePointerWithHighlightAndLinkColours) {
    label->RunOpening();
    events.clear();
    send(wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(shown(), Color(0xFF0000));
    EXPECT_TRUE(label->GetCursor().IsOk());
    send(wxEVT_LEAVE_WINDOW, -1, 5);
    EXPECT_EQ(shown(), Color(0x0000FF));
    send(wxEVT_LEFT_DOWN, 3, 4);
    EXPECT_EQ(shown(), Color(0xFF0000));
    send(wxEVT_LEFT_UP, 3, 4);
    EXPECT_EQ(shown(), Color(0x0000FF));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "down 3,4", "up 3,4"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://veltrane.example/"});
}

TEST_F(LinkLabelTest, aReleaseOnAnEdgeOrOutsideOpensNothing) {
    label->RunOpening();
    for (auto [x, y] : {std::pair{0, 10}, {10, 0}, {171, 10}, {10, 20}, {300, -40}}) {
        send(wxEVT_LEFT_DOWN, 5, 5);
        send(wxEVT_LEFT_UP, x, y);
        EXPECT_EQ(shown(), Color(0x0000FF));
    }
    EXPECT_TRUE(opened.empty());
}

// Through the real pointer: a press inside, a move out and a release outside must not open,
// while a plain click does, and the label ends in the link colour either way.
TEST_F(LinkLabelTest, aRealClickOpensAndADragOutDoesNot) {
    ASSERT_TRUE(waitUntil([&] { return label->IsShownOnScreen() && !events.empty(); }));
    wxUIActionSimulator sim;
    const wxPoint inside = label->ClientToScreen(wxPoint(20, 10));
    const wxPoint outside = label->ClientToScreen(wxPoint(20, 80));

    sim.MouseMove(inside);
    ASSERT_TRUE(waitUntil([&] { return shown() == Color(0xFF0000); }));
    sim.MouseDown();
    ASSERT_TRUE(waitUntil([&] { return events.back().starts_with("down"); }));
    sim.MouseMove(outside);
    sim.MouseUp();
    ASSERT_TRUE(waitUntil([&] { return events.back().starts_with("up"); }));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(shown(), Color(0x0000FF));

    sim.MouseMove(inside);
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"https://veltrane.example/"});
    EXPECT_EQ(shown(), Color(0x0000FF));
}

} // namespace
