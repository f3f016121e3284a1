// The button's behaviour without a window: input sequences against the events they raise and
// the state they leave, the Pressed setter's rules per type, opening and the paint sequence.

#include "DebugLog.h"
#include "FakeButtonParts.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using Type = ButtonModel::Type;

/// Records the events a button raises; Action notes what Pressed reads while it runs.
struct EventLog {
    std::vector<std::string> events;

    void attach(ButtonModel& b) {
        b.Action = [this, &b] { events.push_back(b.Pressed() ? "Action(pressed)" : "Action"); };
        b.MouseDown = [this](int x, int y) {
            events.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
        };
        b.MouseUp = [this](int x, int y) {
            events.push_back("MouseUp " + std::to_string(x) + "," + std::to_string(y));
        };
        b.MouseEnter = [this] { events.push_back("MouseEnter"); };
        b.MouseExit = [this] { events.push_back("MouseExit"); };
    }
};

/// Steps: enter, exit, move, down, up (at 5,6), reset, "pressed=1", "pressed=0".
void run(HostedButton& b, const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        if (step == "enter")
            b.handleMouseEnter();
        else if (step == "exit")
            b.handleMouseExit();
        else if (step == "move")
            b.handleMouseMove();
        else if (step == "down")
            b.handleMouseDown(5, 6);
        else if (step == "up")
            b.handleMouseUp(5, 6);
        else if (step == "reset")
            b.ResetButton();
        else if (step == "pressed=1")
            b.Pressed(true);
        else if (step == "pressed=0")
            b.Pressed(false);
        else
            ADD_FAILURE() << "unknown step " << step;
    }
}

struct SequenceCase {
    const char* name;
    Type type;
    bool enabled;
    const char* steps;
    std::vector<std::string> events;
    bool pressed;
    bool over;
    bool down;
};

const std::vector<SequenceCase> sequenceCases = {
    {"normal click",
     Type::Normal,
     true,
     "enter down up",
     {"MouseEnter", "MouseDown 5,6", "MouseUp 5,6", "Action"},
     false,
     true,
     false},
    {"normal click without hover first",
     Type::Normal,
     true,
     "down up",
     {"MouseDown 5,6", "MouseUp 5,6", "Action"},
     false,
     true,
     false},
    {"press, leave, release cancels the click",
     Type::Normal,
     true,
     "enter down exit up",
     {"MouseEnter", "MouseDown 5,6", "MouseExit"},
     false,
     false,
     false},
    {"press, leave, come back, release still cancelled",
     Type::Normal,
     true,
     "enter down exit enter up",
     {"MouseEnter", "MouseDown 5,6", "MouseExit", "MouseEnter"},
     false,
     true,
     false},
    {"release without a press raises nothing",
     Type::Normal,
     true,
     "enter up",
     {"MouseEnter"},
     false,
     true,
     false},
    {"moving makes idle hover silently", Type::Normal, true, "move", {}, false, true, false},
    {"moving while held keeps the press",
     Type::Normal,
     true,
     "down move",
     {"MouseDown 5,6"},
     false,
     true,
     true},
    {"reset cancels a held press",
     Type::Normal,
     true,
     "down reset up",
     {"MouseDown 5,6", "MouseExit"},
     false,
     false,
     false},
    {"toggle clicked twice",
     Type::Toggle,
     true,
     "down up down up",
     {"MouseDown 5,6", "MouseUp 5,6", "Action(pressed)", "MouseDown 5,6", "MouseUp 5,6", "Action"},
     false,
     true,
     false},
    {"sticky clicked three times acts once",
     Type::Sticky,
     true,
     "down up down up down up",
     {"MouseDown 5,6", "MouseUp 5,6", "Action(pressed)", "MouseDown 5,6", "MouseUp 5,6",
      "MouseDown 5,6", "MouseUp 5,6"},
     true,
     true,
     false},
    {"sticky re-armed by the host",
     Type::Sticky,
     true,
     "down up pressed=0 down up",
     {"MouseDown 5,6", "MouseUp 5,6", "Action(pressed)", "MouseDown 5,6", "MouseUp 5,6",
      "Action(pressed)"},
     true,
     true,
     false},
    {"display-only ignores the mouse",
     Type::DisplayOnly,
     true,
     "enter move down up exit",
     {},
     false,
     false,
     false},
    {"disabled ignores the mouse",
     Type::Normal,
     false,
     "enter move down up exit",
     {},
     false,
     false,
     false},
    {"disabled toggle does not latch", Type::Toggle, false, "down up", {}, false, false, false},
    {"reset works on a disabled button",
     Type::Normal,
     false,
     "reset",
     {"MouseExit"},
     false,
     false,
     false},
    {"Pressed True on a normal button is a programmatic click",
     Type::Normal,
     true,
     "pressed=1 pressed=0",
     {"Action"},
     false,
     false,
     false},
    {"Pressed on a toggle announces before the change",
     Type::Toggle,
     true,
     "pressed=1 pressed=1 pressed=0 pressed=0",
     {"Action", "Action(pressed)"},
     false,
     false,
     false},
    {"Pressed True on a sticky button acts once",
     Type::Sticky,
     true,
     "pressed=1 pressed=1",
     {"Action(pressed)"},
     true,
     false,
     false},
    {"Pressed False on a sticky button raises nothing",
     Type::Sticky,
     true,
     "pressed=1 pressed=0",
     {"Action(pressed)"},
     false,
     false,
     false},
    {"Pressed True on a display-only button changes nothing",
     Type::DisplayOnly,
     true,
     "pressed=1",
     {},
     false,
     false,
     false},
    {"an unknown type clicks like a normal button and ignores Pressed True",
     static_cast<Type>(4),
     true,
     "down up pressed=1",
     {"MouseDown 5,6", "MouseUp 5,6", "Action"},
     false,
     true,
     false},
    {"programmatic sticky latch silences the next click",
     Type::Sticky,
     true,
     "pressed=1 down up",
     {"Action(pressed)", "MouseDown 5,6", "MouseUp 5,6"},
     true,
     true,
     false},
};

class InputSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(InputSequence, raisesTheExpectedEventsAndLeavesTheExpectedState) {
    const SequenceCase& c = GetParam();
    HostedButton b;
    b.ButtonType = c.type;
    b.enabled = c.enabled;
    EventLog log;
    log.attach(b);
    run(b, c.steps);
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(b.Pressed(), c.pressed);
    EXPECT_EQ(b.mouseOver(), c.over);
    EXPECT_EQ(b.mouseDown(), c.down);
}

INSTANTIATE_TEST_SUITE_P(Button, InputSequence, ::testing::ValuesIn(sequenceCases),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(ButtonInput, mouseDownIsTakenOnlyByAnActiveButton) {
    struct Case {
        Type type;
        bool enabled;
        bool taken;
    };
    for (const Case& c : {Case{Type::Normal, true, true}, Case{Type::Toggle, true, true},
                          Case{Type::Sticky, true, true}, Case{Type::DisplayOnly, true, false},
                          Case{Type::Normal, false, false}}) {
        HostedButton b;
        b.ButtonType = c.type;
        b.enabled = c.enabled;
        EXPECT_EQ(b.handleMouseDown(1, 1), c.taken) << static_cast<int>(c.type);
    }
}

TEST(ButtonInput, everyTransitionRequestsARepaint) {
    HostedButton b;
    for (const char* step : {"enter", "move", "down", "up", "exit", "reset"}) {
        const int before = b.repaints;
        run(b, step);
        EXPECT_EQ(b.repaints, before + 1) << step;
    }
}

TEST(ButtonPressedSetter, stickyPressedAtDesignTimeStaysSilentUntilReleasedByTheHost) {
    HostedButton b;
    b.ButtonType = Type::Sticky;
    b.Pressed(true); // design value, before the host attaches handlers: the Action is lost
    EXPECT_TRUE(b.Pressed());
    EXPECT_TRUE(b.stickyOnce());

    EventLog log;
    log.attach(b);
    run(b, "down up");
    EXPECT_EQ(log.events, (std::vector<std::string>{"MouseDown 5,6", "MouseUp 5,6"}));

    log.events.clear();
    run(b, "pressed=0 down up");
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"MouseDown 5,6", "MouseUp 5,6", "Action(pressed)"}));
}

TEST(ButtonPressedSetter, pressedFalseClearsTheStickyLatchForEveryType) {
    for (Type t : {Type::Normal, Type::Toggle, Type::Sticky, Type::DisplayOnly}) {
        HostedButton b;
        b.ButtonType = Type::Sticky;
        b.Pressed(true);
        b.ButtonType = t;
        b.Pressed(false);
        EXPECT_FALSE(b.stickyOnce()) << static_cast<int>(t);
        EXPECT_FALSE(b.Pressed());
    }
}

