#include "FileSaving.h"

#include "TestFiles.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct stat statOf(const fs::path& file) {
    struct stat st {};
    ::lstat(file.c_str(), &st);
    return st;
}

class FileSavingTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("file-saving-test-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms(0755));
    }
    void TearDown() override {
        // A case may leave a folder without write permission for its owner.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_directory() && !e.is_symlink())
                fs::permissions(e.path(), fs::perms(0755));
        fs::remove_all(dir);
    }
};

TEST_F(FileSavingTest, createsANewFileWithExactlyTheBytes) {
    using namespace std::string_literals; // keeps the NUL, and counts the bytes itself
    const std::string content = "<p>\xE2\x82\xAC</p>\n\0end"s;
    EXPECT_EQ(FileSaving::save(dir / "new.html", content, "\n"), std::nullopt);
    EXPECT_EQ(readBytes(dir / "new.html"), content + "\n");
    EXPECT_EQ(names(dir), std::vector<std::string>{"new.html"});
}

TEST_F(FileSavingTest, replacesAnOldFileAndKeepsItsPermissions) {
    writeBytes(dir / "old.html", "old content that is longer than the new one");
    ::chmod((dir / "old.html").c_str(), 0640);
    EXPECT_EQ(FileSaving::save(dir / "old.html", "new"), std::nullopt);
    EXPECT_EQ(readBytes(dir / "old.html"), "new");
    EXPECT_EQ(statOf(dir / "old.html").st_mode & 07777, 0640u);
    EXPECT_EQ(names(dir), std::vector<std::string>{"old.html"});
}

TEST_F(FileSavingTest, savesATargetWhoseNameIsNearTheLengthLimit) {
    const std::string name(250, 'n');
    EXPECT_EQ(FileSaving::save(dir / name, "long"), std::nullopt);
    EXPECT_EQ(readBytes(dir / name), "long");
}

TEST_F(FileSavingTest, failsWithTheFilesNameAndTheSystemsReason) {
    writeBytes(dir / "plain-file", "not a folder");
    writeBytes(dir / "kept.html", "kept");
    fs::create_directory(dir / "folder.html");
    struct Case {
        fs::path target;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {dir / "no-such-folder" / "a.html", "a.html", "No such file or directory."},
        {dir / "plain-file" / "b.html", "b.html", "Not a directory."},
        {dir / "folder.html", "folder.html", "Is a directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto failure = FileSaving::save(c.target, "x");
        ASSERT_TRUE(failure);
        EXPECT_TRUE(
            failure->starts_with("The file \u201C" + c.name + "\u201D could not be saved. "))
            << *failure;
        EXPECT_TRUE(failure->ends_with(c.reason)) << *failure;
    }
    EXPECT_EQ(readBytes(dir / "kept.html"), "kept");
    EXPECT_EQ(names(dir), (std::vector<std::string>{"folder.html", "kept.html", "plain-file"}));
}

// A write that fails halfway (here: the process may not write files longer than 4 bytes,
// which holds even for root) must leave the old file exactly as it was, whether it is replaced
// or rewritten in place (a hard link), and a new file must not be left behind at all.
TEST_F(FileSavingTest, aWriteThatFailsHalfwayLeavesTheOldFileWholeAndNoNewFile) {
    writeBytes(dir / "kept.html", "old content");
    writeBytes(dir / "linked.html", "old linked content");
    fs::create_hard_link(dir / "linked.html", dir / "other-name.html");
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const auto replaced = FileSaving::save(dir / "kept.html", "much newer content", "\n");
    const auto inPlace = FileSaving::save(dir / "linked.html", "much newer content", "\n");
    const auto fresh = FileSaving::save(dir / "fresh.html", "much newer content", "\n");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->ends_with("File too large. The file on disk is unchanged.")) << *replaced;
    ASSERT_TRUE(inPlace);
    EXPECT_TRUE(inPlace->ends_with("File too large. The file on disk is unchanged.")) << *inPlace;
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->ends_with("File too large.")) << *fresh;
    EXPECT_EQ(readBytes(dir / "kept.html"), "old content");
    EXPECT_EQ(readBytes(dir / "other-name.html"), "old linked content");
    EXPECT_EQ(names(dir),
              (std::vector<std::string>{"kept.html", "linked.html", "other-name.html"}));
}

// ---- Save targets, saved by a process of its own --------------------------------------------

struct Identity {
    uid_t uid;
    gid_t gid;
};

