/*
 * Drives one typing measurement in a frame that holds an EditorHost. Control passes through a
 * chain of one-shot timer steps. The host's first ready message schedules loading a generated
 * document that carries a marker. The report that contains the marker ends the load, and after a
 * quiet spell placeCaret sets the caret, finds the paragraph's box in X window coordinates and
 * starts a KeyPaintTimer. Its result reaches typed on wx's loop, which prints "key value" figures
 * on stdout and finishes. A deadline timer ends the process if the chain stalls.
 */
#include "TypingRun.h"

#include "DocumentGenerator.h"
#include "HostRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/webview.h>
// After wx: X11's macros would clash with wx's names.
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// If the whole run takes longer than this, the deadline timer prints an error line and the process
// exits with code 2.
constexpr int kDeadlineMs = 300'000;
// The delay between the load's report and placing the caret.
constexpr int kQuietAfterLoadMs = 1500;
// The typed letters: no word the spelling checker knows, so nothing else is drawn in the line.
const std::string kLetters = "qzxjkvwqzxjkvwqzx";

// Puts the caret after "Paragraph 1" in the document's first paragraph, makes the caret
// transparent with a sheet the document does not hold (so the editor's data stays the same),
// and gives the paragraph's box in the view as "x y width height".
const char* kPlaceCaret = R"JS((function() {
	var d;
	if (window.myCKE && myCKE.document) {
		myCKE.focus();
		d = myCKE.document.$;
	} else {
		d = document.getElementById('f').contentDocument;
		d.body.focus();
	}
	var w = d.defaultView, frame = w.frameElement;
	var sheet = new w.CSSStyleSheet();
	sheet.replaceSync('* { caret-color: transparent !important; }');
	d.adoptedStyleSheets = [sheet];
	w.scrollTo(0, 0);
	var p = d.body.querySelector('p');
	if (!p || !p.firstChild || p.firstChild.nodeType !== 3)
		return 'no paragraph';
	var text = p.firstChild;
	d.getSelection().collapse(text, Math.min(11, text.data.length));
	var r = p.getBoundingClientRect(), f = frame.getBoundingClientRect();
	var left = Math.max(0, r.left), top = Math.max(0, r.top);
	// GTK's overlay scrollbar, inside the client width, animates in a strip on the right.
	var view = d.documentElement;
	var right = Math.min(r.right, view.clientWidth - 24), bottom = Math.min(r.bottom, view.clientHeight);
	return [f.left + frame.clientLeft + left, f.top + frame.clientTop + top, right - left,
		bottom - top].map(Math.round).join(' ');
})())JS";

// Whether the typed letters are in the first paragraph, in order: the keys reached the page.
std::string typedCheck(const std::string& letters) {
    // The letters go unescaped into a single-quoted literal, which is sound only while kLetters
    // holds plain lowercase letters. The page answers '1' or '0'.
    return "(function() { var d = (window.myCKE && myCKE.document) ? myCKE.document.$ : "
           "document.getElementById('f').contentDocument; var p = d.body.querySelector('p');"
           " return p && p.textContent.indexOf('" +
           letters + "') >= 0 ? '1' : '0'; })()";
}

// Spins the event loop until the script's answer arrives, so callers get the value synchronously;
// Yield(true) returns quietly if a yield is already under way. If no answer ever comes, only the
// deadline timer ends the wait.
std::string valueOf(wxWebView& view, const std::string& script) {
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

std::string benchPage(const std::string& name) {
    wxFileName page(wxStandardPaths::Get().GetExecutablePath());
    page.AppendDir("bench");
    page.SetFullName(name);
    return page.GetFullPath().utf8_string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// With an even count the middle pair is averaged, so {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5.
// Both this and largest return -1 for an empty list.
double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double largest(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

} // namespace

// The callbacks and timers are set up before host_->create, because create starts the page load
// whose messages need them. next_ holds the single pending step, and step_ runs it, exchanging it
// for null first so that the step can schedule the next one.
TypingRun::TypingRun(std::unique_ptr<EditorHost> host, TypingPlan plan)
    : wxFrame(nullptr, wxID_ANY, "typing_bench", wxPoint(0, 0), wxSize(1000, 700)),
      host_(std::move(host)), plan_(plan) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Show();
    host_->ready = [this](const std::string&) { onReady(); };
    host_->dataChanged = [this](const std::string& html) { onData(html); };
    deadline_.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        std::printf("error timeout\n");
        std::fflush(stdout);
        _exit(2);
    });
    deadline_.StartOnce(kDeadlineMs);
    step_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (auto call = std::exchange(next_, nullptr))
            call();
    });
    host_->create(this);
}