TEST(ButtonProperties, aNewButtonHasTheDesignDefaults) {
    HostedButton b;
    EXPECT_EQ(b.Caption(), "\"Untitled\"");
    EXPECT_EQ(b.Caption().size(), 10u);
    EXPECT_EQ(b.BorderWidth(), 1);
    EXPECT_EQ(b.DarkModeSupport(), ButtonModel::Mode::Auto);
    EXPECT_TRUE(b.Visible());
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(b.ButtonType, Type::Normal);
    EXPECT_EQ(b.CaptionAlign, ButtonModel::Align::Right);
    EXPECT_EQ(b.IconAlign, ButtonModel::Align::Left);
    EXPECT_EQ(b.PercentOfButtonHeight, 75);
    EXPECT_EQ(b.TextFont, "System");
    EXPECT_EQ(b.BackgroundColor, Color(0xFFFFFF));
    EXPECT_EQ(b.BackgroundColorPressed, Color(0x215BE5));
    EXPECT_EQ(b.BackgroundColorToggleDk, Color(0x7591A2));
    EXPECT_EQ(b.BorderColorPressedDk, Color(0xB2B2B2));
    EXPECT_EQ(b.TextColorDk, Color(0xEEEEEE));
    EXPECT_FALSE(b.HasBackgroundColor);
    EXPECT_TRUE(b.IconData_x1().empty());
}

TEST(ButtonProperties, computedSettersStoreAndRepaintAndIconDataRebuildsTheIcons) {
    HostedButton b;
    b.BorderWidth(3);
    b.Caption("Open");
    b.DarkModeSupport(ButtonModel::Mode::Dark);
    b.Visible(false);
    EXPECT_EQ(b.repaints, 4);
    EXPECT_EQ(b.iconBuilds, 0);
    EXPECT_EQ(b.BorderWidth(), 3);
    EXPECT_EQ(b.Caption(), "Open");
    EXPECT_EQ(b.DarkModeSupport(), ButtonModel::Mode::Dark);
    EXPECT_FALSE(b.Visible());

    b.IconData_x1("YQ==");
    b.IconData_x1Dk("Yg==");
    b.IconData_x2("Yw==");
    b.IconData_x2Dk("ZA==");
    EXPECT_EQ(b.iconBuilds, 4);
    EXPECT_EQ(b.repaints, 8);
    EXPECT_EQ(b.IconData_x1() + b.IconData_x1Dk() + b.IconData_x2() + b.IconData_x2Dk(),
              "YQ==Yg==Yw==ZA==");

    b.BackgroundColor = 0x123456; // stored properties do not repaint by themselves
    EXPECT_EQ(b.repaints, 8);
}

TEST(ButtonLifecycle, openingBuildsIconsResetsTheStateAndRaisesOpenLast) {
    HostedButton b;
    b.handleMouseEnter();
    b.handleMouseDown(1, 1);
    bool sawIdleBuiltState = false;
    b.Open = [&] { sawIdleBuiltState = b.iconBuilds == 1 && !b.mouseOver() && !b.mouseDown(); };
    b.handleOpening();
    EXPECT_TRUE(sawIdleBuiltState);
}

TEST(ButtonLifecycle, anInvisibleButtonLogsAndPaintsNothingButStillRaisesPaint) {
    HostedButton b;
    b.HasBackgroundColor = true;
    b.BorderStyle = ButtonModel::Border::Rectangle;
    b.Visible(false);
    RecordingSurface g(80, 38);
    int paints = 0;
    b.Paint = [&](DrawingSurface& surface) {
        EXPECT_EQ(&surface, &g);
        ++paints;
    };
    DebugLog::Capture capture;
    b.handlePaint(g);
    b.handlePaint(g);
    EXPECT_TRUE(g.ops.empty());
    EXPECT_EQ(capture.count("Not Visible"), 2);
    EXPECT_EQ(paints, 2);

    run(b, "down up"); // the mouse does not consult Visible
    EXPECT_TRUE(b.mouseOver());
}

TEST(ButtonLifecycle, aVisibleButtonRaisesPaintAfterItsOwnDrawing) {
    HostedButton b;
    b.HasBackgroundColor = true;
    RecordingSurface g(80, 38);
    size_t opsWhenRaised = 0;
    b.Paint = [&](DrawingSurface&) { opsWhenRaised = g.ops.size(); };
    DebugLog::Capture capture;
    b.handlePaint(g);
    EXPECT_GT(opsWhenRaised, 0u);
    EXPECT_EQ(opsWhenRaised, g.ops.size());
    EXPECT_EQ(capture.count("Not Visible"), 0);
}

} // namespace
