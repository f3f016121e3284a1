/*
 * Reads process figures from Linux /proc. peakResidentKiB scans one process's status file for its
 * VmHWM line. descendantsNamed makes a single pass over /proc to build a parent-to-children map,
 * then walks it from a root, so what it returns is a snapshot taken during that pass.
 */
#include "ProcessMemory.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

long peakResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name) {
    std::multimap<pid_t, pid_t> children;
    std::map<pid_t, std::string> names;
    std::error_code ec;
    // If /proc cannot be opened, ec is set and the loop does not run, so the result is empty and
    // nothing is thrown.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string dir = entry.path().filename().string();
        // Only all-digit entries are processes; names such as "self" are skipped.
        if (dir.empty() || dir.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // stat: pid (comm) state ppid ...; comm may hold spaces, so read from the last ')'.
        const std::string stat = firstLine(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // close + 2 steps past the ')' and the space after it, so the stream starts at the state
        // letter, which is read only to reach the parent id.
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        const pid_t pid = std::stoi(dir);
        children.emplace(parent, pid);
        names[pid] = firstLine(entry.path() / "comm");
    }
    std::vector<pid_t> found;
    // A depth-first walk with an explicit stack. Every child is pushed whether or not it matched,
    // so matches beneath non-matching processes are still found.
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t at = pending.back();
        pending.pop_back();
        auto [from, to] = children.equal_range(at);
        for (auto it = from; it != to; ++it) {
            if (names[it->second].rfind(name, 0) == 0)
                found.push_back(it->second);
            pending.push_back(it->second);
        }
    }
    return found;
}
