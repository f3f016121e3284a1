#pragma once
// One measured typing run of one host in its own process, with real keys: the host loads one
// document, the caret goes into its first paragraph with the caret made invisible (so its
// blinking draws nothing), and a KeyPaintTimer types a run of keys and then keys after long
// quiet times, timing each from the press to its paint. Results go to standard output as
// "key value" lines; with `probe`, the page also times where each key's work goes and the
// run prints that instead.

#include "EditorHost.h"
#include "KeyPaintTimer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <wx/frame.h>
#include <wx/timer.h>

struct TypingPlan {
    size_t bytes = 1'000'000;
    int runKeys = 12;
    int runGapMs = 120;
    int pauseKeys = 3;
    int pauseMs = 5600;
    // The component's pause set to its own report pause plus this much (when above zero), so
    // every key after a pause lands while the page serialises the document for its report.
    int intoReportMs = 0;
    int holdMs = 50;
    bool probe = false;
};

class TypingRun : public wxFrame {
public:
    TypingRun(std::unique_ptr<EditorHost> host, TypingPlan plan);

private:
    using Clock = std::chrono::steady_clock;
    void onReady();
    void onData(const std::string& html);
    void placeCaret();
    void typed(const KeyPaintTimer::Result& result);
    void finish(int code);

    std::unique_ptr<EditorHost> host_;
    TypingPlan plan_;
    std::string marker_;
    std::string typedText_;
    bool ready_ = false;
    bool loading_ = false;
    Clock::time_point loadStart_;
    wxTimer step_;
    std::function<void()> next_; // what step_ does when it fires
    wxTimer deadline_;
    std::unique_ptr<KeyPaintTimer> keys_;
};
