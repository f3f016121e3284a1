// editor_bench: the editor component against the thinnest CKEditor host, under a real display.
//
//   editor_bench [--rounds N]          runs everything below and prints the report
//   editor_bench --host bare|component [--startup]   one measured run (used by the report)
//
// Every measured run is a process of its own, so each host starts cold and its peak memory is
// its own; the hosts alternate from round to round and the report gives medians. The
// application's start-up is timed the same way: from spawning `html-editor` (beside this
// program) to its first "ckReady: " line, against the bare host spawned likewise.

#include "BareHost.h"
#include "ChildProcess.h"
#include "ComponentHost.h"
#include "HostRun.h"
#include "HostWork.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/log.h>

namespace {

namespace fs = std::filesystem;

constexpr double kRatioTarget = 1.10;
constexpr double kStartTarget = 1.15;
constexpr int kRunTimeoutMs = 300'000;
constexpr int kStartTimeoutMs = 60'000;

// ---- one measured run ------------------------------------------------------------------------

std::string g_host;
bool g_startupOnly = false;

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        // Script warnings from a page would otherwise become modal message boxes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        std::unique_ptr<EditorHost> host;
        if (g_host == "bare")
            host = std::make_unique<BareHost>();
        else if (g_host == "component")
            host = std::make_unique<ComponentHost>();
        else
            return false;
        new HostRun(std::move(host), g_startupOnly);
        return true;
    }
};

// ---- the report ------------------------------------------------------------------------------

using Samples = std::map<std::string, std::vector<double>>;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void collect(const std::string& out, Samples& into) {
    std::istringstream lines(out);
    std::string key;
    double value = 0;
    while (lines >> key >> value)
        into[key].push_back(value);
}

bool measuredRun(const fs::path& self, const std::string& host, Samples& into) {
    const ChildResult run = runChild({self.string(), "--host", host}, kRunTimeoutMs);
    if (!run.finished || run.exitCode != 0 ||
        run.out.find("peak_program_kib") == std::string::npos) {
        std::fprintf(stderr, "run of the %s host failed (exit %d):\n%s\n%s\n", host.c_str(),
                     run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    collect(run.out, into);
    return true;
}

std::optional<double> startToReady(const std::vector<std::string>& argv) {
    const ChildResult run = runChild(argv, kStartTimeoutMs, std::string("ckReady: "));
    if (!run.lineAfterMs)
        std::fprintf(stderr, "%s never reported ready:\n%s\n", argv[0].c_str(), run.err.c_str());
    return run.lineAfterMs;
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "ok" : "MISSED";
}

void printRow(const char* figure, double component, double bare, double target) {
    const double ratio = bare > 0 ? component / bare : 0;
    std::printf("%-42s %11.1f %11.1f %7.2f  <= %.2f %s\n", figure, component, bare, ratio, target,
                verdict(ratio, target));
}

int report(const fs::path& self, int rounds) {
    Samples component;
    Samples bare;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which host goes first, so neither always meets the warmer caches.
        const bool bareFirst = round % 2 == 0;
        if (!measuredRun(self, bareFirst ? "bare" : "component", bareFirst ? bare : component) ||
            !measuredRun(self, bareFirst ? "component" : "bare", bareFirst ? component : bare))
            return 1;
    }

    std::vector<double> appStarts;
    std::vector<double> bareStarts;
    const fs::path app = self.parent_path() / "html-editor";
    const bool haveApp = fs::exists(app);
    for (int round = 0; round < rounds; ++round) {
        if (auto ms = startToReady({self.string(), "--host", "bare", "--startup"}))
            bareStarts.push_back(*ms);
        if (haveApp)
            if (auto ms = startToReady({app.string()}))
                appStarts.push_back(*ms);
    }

    std::printf("\nEditor benchmark: %d rounds per host, each run a fresh process; medians.\n",
                rounds);
    std::printf("Ratio = editor component / bare wxWebView host of the same CKEditor page.\n\n");
    std::printf("%-42s %11s %11s %7s  %s\n", "figure", "component", "bare host", "ratio", "target");
    auto m = [](Samples& s, const std::string& key) { return median(s[key]); };
    printRow("view creation -> ckReady (ms)", m(component, "ready_ms"), m(bare, "ready_ms"),
             kRatioTarget);
    for (const DocumentSize& size : documentSizes()) {
        const std::string key = "load_" + size.label + "_ms";
        const std::string figure = "loadData " + size.label + " -> ckDataChanged (ms)";
        printRow(figure.c_str(), m(component, key), m(bare, key), kRatioTarget);
    }
    printRow("peak RSS, program (MiB)", m(component, "peak_program_kib") / 1024,
             m(bare, "peak_program_kib") / 1024, kRatioTarget);
    printRow("peak RSS, web processes summed (MiB)", m(component, "peak_web_kib") / 1024,
             m(bare, "peak_web_kib") / 1024, kRatioTarget);
    printRow("peak RSS, largest web process (MiB)", m(component, "peak_web_largest_kib") / 1024,
             m(bare, "peak_web_largest_kib") / 1024, kRatioTarget);
    std::printf("%-42s %11.0f %11.0f\n", "web processes", m(component, "web_processes"),
                m(bare, "web_processes"));

    std::printf("\n%-42s %11s %11s %7s  %s\n", "start-up", "html-editor", "bare host", "ratio",
                "target");
    if (!haveApp) {
        std::printf("process start -> first \"ckReady: \" (ms): html-editor not built beside "
                    "this program\n");
    } else if (appStarts.empty() || bareStarts.empty()) {
        std::printf("process start -> first \"ckReady: \" (ms): no ready line (see above)\n");
    } else {
        printRow("process start -> first \"ckReady: \" (ms)", median(appStarts), median(bareStarts),
                 kStartTarget);
    }

    std::printf("\nHost-side work, no web engine (microseconds, median of 7):\n");
    const auto work = timeHostWork();
    std::printf("%-28s", "step");
    for (const DocumentSize& size : documentSizes())
        std::printf(" %12s", size.label.c_str());
    std::printf(" %16s\n", "ns/byte growth");
    for (size_t i = 0; i < work.size(); i += documentSizes().size()) {
        std::printf("%-28s", work[i].step.c_str());
        for (size_t j = 0; j < documentSizes().size(); ++j)
            std::printf(" %12.0f", work[i + j].microseconds);
        const auto& smallest = work[i];
        const auto& largest = work[i + documentSizes().size() - 1];
        const double growth =
            (largest.microseconds / largest.bytes) / (smallest.microseconds / smallest.bytes);
        // Per-byte cost that stays within a factor 1.5 from 100 KB to 5 MB counts as linear.
        std::printf(" %9.2f %s\n", growth, growth <= 1.5 ? "linear" : "NOT LINEAR");
    }
    return 0;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--host") && i + 1 < argc)
            g_host = argv[++i];
        else if (!std::strcmp(argv[i], "--startup"))
            g_startupOnly = true;
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    if (!g_host.empty()) {
        // wx must not see the benchmark's own options.
        int wxArgc = 1;
        return wxEntry(wxArgc, argv);
    }
    return report(fs::canonical("/proc/self/exe"), rounds);
}
