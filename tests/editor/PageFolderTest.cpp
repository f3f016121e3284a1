#include "PageFolder.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(PageFolder, isAnOwnerOnlyFolderInsideTheTemporaryFolder) {
    const auto folder = PageFolder::path();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->parent_path(), fs::temp_directory_path());
    struct stat info {};
    ASSERT_EQ(lstat(folder->c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PageFolder::path(), folder);
}

TEST(PageFolder, twoProcessesGetTwoFoldersAndEachIsRemovedWhenItsProcessEnds) {
    const auto mine = PageFolder::path();
    ASSERT_TRUE(mine);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process: it takes a folder of its own and leaves a page in it.
        const auto theirs = PageFolder::path();
        std::ofstream(*theirs / "pellam1.html") << "page";
        const std::string text = theirs->native();
        (void)!write(pipeFds[1], text.data(), text.size());
        close(pipeFds[1]);
        std::exit(0);
    }
    close(pipeFds[1]);
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(n, 0);
    const fs::path theirs(std::string(buffer, static_cast<size_t>(n)));
    EXPECT_NE(theirs, *mine);
    EXPECT_FALSE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(*mine));
}

namespace {

// A scratch temporary folder for one test: TMPDIR points into it while the test runs.
class ScratchTemp {
public:
    ScratchTemp() {
        std::string pattern = (fs::temp_directory_path() / "page-folder-test-XXXXXX").native();
        dir_ = mkdtemp(pattern.data());
        const char* old = std::getenv("TMPDIR");
        old_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    ~ScratchTemp() {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::optional<std::string> old_;
};

// A process that takes its page folder, reports it and waits to be killed.
struct Instance {
    pid_t pid = -1;
    fs::path folder;

    static Instance start() {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const std::string text = PageFolder::path().value_or(fs::path()).native();
            (void)!write(fds[1], text.data(), text.size());
            close(fds[1]);
            for (;;)
                pause();
        }
        close(fds[1]);
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        close(fds[0]);
        return {child, n > 0 ? fs::path(std::string(buffer, static_cast<size_t>(n))) : fs::path()};
    }

    void kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

} // namespace

TEST(PageFolder, aFolderLeftByAKilledProgramIsRemovedAndARunningProgramsIsKept) {
    ScratchTemp temp;
    Instance killed = Instance::start();
    Instance running = Instance::start();
    ASSERT_FALSE(killed.folder.empty());
    ASSERT_FALSE(running.folder.empty());
    EXPECT_EQ(killed.folder.parent_path(), temp.dir());
    std::ofstream(killed.folder / "pellam1.html") << "page";
    killed.kill();
    ASSERT_TRUE(fs::exists(killed.folder)); // SIGKILL leaves it behind

    EXPECT_EQ(PageFolder::removeStale(), 1);
    EXPECT_FALSE(fs::exists(killed.folder));
    EXPECT_TRUE(fs::exists(running.folder));

    running.kill();
    EXPECT_EQ(PageFolder::removeStale(), 1);
    EXPECT_FALSE(fs::exists(running.folder));
}

TEST(PageFolder, staleFoldersAreRemovedWithoutFollowingLinks) {
    ScratchTemp temp;
    const fs::path outside = temp.dir() / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "keep.txt") << "keep";

    // A folder of the right name left without a lock, holding a link to the outside folder.
    const fs::path stale = temp.dir() / "html-editor-aaaaaa";
    fs::create_directory(stale);
    fs::create_directory_symlink(outside, stale / "link");
    // A link of the right name to a folder that looks stale.
    const fs::path target = temp.dir() / "target";
    fs::create_directory(target);
    std::ofstream(target / "keep.txt") << "keep";
    fs::create_directory_symlink(target, temp.dir() / "html-editor-bbbbbb");
    // Names of other programs and other lengths are not ours.
    fs::create_directory(temp.dir() / "html-editor-cc");
    fs::create_directory(temp.dir() / "other-aaaaaa");

    EXPECT_EQ(PageFolder::removeStale(), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::is_symlink(temp.dir() / "html-editor-bbbbbb"));
    EXPECT_TRUE(fs::exists(target / "keep.txt"));
    EXPECT_TRUE(fs::exists(temp.dir() / "html-editor-cc"));
    EXPECT_TRUE(fs::exists(temp.dir() / "other-aaaaaa"));
}

TEST(PageFolder, anotherUsersFolderIsNeverTouched) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making another user's folder needs root";
    ScratchTemp temp;
    const fs::path theirs = temp.dir() / "html-editor-dddddd";
    fs::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), 54321, 54321), 0);
    EXPECT_EQ(PageFolder::removeStale(), 0);
    EXPECT_TRUE(fs::exists(theirs));
}
