#pragma once
// The editor component's host-side work on a document, timed without any web engine: escaping
// it into a script literal and into the page, building the page file around it, the setData
// command, and handling the page's report that carries it back. Each must grow linearly.

#include <string>
#include <vector>

struct HostWorkTiming {
    std::string step;
    std::string size;
    size_t bytes;
    double microseconds; // median of several repetitions
};

/// Times every step for every benchmark document size.
std::vector<HostWorkTiming> timeHostWork();
