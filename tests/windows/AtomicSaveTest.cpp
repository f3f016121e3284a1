#include "AtomicSave.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicSaveTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("atomic-save-test-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const fs::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    // Only the target should be left: no temporary file survives a save, good or bad.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AtomicSaveTest, createsANewFileWithExactlyTheBytes) {
    using namespace std::string_literals; // keeps the NUL, and counts the bytes itself
    const std::string content = "<p>\xE2\x82\xAC</p>\n\0end"s;
    EXPECT_EQ(AtomicSave::write(dir / "new.html", content, "\n"), std::nullopt);
    EXPECT_EQ(read(dir / "new.html"), content + "\n");
    EXPECT_EQ(names(), std::vector<std::string>{"new.html"});
}

TEST_F(AtomicSaveTest, replacesAnOldFileAndKeepsItsPermissions) {
    put(dir / "old.html", "old content that is longer than the new one");
    ::chmod((dir / "old.html").c_str(), 0640);
    EXPECT_EQ(AtomicSave::write(dir / "old.html", "new"), std::nullopt);
    EXPECT_EQ(read(dir / "old.html"), "new");
    struct stat st {};
    ::stat((dir / "old.html").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"old.html"});
}

TEST_F(AtomicSaveTest, writesThroughASymbolicLinkToItsTarget) {
    put(dir / "real.html", "old");
    fs::create_symlink(dir / "real.html", dir / "link.html");
    EXPECT_EQ(AtomicSave::write(dir / "link.html", "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "link.html"));
    EXPECT_EQ(read(dir / "real.html"), "new");
}

TEST_F(AtomicSaveTest, failsWithAReasonWhenTheFolderCannotTakeTheFile) {
    put(dir / "plain-file", "not a folder");
    put(dir / "kept.html", "kept");
    struct Case {
        fs::path target;
        std::string reason;
    };
    const Case cases[] = {
        {dir / "no-such-folder" / "a.html", "No such file or directory."},
        {dir / "plain-file" / "a.html", "Not a directory."},
        {dir, "A folder of that name is in the way."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(AtomicSave::write(c.target, "x"), c.reason);
    }
    EXPECT_EQ(read(dir / "kept.html"), "kept");
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.html", "plain-file"}));
}

TEST_F(AtomicSaveTest, savesATargetWhoseNameIsNearTheLengthLimit) {
    const std::string name(250, 'n');
    EXPECT_EQ(AtomicSave::write(dir / name, "long"), std::nullopt);
    EXPECT_EQ(read(dir / name), "long");
}

// A write that fails halfway (here: the process may not write files longer than 4 bytes,
// which holds even for root) must leave the old file exactly as it was.
TEST_F(AtomicSaveTest, aWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    put(dir / "kept.html", "old content");
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const auto failure = AtomicSave::write(dir / "kept.html", "much newer content");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(failure, "File too large.");
    EXPECT_EQ(read(dir / "kept.html"), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.html"});
}

} // namespace
