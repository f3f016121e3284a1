// The recovery draft store on a real folder: what one program writes, another start finds
// only once the first no longer runs; two running programs keep separate drafts.

#include "RecoveryDrafts.h"

#include "TestFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readBytes;

namespace {

// Runs the default main context until a background write reports its end; whether it says
// the draft was written.
bool waitForWrite(RecoveryDrafts& drafts, const std::string& name, const std::string& document) {
    bool done = false;
    bool written = false;
    drafts.writeInBackground(name, document, [&](bool ok) {
        done = true;
        written = ok;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE);
    return done && written;
}

class RecoveryDraftsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    fs::path root = fs::temp_directory_path() / ("drafts-unit-" + std::to_string(::getpid()));
    fs::path dir = root / "state" / "drafts";
};

TEST_F(RecoveryDraftsTest, aDraftIsPrivateAndOfferedOnlyOnceItsProgramHasGone) {
    std::optional<RecoveryDrafts> first(std::in_place, dir);
    ASSERT_TRUE(first->write("notes.html", "<p>unsaved \xE6\xBC\xA2</p>\n<p>two</p>"));
    struct stat folder {
    }, draft{};
    ASSERT_EQ(stat(dir.c_str(), &folder), 0);
    ASSERT_EQ(stat(first->file().c_str(), &draft), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(draft.st_mode & 0777, 0600u);

    RecoveryDrafts next(dir);
    EXPECT_TRUE(next.orphans().empty()) << "the first program still runs";
    first.reset();
    const auto found = next.orphans();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "notes.html");
    EXPECT_EQ(found[0].document, "<p>unsaved \xE6\xBC\xA2</p>\n<p>two</p>");
    // Claimed: a third start does not offer it while this one deals with it.
    RecoveryDrafts third(dir);
    EXPECT_TRUE(third.orphans().empty());
    next.discard(found[0]);
    EXPECT_FALSE(fs::exists(found[0].file));
    EXPECT_TRUE(RecoveryDrafts(dir).orphans().empty());
}

TEST_F(RecoveryDraftsTest, aProgramKilledWithItsDraftLeavesItBehind) {
    const pid_t child = fork();
    if (child == 0) {
        RecoveryDrafts drafts(dir);
        drafts.write("killed.html", "<p>kept</p>");
        pause();
        _exit(0);
    }
    RecoveryDrafts next(dir);
    // The child's draft appears, locked, before it is killed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto hasDraft = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".draft")
                return true;
        return false;
    };
    while (!hasDraft() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    EXPECT_TRUE(next.orphans().empty());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const auto found = next.orphans();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "killed.html");
    EXPECT_EQ(found[0].document, "<p>kept</p>");
}

TEST_F(RecoveryDraftsTest, twoProgramsKeepSeparateDraftsAndRemoveOnlyTheirOwn) {
    RecoveryDrafts a(dir), b(dir);
    ASSERT_TRUE(a.write("a.html", "<p>a</p>"));
    ASSERT_TRUE(b.write("b.html", "<p>b</p>"));
    EXPECT_NE(a.file(), b.file());
    EXPECT_TRUE(a.orphans().empty());
    EXPECT_TRUE(b.orphans().empty());
    a.remove();
    EXPECT_FALSE(fs::exists(a.file()));
    EXPECT_EQ(readBytes(b.file()), "b.html\n<p>b</p>");
}

TEST_F(RecoveryDraftsTest, backgroundWritesReplaceTheDraftAndARemovalWins) {
    RecoveryDrafts drafts(dir);
    ASSERT_TRUE(waitForWrite(drafts, "n.html", "<p>first</p>"));
    EXPECT_EQ(readBytes(drafts.file()), "n.html\n<p>first</p>");
    ASSERT_TRUE(waitForWrite(drafts, "n.html", "<p>second</p>"));
    EXPECT_EQ(readBytes(drafts.file()), "n.html\n<p>second</p>");

    // Removed while a write is under way: the write never lands.
    bool done = false;
    drafts.writeInBackground("n.html", "<p>late</p>", [&](bool) { done = true; });
    drafts.remove();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE);
    ASSERT_TRUE(done);
    EXPECT_FALSE(fs::exists(drafts.file()));
}

} // namespace

// A state folder that is a file: both ways of writing say the draft was not written, so the
// user can be told.
TEST_F(RecoveryDraftsTest, aDraftThatCannotBeWrittenSaysSo) {
    const fs::path state = dir.parent_path();
    fs::create_directories(state.parent_path());
    std::ofstream(state) << "not a folder";
    {
        RecoveryDrafts drafts(dir);
        EXPECT_FALSE(drafts.write("n.html", "<p>kept?</p>"));
        EXPECT_FALSE(waitForWrite(drafts, "n.html", "<p>kept?</p>"));
    }
    fs::remove(state);
}
