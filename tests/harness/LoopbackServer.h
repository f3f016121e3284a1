#pragma once
// A web server on the loopback address for tests that prove a document sends nothing: it
// records the first line of every request it gets and answers each with a small picture.
// It runs on a thread of its own until it is destroyed.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:<port>"
    std::string address() const;
    /// The request lines so far ("GET /path HTTP/1.1").
    std::vector<std::string> requests() const;
    /// Whether a request's line holds `part`.
    bool asked(const std::string& part) const;

private:
    void serve();
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace testing_support
