#pragma once
// Runs a program as a child process with its standard output and error captured, for the
// benchmark's separate measured runs. Optionally stops at the first error line that starts with
// a given text and reports how long after the start it came.

#include <optional>
#include <string>
#include <vector>

struct ChildResult {
    bool finished = false;             // exited (or was stopped at the awaited line) in time
    int exitCode = -1;                 // -1 when stopped or killed
    std::string out;                   // standard output
    std::string err;                   // standard error
    std::optional<double> lineAfterMs; // when the awaited error line arrived
    double treeCpuMsAtLine = 0;        // CPU used by the child and its descendants by then
    std::string treeCpuBreakdown;      // the same per process, "name=ms name=ms ..."
};

/// Starts `argv` (argv[0] a path), captures its output, and waits up to `timeoutMs`. With
/// `awaitErrLine`, the child is terminated as soon as a line of its standard error starts with it.
ChildResult runChild(const std::vector<std::string>& argv, int timeoutMs,
                     const std::optional<std::string>& awaitErrLine = std::nullopt);
