#pragma once
// The program's debug log: one line of text per call, on standard error. Tests divert it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class DebugLog {
public:
    using Sink = std::function<void(std::string_view)>;

    /// Writes `line` as one line, exactly its text, then a line feed.
    static void write(std::string_view line);

    /// Sends every line to `sink` instead of standard error while the capture lives.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& lines() const { return lines_; }
        int count(std::string_view line) const;
        void clear() { lines_.clear(); }

    private:
        std::vector<std::string> lines_;
        Sink previous_;
    };

private:
    static Sink& sink();
};
