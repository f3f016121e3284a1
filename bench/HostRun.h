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
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>

struct DocumentSize {
    std::string label;
    size_t bytes;
};

class wxWebView;
/// Runs `script` in the view's page; `done`, when given, gets its value as text.
void runInPage(wxWebView& view, const std::string& script,
               std::function<void(const std::string&)> done);

/// The document sizes every run loads, smallest first.
const std::vector<DocumentSize>& documentSizes();
/// The one size a memory run loads alone.
const DocumentSize& largeSize();

class HostRun : public wxFrame {
public:
    /// `largeOnly`: only one load of largeSize(), for the peak memory; no typing, no dialog.
    HostRun(std::unique_ptr<EditorHost> host, bool startupOnly, bool largeOnly = false);

private:
    using Clock = std::chrono::steady_clock;
    void onReady(const std::string& version);
    void onData(const std::string& html);
    void loadNext();
    void finish();
    // The largest gap between ticks of a 10 ms timer: how long the program's thread stalled.
    void startStallWatch();
    double stopStallWatch();
    // Ten keys 50 ms apart in the loaded document, then the wait for the final report, then
    // one whole-document round trip.
    void startTyping();
    void typeNext();
    void typingSettled();
    void onTypingData(const std::string& html);
    // A small file chosen in the open dialog: Return (a response the dialog is sent) to the
    // document reported, the way Open, From File goes.
    void openThroughDialog();
    bool dialogLoading_ = false;

    std::unique_ptr<EditorHost> host_;
    bool startupOnly_;
    bool ready_ = false;
    bool pageLoadedSeen_ = false;
    std::vector<DocumentSize> sizes_;
    bool dialogDone_;
    size_t next_ = 0; // index into sizes_ of the load in flight
    bool loading_ = false;
    std::string marker_;
    Clock::time_point started_;
    double startedCpuMs_ = 0; // CPU time of this process and its web processes at started_
    wxTimer pause_;
    wxTimer deadline_;
    wxTimer tick_;
    Clock::time_point lastTick_;
    double maxGapMs_ = 0;
    enum class Typing { off, keys, settling, roundTrip } typing_ = Typing::off;
    wxTimer keyTimer_;
    wxTimer settle_;
    int keysSent_ = 0;
    int reports_ = 0;
    double finalReportMs_ = -1;
    Clock::time_point lastKey_;
    Clock::time_point roundTripStart_;
};
