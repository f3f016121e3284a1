#include "AtomicSave.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace AtomicSave {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// A file descriptor closed on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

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

std::optional<std::string> write(const std::filesystem::path& requested, std::string_view bytes,
                                 std::string_view ending) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Saving through a symbolic link replaces the file it points to, not the link.
    fs::path target = requested;
    if (fs::is_symlink(requested, ec)) {
        const fs::path resolved = fs::weakly_canonical(requested, ec);
        if (!ec)
            target = resolved;
    }
    if (fs::is_directory(target, ec))
        return "A folder of that name is in the way.";

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    // The temporary name is cut short so that a target whose name is near the length limit
    // can still be saved.
    const std::string base = target.filename().string().substr(0, 200);
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + base + "." + std::to_string(::getpid()) + "." +
                         std::to_string(attempt) + ".tmp");
        // 0666 lets the umask decide a new file's permissions, as for any file one creates.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return reason(errno) + ".";
    }
    if (fd < 0)
        return reason(EEXIST) + ".";
    Fd file(fd);

    auto fail = [&](int error) -> std::optional<std::string> {
        ::close(file.release());
        ::unlink(temp.c_str());
        return reason(error) + ".";
    };
    if (!writeAll(file.get(), bytes) || !writeAll(file.get(), ending))
        return fail(errno);
    // An existing file keeps its permissions; its owner stays with whoever saves it.
    if (replacing && ::fchmod(file.get(), old.st_mode & 07777) != 0)
        return fail(errno);
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (::close(file.release()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return reason(error) + ".";
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return reason(error) + ".";
    }
    // Make the rename itself durable; a failure here no longer endangers the old content.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace AtomicSave
