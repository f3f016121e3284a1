#pragma once
// One measured run of one host in its own process: a frame with the host's view, timed from
// the view's creation to ready, then through one document load per size, then the peak memory
// of this process and of its web processes. Each time is also given as the CPU time this process
// and its web processes spent in it, which a busy machine disturbs far less than the wall clock.
// Results go to standard output as "key value" lines.
//
// In start-up mode the run only writes "ckReady: <version>" to standard error when ready, as
// the application does, so a parent can time process start to ready.

#include "EditorHost.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>

struct DocumentSize {
    std::string label;
    size_t bytes;
};

/// The document sizes every run loads, smallest first.
const std::vector<DocumentSize>& documentSizes();

class HostRun : public wxFrame {
public:
    HostRun(std::unique_ptr<EditorHost> host, bool startupOnly);

private:
    using Clock = std::chrono::steady_clock;
    void onReady(const std::string& version);
    void onData(const std::string& html);
    void loadNext();
    void finish();

    std::unique_ptr<EditorHost> host_;
    bool startupOnly_;
    bool ready_ = false;
    bool pageLoadedSeen_ = false;
    size_t next_ = 0; // index into documentSizes() of the load in flight
    bool loading_ = false;
    std::string marker_;
    Clock::time_point started_;
    double startedCpuMs_ = 0; // CPU time of this process and its web processes at started_
    wxTimer pause_;
    wxTimer deadline_;
};
