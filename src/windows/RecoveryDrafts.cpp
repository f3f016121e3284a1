#include "RecoveryDrafts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gio/gio.h>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view draftExtension = ".draft";
constexpr std::string_view lockExtension = ".lock";
constexpr std::string_view draftPrefix = "draft-";

// A draft is the document's name on the first line and the document after it.
std::string draftText(std::string name, const std::string& document) {
    std::replace(name.begin(), name.end(), '\n', ' ');
    return name + "\n" + document;
}

int openLock(const fs::path& file) {
    return open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

fs::path lockFor(const fs::path& draft) {
    fs::path lock = draft;
    return lock.replace_extension(lockExtension);
}
} // namespace

// What a background write shares with the object: the own draft's file, and the order of
// writes and removals. Writes hold the mutex while they put the file down, so a removal
// never runs in the middle of one and a write that lost its turn never lands.
struct RecoveryDrafts::Shared {
    std::mutex mutex;
    fs::path file;
    uint64_t issued = 0; // the last write or removal asked for
    uint64_t landed = 0; // the last one carried out

    bool put(uint64_t turn, const std::string& text) {
        std::lock_guard lock(mutex);
        if (turn < landed)
            return true; // a later write or removal has the last word
        landed = turn;
        GError* error = nullptr;
        const bool ok =
            g_file_set_contents_full(file.c_str(), text.data(), static_cast<gssize>(text.size()),
                                     G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error);
        g_clear_error(&error);
        return ok;
    }
};

RecoveryDrafts::RecoveryDrafts(fs::path folder)
    : folder_(std::move(folder)), shared_(std::make_shared<Shared>()) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    ownStem_ = std::string(draftPrefix) + std::to_string(getpid()) + "-" +
               std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
    shared_->file = folder_ / (ownStem_ + std::string(draftExtension));
}

RecoveryDrafts::~RecoveryDrafts() {
    for (const auto& [file, fd] : claimed_)
        close(fd);
    if (ownLock_ < 0)
        return;
    // A lock without its draft would only clutter the folder.
    std::error_code ec;
    if (!fs::exists(shared_->file, ec))
        fs::remove(folder_ / (ownStem_ + std::string(lockExtension)), ec);
    close(ownLock_);
}

fs::path RecoveryDrafts::defaultFolder() {
    return fs::path(g_get_user_state_dir()) / "html-editor" / "drafts";
}

fs::path RecoveryDrafts::file() const {
    return shared_->file;
}

// The folder is made private, and the own lock is taken before the first draft appears, so
// no other start ever sees this program's draft unlocked.
bool RecoveryDrafts::claimOwn() {
    if (ownLock_ >= 0)
        return true;
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0)
        return false;
    chmod(folder_.c_str(), 0700);
    const int fd = openLock(folder_ / (ownStem_ + std::string(lockExtension)));
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    ownLock_ = fd;
    return true;
}

bool RecoveryDrafts::write(const std::string& name, const std::string& document) {
    if (!claimOwn())
        return false;
    uint64_t turn;
    {
        std::lock_guard lock(shared_->mutex);
        turn = ++shared_->issued;
    }
    return shared_->put(turn, draftText(name, document));
}

namespace {
struct BackgroundWrite {
    std::shared_ptr<void> keep; // the shared state, alive until the write has ended
    std::function<bool()> put;
    std::function<void(bool)> done;
};
} // namespace

void RecoveryDrafts::writeInBackground(const std::string& name, const std::string& document,
                                       std::function<void(bool)> done) {
    if (!claimOwn()) {
        if (done)
            done(false);
        return;
    }
    uint64_t turn;
    {
        std::lock_guard lock(shared_->mutex);
        turn = ++shared_->issued;
    }
    auto* job = new BackgroundWrite{shared_,
                                    [shared = shared_, turn, text = draftText(name, document)] {
                                        return shared->put(turn, text);
                                    },
                                    std::move(done)};
    GTask* task = g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            auto* job = static_cast<BackgroundWrite*>(g_task_get_task_data(G_TASK(result)));
            const bool written = g_task_propagate_boolean(G_TASK(result), nullptr);
            if (job->done)
                job->done(written);
        },
        nullptr);
    g_task_set_task_data(task, job,
                         [](gpointer data) { delete static_cast<BackgroundWrite*>(data); });
    g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
        g_task_return_boolean(task, static_cast<BackgroundWrite*>(data)->put());
    });
    g_object_unref(task);
}

void RecoveryDrafts::remove() {
    std::lock_guard lock(shared_->mutex);
    shared_->landed = ++shared_->issued;
    std::error_code ec;
    fs::remove(shared_->file, ec);
}

std::vector<RecoveryDrafts::Draft> RecoveryDrafts::orphans() {
    // Newest first by the time of the last write, then by the writing program's start, which
    // its name holds (file times are coarser than two quick writes).
    using Age = std::pair<fs::file_time_type, long long>;
    std::vector<std::pair<Age, Draft>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const fs::path file = entry.path();
        const std::string leaf = file.filename().native();
        if (!leaf.starts_with(draftPrefix) || file.extension() != draftExtension ||
            file == shared_->file || !entry.is_regular_file(ec))
            continue;
        int fd = -1;
        if (auto it = claimed_.find(file); it != claimed_.end()) {
            fd = it->second;
        } else {
            fd = openLock(lockFor(file));
            if (fd < 0)
                continue;
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) { // its program still runs
                close(fd);
                continue;
            }
            claimed_[file] = fd;
        }
        std::ifstream in(file, std::ios::binary);
        std::string name;
        std::getline(in, name);
        std::stringstream rest;
        rest << in.rdbuf();
        const std::string stem = file.stem().native();
        const long long started = std::atoll(stem.substr(stem.rfind('-') + 1).c_str());
        found.push_back({{entry.last_write_time(ec), started}, {file, name, rest.str()}});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Draft> drafts;
    for (auto& [time, draft] : found)
        drafts.push_back(std::move(draft));
    return drafts;
}

void RecoveryDrafts::discard(const Draft& draft) {
    std::error_code ec;
    fs::remove(draft.file, ec);
    fs::remove(lockFor(draft.file), ec);
    if (auto it = claimed_.find(draft.file); it != claimed_.end()) {
        close(it->second);
        claimed_.erase(it);
    }
}
