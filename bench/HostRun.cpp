#include "HostRun.h"

#include "DocumentGenerator.h"
#include "ProcessStats.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/webview.h>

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

const DocumentSize& largeSize() {
    static const DocumentSize size{"20MB", 20'000'000};
    return size;
}

HostRun::HostRun(std::unique_ptr<EditorHost> host, bool startupOnly, bool largeOnly)
    : wxFrame(nullptr, wxID_ANY, "editor_bench", wxDefaultPosition, wxSize(1000, 700)),
      host_(std::move(host)), startupOnly_(startupOnly),
      sizes_(largeOnly ? std::vector<DocumentSize>{largeSize()} : documentSizes()),
      dialogDone_(largeOnly) {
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
    tick_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        const auto now = Clock::now();
        maxGapMs_ =
            std::max(maxGapMs_, std::chrono::duration<double, std::milli>(now - lastTick_).count());
        lastTick_ = now;
    });
    keyTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { typeNext(); });
    settle_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { typingSettled(); });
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
    // The open dialog first, while the page is as fresh as for the first plain load.
    if (!dialogDone_) {
        openThroughDialog();
        return;
    }
    if (next_ >= sizes_.size()) {
        finish();
        return;
    }
    const DocumentSize& size = sizes_[next_];
    marker_ = "bench-mark-" + size.label;
    const std::string document = generateDocument(size.bytes, marker_);
    loading_ = true;
    startedCpuMs_ = treeCpuMilliseconds(getpid());
    started_ = Clock::now();
    startStallWatch();
    host_->loadData(document);
}

namespace {
struct Evaluation {
    std::function<void(const std::string&)> done;
};
void evaluated(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string text;
    if (value) {
        gchar* s = jsc_value_to_string(value);
        text = s;
        g_free(s);
        g_object_unref(value);
    }
    if (error)
        g_error_free(error);
    evaluation->done(text);
}
} // namespace

