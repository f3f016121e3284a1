#pragma once
// Peak memory of this process and of the web engine's processes it started, read from /proc.

#include <string>
#include <sys/types.h>
#include <vector>

/// VmHWM (resident set high-water mark) of a process in KiB; -1 when it cannot be read.
long peakResidentKiB(pid_t pid);

/// Every live descendant of `root` whose command name starts with `name` (the kernel keeps 15
/// characters: WebKitWebProcess reads "WebKitWebProces").
std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name);
