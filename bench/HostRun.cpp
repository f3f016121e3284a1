#include "HostRun.h"

#include "DocumentGenerator.h"
#include "ProcessStats.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <wx/app.h>
#include <wx/sizer.h>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A run that has not finished by then has hung; the parent reports it as failed.
constexpr int kDeadlineMs = 240'000;
// Quiet time between loads, so late reports of one document do not run into the next timing.
constexpr int kPauseMs = 400;

} // namespace

const std::vector<DocumentSize>& documentSizes() {
    static const std::vector<DocumentSize> sizes = {
        {"100KB", 100'000}, {"1MB", 1'000'000}, {"5MB", 5'000'000}};
    return sizes;
}

HostRun::HostRun(std::unique_ptr<EditorHost> host, bool startupOnly)
    : wxFrame(nullptr, wxID_ANY, "editor_bench", wxDefaultPosition, wxSize(1000, 700)),
      host_(std::move(host)), startupOnly_(startupOnly) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Show();
    host_->ready = [this](const std::string& version) { onReady(version); };
    host_->dataChanged = [this](const std::string& html) { onData(html); };
    host_->pageLoaded = [this] {
        // How much of the way to ready is the page load itself, and how much comes after it.
        if (!ready_ && !startupOnly_ && !pageLoadedSeen_) {
            pageLoadedSeen_ = true;
            std::printf("page_loaded_ms %.1f\n", millisecondsSince(started_));
        }
    };
    pause_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { loadNext(); });
    deadline_.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        std::printf("error timeout\n");
        std::fflush(stdout);
        _exit(2);
    });
    deadline_.StartOnce(kDeadlineMs);
    startedCpuMs_ = treeCpuMilliseconds(getpid());
    started_ = Clock::now();
    host_->create(this);
}

void HostRun::onReady(const std::string& version) {
    if (ready_)
        return;
    ready_ = true;
    const double ms = millisecondsSince(started_);
    if (startupOnly_) {
        // The parent stops this run once it has the line; until then the process and its web
        // processes stay alive, so it can read what CPU time each of them has used.
        std::fprintf(stderr, "ckReady: %s\n", version.c_str());
        std::fflush(stderr);
        return;
    }
    std::printf("ready_ms %.1f\n", ms);
    std::printf("ready_cpu_ms %.1f\n", treeCpuMilliseconds(getpid()) - startedCpuMs_);
    std::fflush(stdout);
    pause_.StartOnce(kPauseMs);
}

void HostRun::loadNext() {
    if (next_ >= documentSizes().size()) {
        finish();
        return;
    }
    const DocumentSize& size = documentSizes()[next_];
    marker_ = "bench-mark-" + size.label;
    const std::string document = generateDocument(size.bytes, marker_);
    loading_ = true;
    startedCpuMs_ = treeCpuMilliseconds(getpid());
    started_ = Clock::now();
    host_->loadData(document);
}

void HostRun::onData(const std::string& html) {
    if (!loading_ || html.find(marker_) == std::string::npos)
        return;
    const double ms = millisecondsSince(started_);
    loading_ = false;
    const std::string& label = documentSizes()[next_].label;
    std::printf("load_%s_ms %.1f\n", label.c_str(), ms);
    std::printf("load_%s_cpu_ms %.1f\n", label.c_str(),
                treeCpuMilliseconds(getpid()) - startedCpuMs_);
    std::fflush(stdout);
    ++next_;
    pause_.StartOnce(kPauseMs);
}

void HostRun::finish() {
    long web = 0;
    long largest = 0;
    const auto processes = descendantsNamed(getpid(), "WebKitWebProces");
    for (pid_t pid : processes) {
        const long peak = std::max(0L, peakResidentKiB(pid));
        web += peak;
        largest = std::max(largest, peak);
    }
    std::printf("peak_program_kib %ld\n", peakResidentKiB(getpid()));
    std::printf("peak_web_kib %ld\n", web);
    std::printf("peak_web_largest_kib %ld\n", largest);
    std::printf("web_processes %zu\n", processes.size());
    std::fflush(stdout);
    // An ordinary exit, so the component removes its page folder.
    deadline_.Stop();
    Destroy();
    wxTheApp->ExitMainLoop();
}
