#pragma once
// The folder that holds this process's editor pages: made inside the temporary folder on first
// use, readable and writable by its owner only, and removed with its content when the process
// ends. Two running editors therefore never overwrite or delete each other's pages, and nobody
// else can plant a file or a link where a page is about to be written.
//
// Each folder holds a lock file whose lock the making process keeps for its whole life, so a
// folder whose lock can be taken belongs to a program that is no longer running (one ended by
// SIGKILL, say); the first path() of a process removes such folders of the same user.

#include <filesystem>
#include <optional>

class PageFolder {
public:
    /// The folder, made on the first call; nothing when the temporary folder cannot take it.
    static std::optional<std::filesystem::path> path();

    /// Removes the folder and its content now; the next path() makes a new one. A process
    /// forked from the maker gets a folder of its own and never removes the maker's.
    static void remove();

    /// Removes this user's page folders in the temporary folder whose program no longer runs,
    /// without following links; returns how many it removed.
    static int removeStale();
};
