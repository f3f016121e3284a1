// The Edit menu's routing with fake focused controls: which items are enabled, when answers
// that come later count, and where commands go.

#include "EditRouting.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FakeTarget : public EditTarget {
public:
    explicit FakeTarget(EditAbilities a, bool answersAtOnce = true)
        : abilities(a), atOnce(answersAtOnce) {}
    EditAbilities abilities;
    bool atOnce;
    std::vector<std::function<void(EditAbilities)>> pending;
    std::vector<EditCommand> performed;

    const void* control() const override { return this; }
    void queryAbilities(std::function<void(EditAbilities)> done) override {
        if (atOnce)
            done(abilities);
        else
            pending.push_back(std::move(done));
    }
    void perform(EditCommand command) override { performed.push_back(command); }
};

constexpr EditCommand all[] = {EditCommand::Undo,  EditCommand::Cut,    EditCommand::Copy,
                               EditCommand::Paste, EditCommand::Delete, EditCommand::SelectAll};

struct Routing {
    std::shared_ptr<EditTarget> focused;
    int changes = 0;
    EditRouting routing{[this] { return focused; }, [this] { ++changes; }};

    std::vector<bool> enabledItems() const {
        std::vector<bool> out;
        for (EditCommand c : all)
            out.push_back(routing.enabled(c));
        return out;
    }
};

TEST(EditRouting, eachItemFollowsWhatTheFocusedControlCanDo) {
    struct Case {
        const char* what;
        EditAbilities abilities;
        std::vector<bool> enabled; // undo, cut, copy, paste, delete, select all
    };
    const Case cases[] = {
        {"nothing selected, nothing typed",
         {false, false, false, true, false, true},
         {false, false, false, true, false, true}},
        {"a selection in an editable field",
         {true, true, true, true, true, true},
         {true, true, true, true, true, true}},
        {"a selection in a page that cannot be edited",
         {false, false, true, false, false, true},
         {false, false, true, false, false, true}},
        {"an empty read-only field", {}, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Routing r;
        r.focused = std::make_shared<FakeTarget>(c.abilities);
        EXPECT_EQ(r.enabledItems(), std::vector<bool>(6, false)); // not asked yet
        r.routing.menuOpening();
        EXPECT_EQ(r.enabledItems(), c.enabled);
        EXPECT_EQ(r.changes, 1);
    }
}

TEST(EditRouting, withNothingFocusedEveryItemIsGreyedAndCommandsGoNowhere) {
    Routing r;
    r.routing.menuOpening();
    EXPECT_EQ(r.enabledItems(), std::vector<bool>(6, false));
    for (EditCommand c : all)
        EXPECT_FALSE(r.routing.perform(c));
}

TEST(EditRouting, aLateAnswerCountsOnlyWhileItsControlKeepsTheFocus) {
    Routing r;
    const EditAbilities everything{true, true, true, true, true, true};
    auto first = std::make_shared<FakeTarget>(everything, false);
    auto second = std::make_shared<FakeTarget>(EditAbilities{}, false);

    r.focused = first;
    r.routing.menuOpening();
    EXPECT_EQ(r.enabledItems(), std::vector<bool>(6, false));
    first->pending.at(0)(everything);
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.enabledItems(), std::vector<bool>(6, true));

    // The focus moves: the first control's answer no longer counts.
    r.focused = second;
    EXPECT_EQ(r.enabledItems(), std::vector<bool>(6, false));
    r.routing.menuOpening();
    // An answer to an older question is dropped, even for the control that has the focus.
    r.focused = first;
    r.routing.menuOpening();
    second->pending.at(0)(everything);
    EXPECT_EQ(r.changes, 1);
    first->pending.at(1)(EditAbilities{false, false, true, false, false, true});
    EXPECT_EQ(r.enabledItems(), (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(EditRouting, anAnswerAfterTheRoutingIsGoneIsIgnored) {
    auto target = std::make_shared<FakeTarget>(EditAbilities{}, false);
    {
        Routing r;
        r.focused = target;
        r.routing.menuOpening();
    }
    target->pending.at(0)(EditAbilities{true, true, true, true, true, true});
}

TEST(EditRouting, commandsGoToTheControlThatHasTheFocusNow) {
    Routing r;
    auto a = std::make_shared<FakeTarget>(EditAbilities{});
    auto b = std::make_shared<FakeTarget>(EditAbilities{});
    r.focused = a;
    EXPECT_TRUE(r.routing.perform(EditCommand::SelectAll));
    r.focused = b;
    for (EditCommand c : all)
        EXPECT_TRUE(r.routing.perform(c));
    EXPECT_EQ(a->performed, std::vector<EditCommand>{EditCommand::SelectAll});
    EXPECT_EQ(b->performed, std::vector<EditCommand>(std::begin(all), std::end(all)));
}

} // namespace
