#pragma once
// Recovery drafts: while a document has unsaved changes, a copy of it (with the name it had)
// is kept in a private folder, so a crash, a kill or a logout does not lose it. Each running
// program keeps one draft file of its own next to a lock file whose lock it holds for its whole
// life; a draft whose lock can be taken belongs to a program that no longer runs, and the next
// start offers it back. Drafts are replaced atomically, so a reader never sees half of one.
//
// The folder is made (owner-only) on the first write. One object per program.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RecoveryDrafts {
public:
    struct Draft {
        std::filesystem::path file;
        /// The document's file name when the draft was written.
        std::string name;
        std::string document;
    };

    explicit RecoveryDrafts(std::filesystem::path folder);
    /// Lets go of the locks; the own draft stays unless remove() ran.
    ~RecoveryDrafts();
    RecoveryDrafts(const RecoveryDrafts&) = delete;
    RecoveryDrafts& operator=(const RecoveryDrafts&) = delete;

    /// `$XDG_STATE_HOME/html-editor/drafts` (the user's state folder).
    static std::filesystem::path defaultFolder();

    /// Writes the own draft now; false when it could not be written.
    bool write(const std::string& name, const std::string& document);
    /// Writes the own draft on a worker thread. A later write or a remove() wins over one still
    /// under way. `done` runs on the thread's default main context once the write has ended,
    /// with false when the draft could not be written (one that lost its turn counts as
    /// written).
    void writeInBackground(const std::string& name, const std::string& document,
                           std::function<void(bool written)> done = {});
    /// Removes the own draft, also one a background write is about to put down.
    void remove();
    /// The own draft's file (it exists only after a write).
    std::filesystem::path file() const;
    /// The folder the drafts go to.
    const std::filesystem::path& folder() const { return folder_; }

    /// Drafts of programs that no longer run, newest first. Each stays claimed by this object
    /// (no other start offers it) until discard() or the object's end.
    std::vector<Draft> orphans();
    /// Removes a draft orphans() returned, once it is restored or declined.
    void discard(const Draft& draft);

private:
    bool claimOwn();

    struct Shared;
    std::filesystem::path folder_;
    std::string ownStem_;
    int ownLock_ = -1;
    std::shared_ptr<Shared> shared_;
    std::map<std::filesystem::path, int> claimed_; // orphan draft file -> its lock
};