void TypingRun::onReady() {
    // ready can arrive more than once, and only the first arrival starts the load.
    if (ready_)
        return;
    ready_ = true;
    next_ = [this] {
        marker_ = "bench-mark-typing";
        loading_ = true;
        loadStart_ = Clock::now();
        host_->loadData(generateDocument(plan_.bytes, marker_));
    };
    step_.StartOnce(400);
}

void TypingRun::onData(const std::string& html) {
    // Reports without the marker are ignored, so load_ms runs from loadData to the first report of
    // the generated document.
    if (!loading_ || html.find(marker_) == std::string::npos)
        return;
    loading_ = false;
    std::printf("load_ms %.1f\n",
                std::chrono::duration<double, std::milli>(Clock::now() - loadStart_).count());
    next_ = [this] { placeCaret(); };
    step_.StartOnce(kQuietAfterLoadMs);
}

void TypingRun::placeCaret() {
    // keys_ is set once typing has started, so a repeated call does nothing.
    if (keys_)
        return;
    wxWebView& view = *host_->webView();
    view.SetFocus();
    std::istringstream box(valueOf(view, kPlaceCaret));
    int x = 0, y = 0, width = 0, height = 0;
    // The script answers "no paragraph", or a box with no area, when there is no line to type
    // into; either case exits with code 3.
    if (!(box >> x >> y >> width >> height) || width <= 0 || height <= 0) {
        std::printf("error no typing line\n");
        finish(3);
        return;
    }
    if (plan_.probe)
        valueOf(view, readFile(benchPage("probe.js")));

    // The line in the coordinates of the X window the view draws into.
    GtkWidget* web = GTK_WIDGET(view.GetNativeBackend());
    // The keys go to the window's focus widget: wx's focus may be a container around the view.
    gtk_widget_grab_focus(web);
    GdkWindow* drawn = gtk_widget_get_window(web);
    int originX = 0, originY = 0;
    gdk_window_get_origin(drawn, &originX, &originY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(web, &allocation);
    // A widget without its own GdkWindow draws into its parent's, so its allocation offset is
    // added to reach its own top-left.
    if (!gtk_widget_get_has_window(web)) {
        originX += allocation.x;
        originY += allocation.y;
    }
    GdkWindow* native = drawn;
    while (!gdk_window_has_native(native))
        native = gdk_window_get_parent(native);
    int nativeX = 0, nativeY = 0;
    gdk_window_get_origin(native, &nativeX, &nativeY);
    // The box is shifted from the view's origin into the nearest native window; for example, a
    // view at screen (100, 80), a native window at (90, 40) and a box at (8, 20) give a region at
    // (18, 60).
    const KeyPaintTimer::Region region{originX - nativeX + x, originY - nativeY + y, width, height};

    if (getenv("TYPING_DEBUG"))
        std::fprintf(stderr, "region %d %d %d %d in %lx (page %d %d)\n", region.x, region.y,
                     region.width, region.height, gdk_x11_window_get_xid(native), x, y);
    int pauseMs = plan_.pauseMs;
    if (plan_.intoReportMs > 0) {
        // The pause the page will give the typing's report: its own rule, with the cost per
        // character it learnt from the load's report.
        const std::string reportPause = valueOf(
            view, "typeof serialiseMsPerChar === 'number' ? String(Math.min(Math.max(reportPause, "
                  "3 * serialiseMsPerChar * rawData.length), longestPause)) : ''");
        // On a host without serialiseMsPerChar the answer is empty and the plan's pause stays.
        // Otherwise, a page pause of 2000 with intoReportMs 500 gives 2500.
        if (!reportPause.empty())
            pauseMs = static_cast<int>(std::stod(reportPause)) + plan_.intoReportMs;
        std::printf("pause_ms %d\n", pauseMs);
    }
    std::vector<KeyPaintTimer::Key> keys;
    typedText_.clear();
    const int count = plan_.runKeys + plan_.pauseKeys;
    for (int i = 0; i < count; ++i) {
        // The keys cycle through kLetters. X keysyms for a to z are consecutive, so XK_a plus the
        // letter's offset gives its key. The first runKeys keys wait runGapMs, and the rest wait
        // pauseMs and are marked afterPause.
        const char letter = kLetters[static_cast<size_t>(i) % kLetters.size()];
        typedText_ += letter;
        const bool afterPause = i >= plan_.runKeys;
        keys.push_back({static_cast<unsigned long>(XK_a + (letter - 'a')),
                        afterPause ? pauseMs : plan_.runGapMs, afterPause});
    }
    keys_ = std::make_unique<KeyPaintTimer>(gdk_x11_window_get_xid(native), region, std::move(keys),
                                            plan_.holdMs);
    keys_->start([this](const KeyPaintTimer::Result& result) {
        // CallAfter runs typed later on wx's event loop, with its own copy of the result.
        wxTheApp->CallAfter([this, result] { typed(result); });
    });
}

void TypingRun::typed(const KeyPaintTimer::Result& result) {
    if (!result.error.empty()) {
        std::printf("error %s\n", result.error.c_str());
        finish(4);
        return;
    }
    wxWebView& view = *host_->webView();
    std::printf("idle_damages %d\n", result.idleDamages);
    std::printf("typed_ok %s\n", valueOf(view, typedCheck(typedText_)).c_str());
    std::vector<double> runFirst, runQueued, pauseFirst, pauseQueued;
    int unpainted = 0;
    std::string list;
    for (const auto& key : result.keys) {
        // A key that never painted in the line has a negative firstMs. It is counted as unpainted
        // and left out of every median and maximum.
        if (key.firstMs < 0) {
            ++unpainted;
            continue;
        }
        (key.afterPause ? pauseFirst : runFirst).push_back(key.firstMs);
        (key.afterPause ? pauseQueued : runQueued).push_back(key.queuedMs);
        char one[64];
        std::snprintf(one, sizeof one, " %.0f/%.0f%s", key.firstMs, key.queuedMs,
                      key.afterPause ? "p" : "");
        list += one;
    }
    std::fprintf(stderr, "keys first/queued ms:%s\n", list.c_str());
    std::printf("unpainted %d\n", unpainted);
    std::printf("run_first_median_ms %.1f\n", median(runFirst));
    std::printf("run_first_max_ms %.1f\n", largest(runFirst));
    std::printf("run_queued_median_ms %.1f\n", median(runQueued));
    std::printf("run_queued_max_ms %.1f\n", largest(runQueued));
    if (!pauseFirst.empty()) {
        std::printf("pause_first_median_ms %.1f\n", median(pauseFirst));
        std::printf("pause_first_max_ms %.1f\n", largest(pauseFirst));
        std::printf("pause_queued_max_ms %.1f\n", largest(pauseQueued));
    }
    // largest gives -1 for an empty list, so the max takes the figure from whichever list has
    // values.
    std::printf("all_first_max_ms %.1f\n", std::max(largest(runFirst), largest(pauseFirst)));
    std::printf("all_queued_max_ms %.1f\n", std::max(largest(runQueued), largest(pauseQueued)));
    const std::string pause =
        valueOf(view, "typeof lastReportPause === 'number' ? String(lastReportPause) : ''");
    if (!pause.empty())
        std::printf("report_pause_ms %s\n", pause.c_str());
    if (plan_.probe) {
        std::fprintf(
            stderr, "probe %s\n",
            valueOf(view, "typeof probeReport === 'function' ? probeReport() : ''").c_str());
        std::fprintf(
            stderr, "probe getData %s\n",
            valueOf(view, "typeof probeGetData === 'function' ? probeGetData() : ''").c_str());
    }
    finish(0);
}

void TypingRun::finish(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    deadline_.Stop();
    // After flushing, a nonzero code ends the process at once through _exit and skips wx's
    // teardown. Zero destroys the frame and leaves the main loop for a normal exit.
    if (code != 0)
        _exit(code);
    Destroy();
    wxTheApp->ExitMainLoop();
}
