#include "FileSaving.h"

#include "DocumentLimit.h"

#include <cerrno>
#include <fcntl.h>
#include <gio/gio.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileSaving {
namespace {

template <typename T> struct Unref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string displayName(const std::filesystem::path& file) {
    std::unique_ptr<gchar, decltype(&g_free)> name(g_filename_display_basename(file.c_str()),
                                                   &g_free);
    return name.get();
}

// What became of the file that was there before a failed save.
enum class OldFile { None, Unchanged, PutBack, Damaged };

std::string failure(const std::filesystem::path& target, std::string reason, OldFile old) {
    if (reason.empty())
        reason = "Unknown error";
    if (reason.back() != '.')
        reason += '.';
    std::string text =
        "The file \u201C" + displayName(target) + "\u201D could not be saved. " + reason;
    const std::string_view what = old == OldFile::Unchanged ? oldFileUnchanged
                                  : old == OldFile::PutBack ? oldFilePutBack
                                  : old == OldFile::Damaged ? oldFileDamaged
                                                            : std::string_view();
    if (!what.empty()) {
        text += ' ';
        text += what;
    }
    return text;
}

std::string failure(const std::filesystem::path& target, const GError* error, OldFile old) {
    return failure(target, error ? error->message : "", old);
}

bool writeAllAt(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
        at += done;
    }
    return true;
}

// The whole content of an open file, or nothing when it cannot be read or is larger than any
// document (such a file is not held in memory).
std::optional<std::string> readAll(int fd, off_t size) {
    if (size < 0 || static_cast<uint64_t>(size) > DocumentLimit::maxBytes)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<size_t>(n);
    }
    return bytes;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return readAll(in.fd, info.st_size);
}

// Writes `old` back as the whole content of the open file and says whether it is there now.
OldFile putBack(int fd, const std::optional<std::string>& old) {
    if (!old)
        return OldFile::Damaged;
    if (!writeAllAt(fd, *old, 0) || ::ftruncate(fd, static_cast<off_t>(old->size())) != 0)
        return OldFile::Damaged;
    ::fsync(fd);
    return readAll(fd, static_cast<off_t>(old->size())) == old ? OldFile::PutBack
                                                               : OldFile::Damaged;
}

bool inGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

// Whether GIO would rewrite this existing file in place rather than write a new one beside it
// and rename it over: for a link (the other names must keep seeing the new text), a folder
// the user may not write, or a file whose owner or group a new file of the user's cannot get.
bool rewrittenInPlace(const std::filesystem::path& target) {
    struct stat link {};
    struct stat file {};
    if (::lstat(target.c_str(), &link) != 0 || ::stat(target.c_str(), &file) != 0)
        return false;
    if (!S_ISREG(file.st_mode))
        return false;
    if (S_ISLNK(link.st_mode) || file.st_nlink > 1)
        return true;
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return true;
    if (::geteuid() == 0)
        return false;
    return file.st_uid != ::geteuid() || !inGroup(file.st_gid);
}

// The in-place rewrite, made safe: the new length is reserved before a byte of the old text
// is touched, so a full file system refuses the save with the old file whole; a write that
// fails after that puts the old text back.
std::optional<std::string> saveInPlace(const std::filesystem::path& target, std::string_view bytes,
                                       std::string_view ending) {
    Fd out{::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK)};
    if (out.fd < 0)
        return failure(target, g_strerror(errno), OldFile::Unchanged);
    struct stat info {};
    if (::fstat(out.fd, &info) != 0)
        return failure(target, g_strerror(errno), OldFile::Unchanged);
    if (!S_ISREG(info.st_mode))
        return failure(target, "It is not a regular file", OldFile::Unchanged);
    const std::optional<std::string> old = readAll(out.fd, info.st_size);
    const off_t length = static_cast<off_t>(bytes.size() + ending.size());
    if (length > 0) {
        if (const int error = ::posix_fallocate(out.fd, 0, length); error != 0) {
            // Whatever was reserved past the old end goes again; the old text was not touched.
            ::ftruncate(out.fd, info.st_size);
            return failure(target, g_strerror(error), OldFile::Unchanged);
        }
    }
    int error = 0;
    if (!writeAllAt(out.fd, bytes, 0) ||
        !writeAllAt(out.fd, ending, static_cast<off_t>(bytes.size())))
        error = errno;
    else if (::ftruncate(out.fd, length) != 0 || ::fsync(out.fd) != 0)
        error = errno;
    if (error != 0)
        return failure(target, g_strerror(error), putBack(out.fd, old));
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        const int closeError = errno;
        Fd again{::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK)};
        return failure(target, g_strerror(closeError),
                       again.fd < 0 ? OldFile::Damaged : putBack(again.fd, old));
    }
    return std::nullopt;
}

// After a failed GIO save over an existing file: GIO normally drops its half-written copy and
// the old file is whole, but should it have written in place after all, the old text goes back.
OldFile afterFailedReplace(const std::filesystem::path& target,
                           const std::optional<std::string>& old,
                           const std::optional<FileStamp>& stamp) {
    if (!old)
        return stampOf(target) == stamp ? OldFile::Unchanged : OldFile::Damaged;
    if (readFile(target) == old)
        return OldFile::Unchanged;
    Fd fd{::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK)};
    return fd.fd < 0 ? OldFile::Damaged : putBack(fd.fd, old);
}

} // namespace

std::optional<std::string> save(const std::filesystem::path& target, std::string_view bytes,
                                std::string_view ending) {
    struct stat before {};
    const bool existed = ::lstat(target.c_str(), &before) == 0;
    const bool regular = existed && ::stat(target.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    if (regular && rewrittenInPlace(target))
        return saveInPlace(target, bytes, ending);
    // GIO writes beside the old file here; the copy only tells the user the truth if GIO
    // wrote in place after all.
    const std::optional<std::string> old = regular ? readFile(target) : std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(target);
    const OldFile oldOnFailure = regular ? OldFile::Unchanged : OldFile::None;

    Ref<GFile> file(g_file_new_for_path(target.c_str()));
    Ref<GCancellable> cancellable(g_cancellable_new());
    GError* raw = nullptr;
    // No etag (the caller has asked about changes on disk), no backup file left beside the
    // user's, and no flags: GIO then keeps the file's owner, mode and links.
    Ref<GFileOutputStream> stream(
        g_file_replace(file.get(), nullptr, FALSE, G_FILE_CREATE_NONE, cancellable.get(), &raw));
    Error error(raw);
    if (!stream)
        return failure(target, error.get(), oldOnFailure);
    // A new file that could not be written completely is not left behind, not even empty.
    auto failed = [&](const GError* why) {
        if (!existed)
            ::unlink(target.c_str());
        if (!regular)
            return failure(target, why, OldFile::None);
        return failure(target, why, afterFailedReplace(target, old, stamp));
    };
    GOutputStream* out = G_OUTPUT_STREAM(stream.get());
    for (std::string_view part : {bytes, ending}) {
        if (part.empty())
            continue;
        if (!g_output_stream_write_all(out, part.data(), part.size(), nullptr, cancellable.get(),
                                       &raw)) {
            error.reset(raw);
            // Closing normally would still put the half-written file in place of the old one;
            // closing cancelled drops it and keeps the old file.
            g_cancellable_cancel(cancellable.get());
            g_output_stream_close(out, cancellable.get(), nullptr);
            return failed(error.get());
        }
    }
    if (!g_output_stream_close(out, cancellable.get(), &raw)) {
        error.reset(raw);
        return failed(error.get());
    }
    return std::nullopt;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                     static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace FileSaving