void runInPage(wxWebView& view, const std::string& script,
               std::function<void(const std::string&)> done) {
    auto* web = WEBKIT_WEB_VIEW(view.GetNativeBackend());
    if (!done) {
        webkit_web_view_evaluate_javascript(web, script.data(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    webkit_web_view_evaluate_javascript(web, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, evaluated,
                                        new Evaluation{std::move(done)});
}

namespace {
// The value of `script` in the view's page, waited for with the event loop running.
std::string valueInPage(wxWebView& view, const std::string& script) {
    bool answered = false;
    std::string result;
    runInPage(view, script, [&](const std::string& value) {
        result = value;
        answered = true;
    });
    while (!answered)
        wxTheApp->Yield(true);
    return result;
}
} // namespace

void HostRun::openThroughDialog() {
    dialogDone_ = true;
    const std::string file = "/tmp/editor-bench-" + std::to_string(getpid()) + ".html";
    const std::string mark = "bench-mark-dialog";
    {
        std::ofstream out(file, std::ios::binary);
        out << generateDocument(100'000, mark);
    }
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    GtkWidget* widget = dialog.GetHandle();
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(widget), file.c_str());
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        started_ = Clock::now();
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    });
    press.StartOnce(500);
    if (dialog.ShowModal() != wxID_OK) {
        std::printf("error dialog\n");
        finish();
        return;
    }
    std::ifstream in(dialog.GetPath().utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::printf("dialog_return_ms %.1f\n", millisecondsSince(started_));
    marker_ = mark;
    loading_ = true;
    dialogLoading_ = true;
    host_->loadData(text);
}

void HostRun::startStallWatch() {
    maxGapMs_ = 0;
    lastTick_ = Clock::now();
    tick_.Start(10);
}

double HostRun::stopStallWatch() {
    tick_.Stop();
    return std::max(maxGapMs_, millisecondsSince(lastTick_));
}

namespace {
const std::string kTyped = "QZXJKQZXJK";
constexpr int kKeyGapMs = 50;
// After the final report, how long further reports are counted; and how long the bare page,
// which reports nothing, is left before its round trip.
constexpr int kSettleMs = 1500;
} // namespace

void HostRun::startTyping() {
    typing_ = Typing::keys;
    keysSent_ = 0;
    reports_ = 0;
    finalReportMs_ = -1;
    startStallWatch();
    keyTimer_.Start(kKeyGapMs);
}

void HostRun::typeNext() {
    if (keysSent_ >= static_cast<int>(kTyped.size()))
        return;
    // One key as CKEditor sees typing: key down, the character inserted at the caret by the
    // engine's own editing (which raises the input event), key up. The page notes when the
    // frame with the character is painted, against the time the key left the program, so a
    // page busy serialising shows as a late paint.
    const auto sent = std::chrono::duration<double, std::milli>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    char script[1000];
    std::snprintf(
        script, sizeof script,
        "(function(c) {"
        " if (%d) { myCKE.focus(); }"
        " var d = myCKE.document.$;"
        " function key(type) {"
        "  var e = new KeyboardEvent(type, {bubbles: true, cancelable: true, key: c});"
        "  var code = {get: function() { return c.charCodeAt(0); }};"
        "  Object.defineProperty(e, 'keyCode', code); Object.defineProperty(e, 'which', code);"
        "  return d.body.dispatchEvent(e); }"
        " if (key('keydown')) { d.execCommand('insertText', false, c); }"
        " key('keyup');"
        "})('%c'); requestAnimationFrame(function() {"
        " (window.paintLag = window.paintLag || []).push(Date.now() - %.1f); });",
        keysSent_ == 0 ? 1 : 0, kTyped[static_cast<size_t>(keysSent_)], sent);
    runInPage(*host_->webView(), script, nullptr);
    ++keysSent_;
    if (keysSent_ == static_cast<int>(kTyped.size())) {
        keyTimer_.Stop();
        lastKey_ = Clock::now();
        typing_ = Typing::settling;
        // The component's final report ends the wait (see onTypingData); a page that reports
        // nothing is given the same quiet time.
        settle_.StartOnce(60'000);
    }
}

void HostRun::onTypingData(const std::string& html) {
    if (typing_ == Typing::roundTrip) {
        const std::string& label = sizes_[next_ - 1].label;
        std::printf("roundtrip_%s_ms %.1f\n", label.c_str(), millisecondsSince(roundTripStart_));
        std::fflush(stdout);
        typing_ = Typing::off;
        pause_.StartOnce(kPauseMs);
        return;
    }
    ++reports_;
    if (typing_ == Typing::settling && html.find(kTyped) != std::string::npos) {
        finalReportMs_ = millisecondsSince(lastKey_);
        settle_.StartOnce(kSettleMs);
    }
}

void HostRun::typingSettled() {
    const std::string& label = sizes_[next_ - 1].label;
    std::printf("type_%s_stall_ms %.1f\n", label.c_str(), stopStallWatch());
    std::istringstream values(valueInPage(
        *host_->webView(), "var l = window.paintLag || []; window.paintLag = []; l.join(' ')"));
    std::vector<double> paint;
    for (double v; values >> v;)
        paint.push_back(v);
    if (!paint.empty()) {
        // The page takes the keys in turn: the final report is due once the last key is in.
        if (finalReportMs_ >= 0)
            std::printf("type_%s_painted_to_report_ms %.1f\n", label.c_str(),
                        finalReportMs_ - paint.back());
        std::sort(paint.begin(), paint.end());
        std::printf("type_%s_paint_ms %.1f\n", label.c_str(), paint[paint.size() / 2]);
        std::printf("type_%s_paint_max_ms %.1f\n", label.c_str(), paint.back());
    }
    if (finalReportMs_ >= 0)
        std::printf("type_%s_final_report_ms %.1f\n", label.c_str(), finalReportMs_);
    // The component's page says which pause its last edit started; the bare page has none.
    const std::string pause = valueInPage(
        *host_->webView(), "typeof lastReportPause === 'number' ? lastReportPause : ''");
    if (!pause.empty())
        std::printf("type_%s_pause_ms %s\n", label.c_str(), pause.c_str());
    std::printf("type_%s_reports %d\n", label.c_str(), reports_);
    std::fflush(stdout);
    typing_ = Typing::roundTrip;
    roundTripStart_ = Clock::now();
    host_->requestData();
}

void HostRun::onData(const std::string& html) {
    if (typing_ != Typing::off) {
        onTypingData(html);
        return;
    }
    if (!loading_ || html.find(marker_) == std::string::npos)
        return;
    const double ms = millisecondsSince(started_);
    loading_ = false;
    if (dialogLoading_) {
        dialogLoading_ = false;
        std::printf("dialog_load_ms %.1f\n", ms);
        std::fflush(stdout);
        pause_.StartOnce(kPauseMs);
        return;
    }
    const std::string& label = sizes_[next_].label;
    std::printf("load_%s_ms %.1f\n", label.c_str(), ms);
    std::printf("load_%s_stall_ms %.1f\n", label.c_str(), stopStallWatch());
    std::printf("load_%s_cpu_ms %.1f\n", label.c_str(),
                treeCpuMilliseconds(getpid()) - startedCpuMs_);
    std::fflush(stdout);
    ++next_;
    if (label == "1MB" || label == "5MB")
        startTyping();
    else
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
