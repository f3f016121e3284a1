#pragma once
// Peak memory and CPU time of this process and of the processes it started (the web engine's),
// read from /proc.

#include <string>
#include <sys/types.h>
#include <vector>

/// VmHWM (resident set high-water mark) of a process in KiB; -1 when it cannot be read.
long peakResidentKiB(pid_t pid);

/// Every live descendant of `root` whose command name starts with `name` (the kernel keeps 15
/// characters: WebKitWebProcess reads "WebKitWebProces").
std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name);

/// Every live descendant of `root`, whatever its name.
std::vector<pid_t> descendants(pid_t root);

/// User plus system CPU time a process has used so far, in milliseconds; 0 when unreadable.
double cpuMilliseconds(pid_t pid);

/// cpuMilliseconds of `root` and of all its live descendants, summed.
double treeCpuMilliseconds(pid_t root);

/// The same per process, "name=ms" separated by spaces, `root` first.
std::string treeCpuBreakdown(pid_t root);
