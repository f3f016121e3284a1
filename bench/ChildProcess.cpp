#include "ChildProcess.h"

#include "ProcessStats.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends a child we started: a polite request first, then a kill, and always a reap.
void stopChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(100'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

ChildResult runChild(const std::vector<std::string>& argv, int timeoutMs,
                     const std::optional<std::string>& awaitErrLine) {
    ChildResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    size_t errScanned = 0;
    int open = 2;
    bool stopped = false;
    while (open > 0) {
        const int left = timeoutMs - static_cast<int>(msSince(start));
        if (left <= 0 || poll(fds, 2, left) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            sinks[i]->append(buffer, static_cast<size_t>(n));
        }
        if (awaitErrLine) {
            // Look at whole lines only, each once.
            for (size_t eol; (eol = result.err.find('\n', errScanned)) != std::string::npos;
                 errScanned = eol + 1) {
                if (result.err.compare(errScanned, awaitErrLine->size(), *awaitErrLine) == 0) {
                    result.lineAfterMs = msSince(start);
                    result.treeCpuMsAtLine = treeCpuMilliseconds(pid);
                    result.treeCpuBreakdown = treeCpuBreakdown(pid);
                    result.treeCpuMsAtLine = treeCpuMilliseconds(pid);
                    result.treeCpuBreakdown = treeCpuBreakdown(pid);
                    stopped = true;
                    break;
                }
            }
            if (stopped)
                break;
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);

    if (stopped) {
        stopChild(pid);
        result.finished = true;
        return result;
    }
    int status = 0;
    if (open == 0 && waitpid(pid, &status, 0) == pid) {
        result.finished = true;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    stopChild(pid);
    return result;
}
