// editor_bench: the editor component against the thinnest CKEditor host, under a real display.
//
//   editor_bench [--rounds N] [--verbose]   runs everything below and prints the report
//                                           (--verbose adds every run's figures)
//   editor_bench --host-work           only the host-side work table (no display needed)
//   editor_bench --host bare|bare-native|component [--startup]   one run (used by the report)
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
constexpr double kPaintTarget = 1.20;
constexpr int kRunTimeoutMs = 300'000;
constexpr int kStartTimeoutMs = 60'000;

// ---- one measured run ------------------------------------------------------------------------

std::string g_host;
bool g_startupOnly = false;
bool g_largeOnly = false;

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        // Script warnings from a page would otherwise become modal message boxes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        std::unique_ptr<EditorHost> host;
        if (g_host == "bare")
            host = std::make_unique<BareHost>(false);
        else if (g_host == "bare-native")
            host = std::make_unique<BareHost>(true);
        else if (g_host == "component")
            host = std::make_unique<ComponentHost>();
        else
            return false;
        new HostRun(std::move(host), g_startupOnly, g_largeOnly);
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

double best(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void collect(const std::string& out, Samples& into) {
    std::istringstream lines(out);
    std::string key;
    double value = 0;
    while (lines >> key >> value)
        into[key].push_back(value);
}

bool measuredRun(const fs::path& self, const std::string& host, Samples& into,
                 bool largeOnly = false) {
    std::vector<std::string> argv = {self.string(), "--host", host};
    if (largeOnly)
        argv.push_back("--large");
    const ChildResult run = runChild(argv, kRunTimeoutMs);
    if (!run.finished || run.exitCode != 0 ||
        run.out.find("peak_program_kib") == std::string::npos) {
        std::fprintf(stderr, "run of the %s host failed (exit %d):\n%s\n%s\n", host.c_str(),
                     run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    collect(run.out, into);
    return true;
}

// Process start to the first "ckReady: " line: wall time, and CPU time of the whole process tree.
struct StartSample {
    double ms;
    double cpuMs;
    std::string breakdown; // "name=ms" per process of the tree
};

std::optional<StartSample> startToReady(const std::vector<std::string>& argv) {
    const ChildResult run = runChild(argv, kStartTimeoutMs, std::string("ckReady: "));
    if (!run.lineAfterMs) {
        std::fprintf(stderr, "%s never reported ready:\n%s\n", argv[0].c_str(), run.err.c_str());
        return std::nullopt;
    }
    return StartSample{*run.lineAfterMs, run.treeCpuMsAtLine, run.treeCpuBreakdown};
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "ok" : "MISSED";
}

// One figure: medians of the component and of both bare hosts, and the component's ratio to
// each. The target applies to the bare host as wx offers it (RunScriptAsync); the ratio to the
// WebKit-evaluate host shows the distance to the floor.
void printRow(const std::string& figure, const std::vector<double>& component,
              const std::vector<double>& bare, const std::vector<double>& floor, double scale,
              double target) {
    const double c = median(component) * scale;
    const double b = median(bare) * scale;
    const double f = median(floor) * scale;
    const double ratio = b > 0 ? c / b : 0;
    // Best against best as well: on a shared machine other work only ever adds time, so this
    // ratio shows what the hosts cost when they are left alone.
    const double bestBare = best(bare);
    const double bestRatio = bestBare > 0 ? best(component) / bestBare : 0;
    std::printf("%-40s %10.1f %10.1f %6.2f %10.1f %6.2f %6.2f  <= %.2f %s\n", figure.c_str(), c, b,
                ratio, f, f > 0 ? c / f : 0, bestRatio, target, verdict(ratio, target));
}

void printHostWork() {
    std::printf("\nHost-side work, no web engine (microseconds, best of 9):\n");
    const auto work = timeHostWork();
    std::printf("%-28s", "step");
    for (const DocumentSize& size : documentSizes())
        std::printf(" %12s", size.label.c_str());
    std::printf(" %9s %9s %7s\n", "ns/B 100K", "ns/B 5M", "growth");
    // timeHostWork gives every step for the first size, then for the next, and so on.
    const size_t sizes = documentSizes().size();
    const size_t steps = work.size() / sizes;
    for (size_t step = 0; step < steps; ++step) {
        std::printf("%-28s", work[step].step.c_str());
        for (size_t size = 0; size < sizes; ++size)
            std::printf(" %12.0f", work[size * steps + step].microseconds);
        const auto& smallest = work[step];
        const auto& largest = work[(sizes - 1) * steps + step];
        const double first = smallest.microseconds * 1000 / smallest.bytes;
        const double last = largest.microseconds * 1000 / largest.bytes;
        // From 100 KB to 5 MB a quadratic step costs 50 times more per byte; a linear one stays
        // within the factor 3 that caches, page faults and a shared machine account for.
        std::printf(" %9.2f %9.2f %7.2f %s\n", first, last, last / first,
                    last / first <= 3.0 ? "linear" : "NOT LINEAR");
    }
}

int report(const fs::path& self, int rounds, bool verbose) {
    const std::vector<std::string> hosts = {"component", "bare", "bare-native"};
    std::map<std::string, Samples> samples;
    for (int round = 0; round < rounds; ++round) {
        // Rotate the order, so no host always meets the warmest caches or the quietest machine.
        for (size_t i = 0; i < hosts.size(); ++i) {
            const std::string& host = hosts[(i + round) % hosts.size()];
            if (!measuredRun(self, host, samples[host]))
                return 1;
        }
    }
    // One load of the large document per host, alone, for the peak memory it takes.
    std::map<std::string, Samples> large;
    for (const std::string host : {"component", "bare"})
        if (!measuredRun(self, host, large[host], true))
            return 1;
    Samples& component = samples["component"];
    Samples& bare = samples["bare"];
    Samples& floor = samples["bare-native"];

    Samples starts;
    std::string appTree;
    std::string bareTree;
    const fs::path app = self.parent_path() / "html-editor";
    const bool haveApp = fs::exists(app);
    for (int round = 0; round < rounds; ++round) {
        if (auto start = startToReady({self.string(), "--host", "bare", "--startup"})) {
            starts["bare"].push_back(start->ms);
            starts["bare_cpu"].push_back(start->cpuMs);
            bareTree = start->breakdown;
        }
        if (haveApp)
            if (auto start = startToReady({app.string()})) {
                starts["app"].push_back(start->ms);
                starts["app_cpu"].push_back(start->cpuMs);
                appTree = start->breakdown;
            }
    }

    std::printf("\nEditor benchmark: %d rounds per host, each run a fresh process; medians.\n",
                rounds);
    std::printf(
        "Bare hosts: the same CKEditor page in a plain wxWebView; \"wx\" sends setData with\n"
        "RunScriptAsync, \"WebKit\" with WebKit's own evaluate call. Ratios are the\n"
        "component's figure over the bare host's; \"best\" compares the best run of each\n"
        "against the bare wx host (a busy machine only ever adds time). Verdicts use medians.\n"
        "Up to ckReady both bare hosts are the same, and their runs are pooled.\n\n");
    std::printf("%-40s %10s %10s %6s %10s %6s %6s  %s\n", "figure", "component", "bare wx", "ratio",
                "bare WebKit", "ratio", "best", "target");
    auto row = [&](const std::string& figure, const std::string& key, double scale) {
        printRow(figure, component[key], bare[key], floor[key], scale, kRatioTarget);
    };
    // Up to ready the two bare hosts are the same program doing the same thing, so their runs
    // pool into one reference of twice the runs.
    auto pooledRow = [&](const std::string& figure, const std::string& key) {
        std::vector<double> both = bare[key];
        both.insert(both.end(), floor[key].begin(), floor[key].end());
        printRow(figure, component[key], both, both, 1, kRatioTarget);
    };
    pooledRow("view creation -> ckReady (ms)", "ready_ms");
    pooledRow("  CPU, program + web processes (ms)", "ready_cpu_ms");
    pooledRow("  view creation -> page loaded (ms)", "page_loaded_ms");
    for (const DocumentSize& size : documentSizes()) {
        row("loadData " + size.label + " -> ckDataChanged (ms)", "load_" + size.label + "_ms", 1);
        row("  CPU, program + web processes (ms)", "load_" + size.label + "_cpu_ms", 1);
    }
    // Absolute limits: the program's largest stall, and typing against one bare round trip.
    auto limitRow = [&](const std::string& figure, const std::string& key, double limit) {
        const double c = median(component[key]);
        const double b = median(bare[key]);
        std::printf("%-40s %10.1f %10.1f %6s %10s %6s %6s  <= %.0f %s\n", figure.c_str(), c, b, "",
                    "", "", "", limit, c <= limit ? "ok" : "MISSED");
    };
    for (const DocumentSize& size : documentSizes())
        limitRow("  largest UI stall during load " + size.label + " (ms)",
                 "load_" + size.label + "_stall_ms", 50);
    for (const std::string label : {"1MB", "5MB"}) {
        printRow("typing " + label + ": key -> painted, median (ms)",
                 component["type_" + label + "_paint_ms"], bare["type_" + label + "_paint_ms"],
                 floor["type_" + label + "_paint_ms"], 1, kPaintTarget);
        printRow("  key -> painted, slowest of ten (ms)",
                 component["type_" + label + "_paint_max_ms"],
                 bare["type_" + label + "_paint_max_ms"], floor["type_" + label + "_paint_max_ms"],
                 1, kPaintTarget);
        limitRow("  largest UI stall (ms)", "type_" + label + "_stall_ms", 50);
        const double roundTrip = median(bare["roundtrip_" + label + "_ms"]);
        const double final = median(component["type_" + label + "_painted_to_report_ms"]);
        // The idle delay is the one the page says its last edit started (its estimate of three
        // getData times, at least 250 ms); failing that, three bare round trips stand for it.
        // A bare round trip stands for one getData plus its post.
        const auto& pauses = component["type_" + label + "_pause_ms"];
        const double delay = pauses.empty() ? std::max(250.0, 3 * roundTrip) : median(pauses);
        const double limit = delay + 1.2 * roundTrip;
        std::printf("%-40s %10.1f %10s %6.2f %10s %6s %6s  <= %.0f %s\n",
                    ("  last key painted -> final report " + label).c_str(), final, "",
                    roundTrip > 0 ? (final - delay) / roundTrip : 0, "", "", "", limit,
                    final >= 0 && final <= limit ? "ok" : "MISSED");
        std::printf("%-40s %10.1f %10.1f\n",
                    ("  one whole-document round trip " + label + " (ms)").c_str(),
                    median(component["roundtrip_" + label + "_ms"]), roundTrip);
        const double reports = median(component["type_" + label + "_reports"]);
        std::printf("%-40s %10.0f %10s %6s %10s %6s %6s  1..2 %s\n",
                    ("  reports for ten keys " + label).c_str(), reports, "", "", "", "", "",
                    reports >= 1 && reports <= 2 ? "ok" : "MISSED");
    }
    {
        // Return in the open dialog to the document reported, for a 100 KB file; the bare
        // figure is the bare host's plain load of the same size.
        const double c = median(component["dialog_load_ms"]);
        const double b = median(bare["load_100KB_ms"]);
        const double limit = 1.10 * b + 100;
        std::printf("%-40s %10.1f %10.1f %6.2f %10s %6s %6s  <= %.0f %s\n",
                    "Return in open dialog -> reported 100KB", c, b, b > 0 ? c / b : 0, "", "", "",
                    limit, c <= limit ? "ok" : "MISSED");
        std::printf("%-40s %10.1f %10.1f\n", "  of which Return -> dialog closed (ms)",
                    median(component["dialog_return_ms"]), median(bare["dialog_return_ms"]));
        std::printf("%-40s %10.1f %10.1f\n", "  bare host through the same dialog (ms)", c,
                    median(bare["dialog_load_ms"]));
    }
    {
        const std::string label = largeSize().label;
        printRow("loadData " + label + " -> ckDataChanged (ms)",
                 large["component"]["load_" + label + "_ms"],
                 large["bare"]["load_" + label + "_ms"], {}, 1, kRatioTarget);
        {
            const double c = median(large["component"]["load_" + label + "_stall_ms"]);
            std::printf("%-40s %10.1f %10.1f %6s %10s %6s %6s  <= 50 %s\n",
                        "  largest UI stall (ms)", c,
                        median(large["bare"]["load_" + label + "_stall_ms"]), "", "", "", "",
                        c <= 50 ? "ok" : "MISSED");
        }
        printRow("  peak RSS, program (MiB)", large["component"]["peak_program_kib"],
                 large["bare"]["peak_program_kib"], {}, 1.0 / 1024, kRatioTarget);
        printRow("  peak RSS, web processes (MiB)", large["component"]["peak_web_kib"],
                 large["bare"]["peak_web_kib"], {}, 1.0 / 1024, kRatioTarget);
    }
    row("peak RSS, program (MiB)", "peak_program_kib", 1.0 / 1024);
    row("peak RSS, web processes summed (MiB)", "peak_web_kib", 1.0 / 1024);
    row("peak RSS, largest web process (MiB)", "peak_web_largest_kib", 1.0 / 1024);
    std::printf("%-40s %10.0f %10.0f %6s %10.0f\n", "web processes",
                median(component["web_processes"]), median(bare["web_processes"]), "",
                median(floor["web_processes"]));

    std::printf("\n%-40s %10s %10s %6s %6s  %s\n", "start-up", "html-editor", "bare wx", "ratio",
                "best", "target");
    if (!haveApp) {
        std::printf("process start -> first \"ckReady: \" (ms): html-editor not built beside "
                    "this program\n");
    } else if (starts["app"].empty() || starts["bare"].empty()) {
        std::printf("process start -> first \"ckReady: \" (ms): no ready line (see above)\n");
    } else {
        auto startRow = [&](const char* figure, const std::string& key) {
            const double a = median(starts["app" + key]);
            const double b = median(starts["bare" + key]);
            std::printf("%-40s %10.1f %10.1f %6.2f %6.2f  <= %.2f %s\n", figure, a, b, a / b,
                        best(starts["app" + key]) / best(starts["bare" + key]), kStartTarget,
                        verdict(a / b, kStartTarget));
        };
        startRow("process start -> first \"ckReady: \" (ms)", "");
        startRow("  CPU, whole process tree (ms)", "_cpu");
        std::printf("  CPU by process at ready, last run (ms): html-editor: %s\n", appTree.c_str());
        std::printf("  %38s bare host: %s\n", "", bareTree.c_str());
    }

    printHostWork();

    if (verbose) {
        std::printf("\nEvery run, in order:\n");
        auto dump = [](const std::string& who, Samples& of) {
            for (const auto& [key, values] : of) {
                std::printf("%-12s %-22s", who.c_str(), key.c_str());
                for (double v : values)
                    std::printf(" %9.1f", v);
                std::printf("\n");
            }
        };
        for (const auto& host : hosts)
            dump(host, samples[host]);
        dump("start-up", starts);
    }
    return 0;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    int rounds = 3;
    bool hostWorkOnly = false;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--host") && i + 1 < argc)
            g_host = argv[++i];
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--host-work"))
            hostWorkOnly = true;
        else if (!std::strcmp(argv[i], "--startup"))
            g_startupOnly = true;
        else if (!std::strcmp(argv[i], "--large"))
            g_largeOnly = true;
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    if (!g_host.empty()) {
        // wx must not see the benchmark's own options.
        int wxArgc = 1;
        return wxEntry(wxArgc, argv);
    }
    if (hostWorkOnly) {
        printHostWork();
        return 0;
    }
    return report(fs::canonical("/proc/self/exe"), rounds, verbose);
}
