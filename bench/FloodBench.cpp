// flood_bench: what a page that floods the host channel costs the program. The editor page's
// own bridge is driven from the page side with the shapes a hostile document would use once
// it ran there: half a million resize reports, one oversized document, forty 8 MB documents.
// While each flood runs, a 10 ms timer measures the largest gap on the user-interface thread
// (how long a click would wait), and the process's peak memory is read before and after.
//
//   flood_bench        prints "key value" lines

#include "Pellam.h"
#include "Pellamvw.h"
#include "ProcessStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/webview.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Flood {
    const char* name;
    const char* script;
};

// Each flood ends with a marker report, so the host knows the page has sent everything.
const Flood floods[] = {
    {"resize_518000", "for (var i = 0; i < 518000; i++) executeInHostix('ckResiz', '');"
                      "executeInHostix('ckVers=flood-done', '');"},
    {"data_100MB", "executeInHostix('ckData=' + 'x'.repeat(100 * 1024 * 1024), '');"
                   "executeInHostix('ckVers=flood-done', '');"},
    {"data_40x8MB", "for (var i = 0; i < 40; i++) executeInHostix('ckData=' + String(i).repeat(8 * "
                    "1024 * 1024), '');"
                    "executeInHostix('ckVers=flood-done', '');"},
};

class FloodRun : public wxFrame {
public:
    FloodRun() : wxFrame(nullptr, wxID_ANY, "flood", wxDefaultPosition, wxSize(900, 700)) {
        SetSizer(new wxBoxSizer(wxVERTICAL));
        pellam_ = new Pellam(this, wxID_ANY, wxDefaultPosition, GetClientSize());
        GetSizer()->Add(pellam_, 1, wxEXPAND);
        pellam_->ckSkin = "moono-lisa";
        pellam_->ckReady = [this](const std::string& version) { onReady(version); };
        pellam_->ckDataChanged = [this](const std::string&) { ++reports_; };
        pellam_->ckError = [this](const std::string& message) {
            ++errors_;
            lastError_ = message;
        };
        pellam_->ckResized = [this] { ++resizes_; };
        tick_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = Clock::now();
            maxGap_ = std::max(maxGap_, now - lastTick_);
            lastTick_ = now;
        });
        Show();
        pellam_->reloadEditor("");
    }

private:
    void onReady(const std::string& version) {
        if (version == "flood-done") {
            finishFlood();
            return;
        }
        if (started_)
            return;
        started_ = true;
        std::printf("ckeditor %s\n", version.c_str());
        std::printf("rss_peak_before_kib %ld\n", peakResidentKiB(::getpid()));
        std::fflush(stdout);
        CallAfter([this] { startFlood(); });
    }

    void startFlood() {
        if (next_ >= std::size(floods)) {
            std::printf("rss_peak_end_kib %ld\n", peakResidentKiB(::getpid()));
            std::fflush(stdout);
            wxTheApp->ExitMainLoop();
            return;
        }
        reports_ = errors_ = resizes_ = 0;
        lastError_.clear();
        maxGap_ = Clock::duration::zero();
        lastTick_ = Clock::now();
        floodStart_ = Clock::now();
        tick_.Start(10);
        pellam_->Pellamvw1->webView()->RunScriptAsync(floods[next_].script);
    }

    void finishFlood() {
        tick_.Stop();
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        const Flood& f = floods[next_];
        std::printf("%s_total_ms %.0f\n", f.name, ms(Clock::now() - floodStart_));
        std::printf("%s_largest_ui_gap_ms %.1f\n", f.name, ms(maxGap_));
        std::printf("%s_reports %d\n", f.name, reports_);
        std::printf("%s_resizes_handled %d\n", f.name, resizes_);
        std::printf("%s_errors %d%s%s\n", f.name, errors_, errors_ ? " " : "", lastError_.c_str());
        std::printf("%s_rss_peak_kib %ld\n", f.name, peakResidentKiB(::getpid()));
        std::fflush(stdout);
        ++next_;
        CallAfter([this] { startFlood(); });
    }

    Pellam* pellam_;
    wxTimer tick_;
    Clock::time_point lastTick_, floodStart_;
    Clock::duration maxGap_{};
    size_t next_ = 0;
    bool started_ = false;
    int reports_ = 0, errors_ = 0, resizes_ = 0;
    std::string lastError_;
};

class FloodApp : public wxApp {
public:
    bool OnInit() override {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        new FloodRun;
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(FloodApp);

int main(int argc, char** argv) {
    return wxEntry(argc, argv);
}
