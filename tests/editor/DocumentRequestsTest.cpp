// Requests for the editor's document against a page that answers when the test says, on a clock
// the test moves by hand.

#include "DocumentRequests.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = DocumentRequests::Clock;

struct RequestRig {
    std::vector<uint64_t> asked;
    std::vector<uint64_t> forgotten;
    uint64_t next = 0;
    DocumentRequests requests{{.ask = [this] { return asked.emplace_back(++next); },
                               .forget = [this](uint64_t n) { forgotten.push_back(n); }},
                              {.answer = 10s, .load = 60s, .moment = 200ms}};
    Clock::time_point t0{};
    // What each request got, in the order they got it: the document, or "nothing".
    std::vector<std::string> got;
    DocumentRequests::Done recorder(const std::string& name) {
        return [this, name](std::optional<std::string> d) {
            got.push_back(name + ":" + (d ? *d : "nothing"));
        };
    }
    void answer(uint64_t number, const std::optional<std::string>& document) {
        for (auto& call : requests.answered(number))
            call(document);
    }
    void tick(Clock::time_point now) {
        for (auto& call : requests.tick(now))
            call(std::nullopt);
    }
};

TEST(DocumentRequests, withNothingLoadingThePageIsAskedAtOnceAndItsAnswerGoesToTheRequest) {
    RequestRig rig;
    rig.requests.request(rig.recorder("a"), rig.t0);
    ASSERT_EQ(rig.asked, std::vector<uint64_t>{1});
    EXPECT_TRUE(rig.requests.waiting());
    rig.answer(1, "doc");
    rig.answer(1, "again");
    rig.answer(7, "nobody's");
    EXPECT_EQ(rig.got, std::vector<std::string>{"a:doc"});
    EXPECT_FALSE(rig.requests.waiting());
}

TEST(DocumentRequests, requestsDuringLoadsWaitForTheLastToEndAndShareOneQuestion) {
    RequestRig rig;
    rig.requests.documentStarted(rig.t0);
    rig.requests.documentStarted(rig.t0 + 10ms);
    rig.requests.request(rig.recorder("a"), rig.t0 + 20ms);
    rig.requests.request(rig.recorder("b"), rig.t0 + 30ms);
    rig.requests.documentLoaded(rig.t0 + 1s);
    EXPECT_TRUE(rig.asked.empty()) << "asked while a load was still on its way";
    rig.requests.documentLoaded(rig.t0 + 2s);
    ASSERT_EQ(rig.asked, std::vector<uint64_t>{1});
    rig.answer(1, "new");
    EXPECT_EQ(rig.got, (std::vector<std::string>{"a:new", "b:new"}));

    // A page being built: documents handed to it never report; its ready report ends the wait.
    rig.requests.pageStarted(rig.t0 + 3s);
    rig.requests.documentStarted(rig.t0 + 3s);
    rig.requests.request(rig.recorder("c"), rig.t0 + 3s);
    rig.requests.pageReady(rig.t0 + 4s);
    EXPECT_EQ(rig.asked, (std::vector<uint64_t>{1, 2}));
    EXPECT_FALSE(rig.requests.loading());
}

TEST(DocumentRequests, aSilentPageOrAnEndlessLoadHoldsARequestOnlySoLong) {
    RequestRig rig;
    rig.requests.request(rig.recorder("a"), rig.t0);
    rig.tick(rig.t0 + 9999ms);
    EXPECT_TRUE(rig.got.empty());
    rig.tick(rig.t0 + 10s);
    EXPECT_EQ(rig.got, std::vector<std::string>{"a:nothing"});
    EXPECT_EQ(rig.forgotten, std::vector<uint64_t>{1});
    rig.answer(1, "late");
    EXPECT_EQ(rig.got.size(), 1u);

    // A load that never reports its end: after its limit the page is asked as it is.
    rig.requests.documentStarted(rig.t0 + 20s);
    rig.requests.request(rig.recorder("b"), rig.t0 + 21s);
    rig.tick(rig.t0 + 79s);
    EXPECT_EQ(rig.asked, std::vector<uint64_t>{1});
    rig.tick(rig.t0 + 80s);
    EXPECT_EQ(rig.asked, (std::vector<uint64_t>{1, 2}));
    EXPECT_FALSE(rig.requests.loading());
    rig.answer(2, "as it is");
    EXPECT_EQ(rig.got.back(), "b:as it is");
    EXPECT_FALSE(rig.requests.waiting());
}

TEST(DocumentRequests, busyOnlyOnceSomethingHasWaitedLongerThanAMoment) {
    const struct {
        const char* what;
        std::function<void(RequestRig&)> start;
    } cases[] = {
        {"load", [](RequestRig& r) { r.requests.documentStarted(r.t0); }},
        {"page", [](RequestRig& r) { r.requests.pageStarted(r.t0); }},
        {"request", [](RequestRig& r) { r.requests.request(r.recorder("a"), r.t0); }},
        {"request behind a load",
         [](RequestRig& r) {
             r.requests.documentStarted(r.t0 + 1h);
             r.requests.request(r.recorder("a"), r.t0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RequestRig rig;
        EXPECT_FALSE(rig.requests.busy(rig.t0));
        c.start(rig);
        EXPECT_TRUE(rig.requests.waiting());
        EXPECT_FALSE(rig.requests.busy(rig.t0 + 199ms));
        EXPECT_TRUE(rig.requests.busy(rig.t0 + 200ms));
    }
}

TEST(DocumentRequests, aPageThatDoesNotComeUpWithinItsLimitIsOverdueOnce) {
    RequestRig rig;
    rig.requests.pageStarted(rig.t0);
    EXPECT_FALSE(rig.requests.pageOverdue(rig.t0 + 29999ms));
    EXPECT_TRUE(rig.requests.pageOverdue(rig.t0 + 30s));
    EXPECT_FALSE(rig.requests.pageOverdue(rig.t0 + 31s)) << "told twice";

    // In time: never overdue.
    rig.requests.pageStarted(rig.t0 + 40s);
    rig.requests.pageReady(rig.t0 + 69s);
    EXPECT_FALSE(rig.requests.pageOverdue(rig.t0 + 100s));

    // A request waiting from before the page ends the page's load at the load limit and gets
    // its answer; the page is still awaited, so the owner goes on ticking until it is overdue.
    rig.requests.documentStarted(rig.t0 + 100s);
    rig.requests.request(rig.recorder("a"), rig.t0 + 100s);
    rig.requests.pageStarted(rig.t0 + 150s);
    rig.tick(rig.t0 + 160s);
    ASSERT_EQ(rig.asked, std::vector<uint64_t>{1});
    rig.answer(1, "doc");
    EXPECT_FALSE(rig.requests.loading());
    EXPECT_TRUE(rig.requests.waiting());
    EXPECT_FALSE(rig.requests.pageOverdue(rig.t0 + 179s));
    EXPECT_TRUE(rig.requests.pageOverdue(rig.t0 + 180s));
    EXPECT_FALSE(rig.requests.waiting());
}

} // namespace
