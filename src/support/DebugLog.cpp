#include "DebugLog.h"

#include <algorithm>
#include <cstdio>

DebugLog::Sink& DebugLog::sink() {
    static Sink current;
    return current;
}

void DebugLog::write(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    // One fwrite per line keeps lines whole when the web process writes to the same stream.
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

DebugLog::Capture::Capture() : previous_(sink()) {
    sink() = [this](std::string_view line) { lines_.emplace_back(line); };
}

DebugLog::Capture::~Capture() {
    sink() = previous_;
}

int DebugLog::Capture::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}
