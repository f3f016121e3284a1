#include "Listeners.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Listeners, everyListenerHearsInTheOrderAddedAndAnAssignedOneReplacesThemAll) {
    Listeners<const std::string&> changed;
    EXPECT_FALSE(changed);
    changed("nobody hears this");

    std::vector<std::string> heard;
    changed.add([&](const std::string& s) { heard.push_back("first " + s); });
    changed.add({}); // an empty listener is no listener
    changed.add([&](const std::string& s) { heard.push_back("second " + s); });
    EXPECT_TRUE(changed);
    changed("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a"}));

    heard.clear();
    changed = [&](const std::string& s) { heard.push_back("only " + s); };
    changed("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"only b"}));

    changed = nullptr;
    EXPECT_FALSE(changed);
}

// A listener that adds another while the event is told: the new one hears the next event.
TEST(Listeners, aListenerAddedWhileTheEventIsToldHearsTheNextOne) {
    Listeners<int> ready;
    std::vector<int> late;
    ready.add([&](int) { ready.add([&](int n) { late.push_back(n); }); });
    ready(1);
    EXPECT_TRUE(late.empty());
    ready(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

} // namespace