// Who saves in the permission cases: root would ignore the permissions under test, so when the
// tests run as root the save runs as "nobody"; otherwise the tests' own user already is
// unprivileged.
std::optional<Identity> unprivileged() {
    if (::geteuid() != 0)
        return Identity{::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return Identity{nobody->pw_uid, nobody->pw_gid};
}

struct ProbeResult {
    std::string firstLine;
    std::string listing;
    std::string content;
    int exitCode = -1;
};

// The probe, copied where any user may run it: the build folder may sit in a folder only its
// owner can enter (a private clone), which the child switched to "nobody" could not reach.
const std::string& reachableProbe() {
    static const std::string path = [] {
        std::string dir = (fs::temp_directory_path() / "save-probe-XXXXXX").string();
        if (!::mkdtemp(dir.data()))
            return std::string(SAVE_PROBE);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        const fs::path copy = fs::path(dir) / "save_probe";
        std::error_code error;
        fs::copy_file(SAVE_PROBE, copy, error);
        if (error)
            return std::string(SAVE_PROBE);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // Gone with the test program.
        static const struct Cleanup {
            std::string dir;
            ~Cleanup() { fs::remove_all(dir); }
        } cleanup{dir};
        return copy.string();
    }();
    return path;
}

// Runs the save probe in a child process. `as` switches the child to that user first;
// `tmpfsAt` mounts a tiny file system there first, in the child's own mount namespace, and
// puts `oldFile` with `oldContent` in it. Exit code 77 means the child could not set that up.
ProbeResult runProbe(const fs::path& target, const std::string& text, int times,
                     std::optional<Identity> as, const fs::path& tmpfsAt = {},
                     const fs::path& oldFile = {}, const std::string& oldContent = {}) {
    const std::string probe = reachableProbe();
    const std::string timesText = std::to_string(times);
    const std::string uidMap = "0 " + std::to_string(::geteuid()) + " 1";
    const bool root = ::geteuid() == 0;
    std::vector<char*> argv = {const_cast<char*>(probe.c_str()), const_cast<char*>(target.c_str()),
                               const_cast<char*>(text.c_str()),
                               const_cast<char*>(timesText.c_str()), nullptr};
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        if (!tmpfsAt.empty()) {
            if (::unshare(root ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(77);
            if (!root) {
                // A user namespace may map its one user only once group changes are denied.
                const int deny = ::open("/proc/self/setgroups", O_WRONLY);
                if (deny < 0 || ::write(deny, "deny", 4) < 0 || ::close(deny) != 0)
                    ::_exit(77);
                const int map = ::open("/proc/self/uid_map", O_WRONLY);
                if (map < 0 || ::write(map, uidMap.data(), uidMap.size()) < 0)
                    ::_exit(77);
                ::close(map);
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", tmpfsAt.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
                ::_exit(77);
            const int fd = ::open(oldFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, oldContent.data(), oldContent.size()) < 0 || ::close(fd))
                ::_exit(77);
        }
        if (as && root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(as->gid) != 0 || ::setuid(as->uid) != 0))
            ::_exit(77);
        ::execv(probe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ProbeResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const size_t first = output.find('\n');
    const size_t second = first == std::string::npos ? first : output.find('\n', first + 1);
    if (second != std::string::npos) {
        result.firstLine = output.substr(0, first);
        result.listing = output.substr(first + 1, second - first - 1);
        result.content = output.substr(second + 1);
    }
    return result;
}

void own(const fs::path& path, Identity who) {
    ASSERT_EQ(::lchown(path.c_str(), who.uid, who.gid), 0) << path;
}

struct SaveTarget {
    const char* name;
    bool needsRoot;   // sets up a file of another user
    bool savedByRoot; // the save itself runs as root
    // Builds the case in its folder (owned by `saver`) and returns the name to save to.
    std::function<std::string(const fs::path& folder, Identity saver)> setUp;
    bool saved;
    // What must hold afterwards, besides the saved text or the untouched old one.
    std::function<void(const fs::path& folder, Identity saver)> check;
};

const std::string oldText = "<p>old text</p>\n";
const std::string newText = "<p>new text</p>\n";

const SaveTarget saveTargets[] = {
    {"anotherUsersFileSavedByRoot", true, true,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "users.html", oldText);
         ::chmod((folder / "users.html").c_str(), 0640);
         own(folder / "users.html", user);
         return std::string("users.html");
     },
     true,
     [](const fs::path& folder, Identity user) {
         const auto st = statOf(folder / "users.html");
         EXPECT_EQ(st.st_uid, user.uid);
         EXPECT_EQ(st.st_gid, user.gid);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"anotherUsersFileTheSaverMayWrite", true, false,
     [](const fs::path& folder, Identity) {
         writeBytes(folder / "shared.html", oldText);
         ::chmod((folder / "shared.html").c_str(), 0666);
         own(folder / "shared.html", Identity{0, 0});
         return std::string("shared.html");
     },
     true,
     [](const fs::path& folder, Identity) {
         const auto st = statOf(folder / "shared.html");
         EXPECT_EQ(st.st_uid, 0u);
         EXPECT_EQ(st.st_gid, 0u);
         EXPECT_EQ(st.st_mode & 07777, 0666u);
     }},
    {"hardLink", false, false,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "a.html", oldText);
         own(folder / "a.html", user);
         fs::create_hard_link(folder / "a.html", folder / "b.html");
         return std::string("a.html");
     },
     true,
     [](const fs::path& folder, Identity) {
         EXPECT_EQ(readBytes(folder / "b.html"), newText);
         EXPECT_EQ(statOf(folder / "a.html").st_ino, statOf(folder / "b.html").st_ino);
         EXPECT_EQ(statOf(folder / "a.html").st_nlink, 2u);
     }},
    {"symbolicLink", false, false,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "real.html", oldText);
         own(folder / "real.html", user);
         fs::create_symlink("real.html", folder / "link.html");
         own(folder / "link.html", user);
         return std::string("link.html");
     },
     true,
     [](const fs::path& folder, Identity) {
         EXPECT_TRUE(fs::is_symlink(folder / "link.html"));
         EXPECT_EQ(fs::read_symlink(folder / "link.html"), "real.html");
         EXPECT_EQ(readBytes(folder / "real.html"), newText);
     }},
    // GIO cannot give a new file of the saver's a group the saver is not in.
    {"groupTheSaverIsNotIn", true, false,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "g.html", oldText);
         ::chmod((folder / "g.html").c_str(), 0664);
         own(folder / "g.html", Identity{user.uid, 0});
         return std::string("g.html");
     },
     true,
     [](const fs::path& folder, Identity user) {
         const auto st = statOf(folder / "g.html");
         EXPECT_EQ(st.st_uid, user.uid);
         EXPECT_EQ(st.st_gid, 0u);
         EXPECT_EQ(st.st_mode & 07777, 0664u);
     }},
    {"readOnlyFile", false, false,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "ro.html", oldText);
         ::chmod((folder / "ro.html").c_str(), 0444);
         own(folder / "ro.html", user);
         return std::string("ro.html");
     },
     false,
     [](const fs::path& folder, Identity) {
         EXPECT_EQ(statOf(folder / "ro.html").st_mode & 07777, 0444u);
     }},
    {"writableFileInAReadOnlyFolder", false, false,
     [](const fs::path& folder, Identity user) {
         writeBytes(folder / "w.html", oldText);
         own(folder / "w.html", user);
         ::chmod(folder.c_str(), 0555);
         return std::string("w.html");
     },
     true,
     [](const fs::path& folder, Identity user) {
         const auto st = statOf(folder / "w.html");
         EXPECT_EQ(st.st_uid, user.uid);
         EXPECT_EQ(st.st_mode & 07777, 0644u);
     }},
};

