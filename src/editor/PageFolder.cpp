#include "PageFolder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = "html-editor-";
// The name a folder has while it is being made, before its lock is held: no sweep looks at it.
constexpr std::string_view kNascentPrefix = ".html-editor-";
constexpr const char* kLockName = "lock";

struct Holder {
    std::optional<std::filesystem::path> folder;
    // A forked child inherits the holder but not the folder: only the maker removes it.
    pid_t maker = 0;
    // Held open for the process's life: the lock on it tells other starts the folder is in use.
    int lockFd = -1;
    void removeFolder() {
        if (!folder)
            return;
        std::error_code ec;
        if (maker == getpid()) {
            std::filesystem::remove_all(*folder, ec);
            if (lockFd >= 0)
                close(lockFd);
        }
        lockFd = -1;
        folder.reset();
    }
    // Runs at normal process exit, after every view has already deleted its own page.
    ~Holder() { removeFolder(); }
};

Holder& holder() {
    static Holder h;
    return h;
}

// Whether the entry is a folder of ours (not a link, owned by this user) whose lock nobody
// holds; when it is, the lock stays taken in `fd` while the folder is removed.
bool isStale(const std::filesystem::path& folder, int& fd) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    fd = openat(dir, kLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    close(dir);
    if (fd < 0)
        // Folders of this name are born with their lock (see make()); one without a lock was
        // left by a program that kept none.
        return errno == ENOENT;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        fd = -1;
        return false;
    }
    return true;
}

// Makes the folder under a name no sweep considers, takes its lock, and only then gives it
// its real name, so no other start ever sees this folder unlocked.
std::optional<std::filesystem::path> make(const std::filesystem::path& temp, int& lockFd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string nascent = (temp / (std::string(kNascentPrefix) + "XXXXXX")).native();
        if (!mkdtemp(nascent.data()))
            return std::nullopt;
        const std::filesystem::path made(nascent);
        const int fd = open((made / kLockName).c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0)
                close(fd);
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
            return std::nullopt;
        }
        const std::string suffix = made.filename().native().substr(kNascentPrefix.size());
        const std::filesystem::path final = temp / (std::string(kPrefix) + suffix);
        // Never onto an existing folder: a name taken meanwhile means another attempt.
        if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) {
            lockFd = fd;
            return final;
        }
        close(fd);
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> PageFolder::path() {
    auto& h = holder();
    if (h.folder && h.maker == getpid())
        return h.folder;
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        return std::nullopt;
    removeStale();
    int fd = -1;
    const auto made = make(temp, fd);
    if (!made)
        return std::nullopt;
    h.folder = made;
    h.maker = getpid();
    h.lockFd = fd;
    return h.folder;
}

void PageFolder::remove() {
    holder().removeFolder();
}

int PageFolder::removeStale() {
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        return 0;
    int removed = 0;
    for (std::filesystem::directory_iterator it(temp, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (name.size() != kPrefix.size() + 6 || name.compare(0, kPrefix.size(), kPrefix) != 0)
            continue;
        int fd = -1;
        if (!isStale(it->path(), fd))
            continue;
        // remove_all removes links themselves, never what they point to.
        std::error_code removeError;
        std::filesystem::remove_all(it->path(), removeError);
        if (fd >= 0)
            close(fd);
        if (!removeError)
            ++removed;
    }
    return removed;
}
