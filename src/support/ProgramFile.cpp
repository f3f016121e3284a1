#include "ProgramFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFile {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

} // namespace

std::optional<std::string> writeWhole(const std::filesystem::path& target, std::string_view text) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    // The temporary name is unique to this process and attempt; O_EXCL never follows a link
    // someone planted under that name.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string().substr(0, 200) + "." +
                         std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::strerror(errno);
    }
    if (fd < 0)
        return std::strerror(EEXIST);

    int error = 0;
    if (!writeAll(fd, text))
        error = errno;
    else if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    // Content that replaces a file reaches the disk before the rename, so a crash cannot leave
    // an empty file in its place; a new file (an editor page) has nothing to lose.
    else if (replacing && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return std::strerror(error);
    }
    return std::nullopt;
}

} // namespace ProgramFile
