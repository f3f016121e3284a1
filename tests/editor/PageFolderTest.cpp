#include "PageFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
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