class SaveTargets : public FileSavingTest, public ::testing::WithParamInterface<SaveTarget> {};

TEST_P(SaveTargets, keepOwnerModeAndLinksOrRefuseWithTheReason) {
    const SaveTarget& c = GetParam();
    const auto saver = unprivileged();
    if (!saver)
        GTEST_SKIP() << "no unprivileged user to save as";
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "setting up another user's file needs root";
    const fs::path folder = dir / c.name;
    fs::create_directory(folder);
    ::umask(022);
    own(folder, *saver);
    const std::string name = c.setUp(folder, *saver);
    const auto before = names(folder);

    const auto result = runProbe(folder / name, newText, 1, c.savedByRoot ? std::nullopt : saver);
    ASSERT_EQ(result.exitCode, 0);
    if (c.saved) {
        EXPECT_EQ(result.firstLine, "saved");
        EXPECT_EQ(readBytes(folder / name), newText);
    } else {
        EXPECT_TRUE(result.firstLine.starts_with("failed The file \u201C" + name +
                                                 "\u201D could not be saved. "))
            << result.firstLine;
        EXPECT_TRUE(result.firstLine.ends_with(": Permission denied. The file on disk is "
                                               "unchanged."))
            << result.firstLine;
        EXPECT_EQ(readBytes(folder / name), oldText);
    }
    // Nothing left beside the file, whichever way GIO wrote it.
    EXPECT_EQ(names(folder), before);
    c.check(folder, *saver);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTargets, ::testing::ValuesIn(saveTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A full file system, made as a 64 KiB file system of the probe's own: the save fails with
// the system's reason and the old file is whole, with no half-written copy beside it.
TEST_F(FileSavingTest, aFullFileSystemKeepsTheOldFile) {
    const fs::path mountPoint = dir / "small";
    fs::create_directory(mountPoint);
    const auto result = runProbe(mountPoint / "doc.html", std::string(1024, 'n'), 256, std::nullopt,
                                 mountPoint, mountPoint / "doc.html", oldText);
    if (result.exitCode == 77)
        GTEST_SKIP() << "no private file system can be mounted here";
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.firstLine.starts_with("failed The file \u201Cdoc.html\u201D could not be "
                                             "saved. "))
        << result.firstLine;
    EXPECT_TRUE(result.firstLine.ends_with("No space left on device. The file on disk is "
                                           "unchanged."))
        << result.firstLine;
    EXPECT_EQ(result.listing, "doc.html ");
    EXPECT_EQ(result.content, oldText);
}

} // namespace
