/*
 * Reads memory and CPU figures from Linux /proc for a process and its descendants. statFields
 * splits a stat line after its parenthesised command name, and both cpuMilliseconds and
 * descendantsNamed index into the result. The tree functions take descendants, which is
 * descendantsNamed with an empty prefix, and then sum or list cpuMilliseconds for the root and
 * each descendant. Each call rescans /proc, so a process that starts or ends between calls can be
 * counted in one figure and missing from another.
 */
#include "ProcessStats.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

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

namespace {

// The fields of /proc/<pid>/stat after "pid (comm) ", which may hold spaces.
std::vector<std::string> statFields(const std::filesystem::path& dir) {
    const std::string stat = firstLine(dir / "stat");
    const auto close = stat.rfind(')');
    std::vector<std::string> fields;
    // The size test keeps substr's start from passing the end, where it would throw. A missing ')'
    // or a truncated line gives an empty list, and callers treat that as unreadable.
    if (close == std::string::npos || close + 2 > stat.size())
        return fields;
    std::istringstream rest(stat.substr(close + 2));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

double cpuMilliseconds(pid_t pid) {
    // After the name: state(0) ppid(1) ... utime(11) stime(12), in clock ticks.
    const auto fields = statFields("/proc/" + std::to_string(pid));
    if (fields.size() < 13)
        return 0;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    // Ticks become milliseconds through the system's tick rate; for example, 250 ticks at 100 per
    // second give 2500 ms.
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double treeCpuMilliseconds(pid_t root) {
    double total = cpuMilliseconds(root);
    for (pid_t pid : descendants(root))
        total += cpuMilliseconds(pid);
    return total;
}

std::string treeCpuBreakdown(pid_t root) {
    std::vector<pid_t> all{root};
    for (pid_t pid : descendants(root))
        all.push_back(pid);
    std::string out;
    for (pid_t pid : all) {
        // An unreadable comm file leaves the name empty, and the entry still shows as "=ms".
        const std::string name = firstLine("/proc/" + std::to_string(pid) + "/comm");
        if (!out.empty())
            out += ' ';
        // The milliseconds are truncated to whole numbers; for example, a root at 1234.7 ms and
        // one child at 56.2 ms give "name=1234 name=56".
        out += name + "=" + std::to_string(static_cast<long>(cpuMilliseconds(pid)));
    }
    return out;
}

std::vector<pid_t> descendants(pid_t root) {
    // An empty prefix matches every name, because rfind of "" at position 0 always returns 0.
    return descendantsNamed(root, "");
}

std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name) {
    std::multimap<pid_t, pid_t> children;
    std::map<pid_t, std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string dir = entry.path().filename().string();
        if (dir.empty() || dir.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto fields = statFields(entry.path());
        // fields[1] is the parent id. A process whose stat cannot be read or split is left out of
        // the tree, along with everything beneath it.
        if (fields.size() < 2)
            continue;
        const pid_t parent = std::stoi(fields[1]);
        const pid_t pid = std::stoi(dir);
        children.emplace(parent, pid);
        names[pid] = firstLine(entry.path() / "comm");
    }
    std::vector<pid_t> found;
    std::vector<pid_t> pending{root};
    // Depth-first from root. The root itself is never added to found, and children are pushed
    // whether or not their names match.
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
