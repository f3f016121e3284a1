// typing_bench: typing as a person feels it, with real keys through the X server, in three
// hosts measured in the same run: the web engine's floor (a contenteditable iframe body in a
// plain view), bare CKEditor (as npm ships it, without the program's patches), and the editor
// component.
//
//   typing_bench [--rounds N] [--sizes 100KB,1MB,5MB] [--pause-keys N] [--pause-ms MS]
//                [--into-report-ms MS] [--verbose]
//       runs every host at every size, each run a fresh process, and prints the table
//   typing_bench --host floor|bare|component --size 1MB [--pause-keys N] [--pause-ms MS]
//                [--probe]
//       one run (used by the table); --probe prints where the keys' time goes in the page
//
// Each run loads one document, types 12 keys 120 ms apart, then keys each after 5.6 s of
// quiet (--pause-ms), meant to land while the component reports the document: the table gives
// the component's report pause, which grows with the document and with a slow machine. With
// --into-report-ms the component waits its own report pause plus that much instead, so each
// key after a pause lands inside a report (the other hosts, which report nothing, keep 5.6 s). The
// caret is made transparent and GTK's caret blinking is off, so only the typed text draws in the
// line. TYPING_DEBUG=1 in the environment prints the typed line's box and every damaged rectangle.

#include "BareHost.h"
#include "ChildProcess.h"
#include "ComponentHost.h"
#include "FloorHost.h"
#include "TypingRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/log.h>
// After wx.
#include <gtk/gtk.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutMs = 400'000;

std::string g_host;
TypingPlan g_plan;

class TypingApp : public wxApp {
public:
    bool OnInit() override {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // WebKit draws the caret on GTK's blinking schedule; a blink in the typed line would
        // pass for a key's paint.
        g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
        std::unique_ptr<EditorHost> host;
        if (g_host == "floor")
            host = std::make_unique<FloorHost>();
        else if (g_host == "bare")
            host = std::make_unique<BareHost>(false, true);
        else if (g_host == "component")
            host = std::make_unique<ComponentHost>();
        else
            return false;
        new TypingRun(std::move(host), g_plan);
        return true;
    }
};

const std::map<std::string, size_t> kSizes = {
    {"100KB", 100'000}, {"1MB", 1'000'000}, {"5MB", 5'000'000}};

using Samples = std::map<std::string, std::vector<double>>;

double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool measuredRun(const fs::path& self, const std::string& host, const std::string& size,
                 int pauseKeys, Samples& into, bool verbose) {
    const ChildResult run =
        runChild({self.string(), "--host", host, "--size", size, "--pause-keys",
                  std::to_string(pauseKeys), "--pause-ms", std::to_string(g_plan.pauseMs),
                  "--into-report-ms", std::to_string(g_plan.intoReportMs)},
                 kRunTimeoutMs);
    if (!run.finished || run.exitCode != 0 ||
        run.out.find("run_first_median_ms") == std::string::npos) {
        std::fprintf(stderr, "typing run of the %s host at %s failed (exit %d):\n%s\n%s\n",
                     host.c_str(), size.c_str(), run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    if (verbose)
        std::fprintf(stderr, "%s %s: %s", host.c_str(), size.c_str(), run.err.c_str());
    std::istringstream lines(run.out);
    std::string key;
    std::string value;
    while (lines >> key >> value) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (end != value.c_str())
            into[key].push_back(number);
    }
    return true;
}

int report(const fs::path& self, int rounds, const std::vector<std::string>& sizes, int pauseKeys,
           bool verbose) {
    const std::vector<std::string> hosts = {"floor", "bare", "component"};
    std::map<std::string, std::map<std::string, Samples>> samples; // size -> host -> figures
    for (const std::string& size : sizes)
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i < hosts.size(); ++i) {
                const std::string& host = hosts[(i + round) % hosts.size()];
                if (!measuredRun(self, host, size, pauseKeys, samples[size][host], verbose))
                    return 1;
            }

    std::printf("\nTyping with real keys (XTest), time to the first paint in the typed line "
                "(XDamage).\n%d keys %d ms apart, held %d ms, then %d keys each after %.1f s of "
                "quiet.\nEvery figure is the median over %d fresh processes per host. \"first\": "
                "press to the\nfirst paint in the line after it; \"queued\": press to the paint "
                "its turn takes when\nevery key waits for the ones before it.\n\n",
                g_plan.runKeys, g_plan.runGapMs, g_plan.holdMs, pauseKeys, g_plan.pauseMs / 1000.0,
                rounds);
    std::printf("%-6s %-36s %8s %8s %8s %7s %7s  %s\n", "size", "figure (ms)", "floor", "bare",
                "program", "/floor", "/bare", "target");
    for (const std::string& size : sizes) {
        auto& of = samples[size];
        const double floorTarget = size == "1MB" ? 1.2 : size == "5MB" ? 1.5 : 0;
        auto row = [&](const char* figure, const std::string& key, int target) {
            const double f = median(of["floor"][key]);
            const double b = median(of["bare"][key]);
            const double c = median(of["component"][key]);
            std::string verdict;
            char text[64];
            if (target == 1 && floorTarget > 0) {
                std::snprintf(text, sizeof text, "<= %.1f x floor %s", floorTarget,
                              c <= floorTarget * f ? "ok" : "MISSED");
                verdict = text;
            } else if (target == 2 && floorTarget > 0) {
                verdict = std::string("<= bare ") + (c <= b ? "ok" : "MISSED");
            }
            std::printf("%-6s %-36s %8.1f %8.1f %8.1f %7.2f %7.2f  %s\n", size.c_str(), figure, f,
                        b, c, f > 0 ? c / f : 0, b > 0 ? c / b : 0, verdict.c_str());
        };
        row("key -> paint, median (first)", "run_first_median_ms", 1);
        row("key -> paint, median (queued)", "run_queued_median_ms", 0);
        row("slowest key of the run (first)", "run_first_max_ms", 0);
        if (pauseKeys > 0) {
            row("keys after a pause, median (first)", "pause_first_median_ms", 0);
            row("slowest key after a pause (first)", "pause_first_max_ms", 0);
        }
        row("slowest key, all (first)", "all_first_max_ms", 2);
        row("slowest key, all (queued)", "all_queued_max_ms", 0);
        row("load -> loaded", "load_ms", 0);
        std::printf("%-6s %-36s %8.0f %8.0f %8.0f\n", "", "paints in the line while idle",
                    median(of["floor"]["idle_damages"]), median(of["bare"]["idle_damages"]),
                    median(of["component"]["idle_damages"]));
        std::printf(
            "%-6s %-36s %8.0f %8.0f %8.0f\n", "", "runs whose text arrived whole",
            [&] {
                double n = 0;
                for (double v : of["floor"]["typed_ok"])
                    n += v;
                return n;
            }(),
            [&] {
                double n = 0;
                for (double v : of["bare"]["typed_ok"])
                    n += v;
                return n;
            }(),
            [&] {
                double n = 0;
                for (double v : of["component"]["typed_ok"])
                    n += v;
                return n;
            }());
        if (!of["component"]["report_pause_ms"].empty())
            std::printf("%-6s %-36s %8s %8s %8.0f\n", "", "component's report pause", "", "",
                        median(of["component"]["report_pause_ms"]));
    }
    if (verbose) {
        std::printf("\nEvery run:\n");
        for (const std::string& size : sizes)
            for (const std::string& host : hosts)
                for (const auto& [key, values] : samples[size][host]) {
                    std::printf("%-6s %-10s %-24s", size.c_str(), host.c_str(), key.c_str());
                    for (double v : values)
                        std::printf(" %8.1f", v);
                    std::printf("\n");
                }
    }
    return 0;
}

std::vector<std::string> splitSizes(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string one; std::getline(in, one, ',');)
        if (kSizes.count(one))
            out.push_back(one);
    return out;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TypingApp);

int main(int argc, char** argv) {
    int rounds = 3;
    bool verbose = false;
    std::vector<std::string> sizes = {"100KB", "1MB", "5MB"};
    std::string size = "1MB";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--host") && i + 1 < argc)
            g_host = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            size = argv[++i];
        else if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc)
            sizes = splitSizes(argv[++i]);
        else if (!std::strcmp(argv[i], "--pause-keys") && i + 1 < argc)
            g_plan.pauseKeys = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--pause-ms") && i + 1 < argc)
            g_plan.pauseMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--into-report-ms") && i + 1 < argc)
            g_plan.intoReportMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--probe"))
            g_plan.probe = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
    }
    if (!g_host.empty()) {
        if (!kSizes.count(size))
            return 2;
        g_plan.bytes = kSizes.at(size);
        // As the program runs the engine: no accelerated compositing.
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
        int wxArgc = 1;
        return wxEntry(wxArgc, argv);
    }
    return report(fs::canonical("/proc/self/exe"), rounds, sizes, g_plan.pauseKeys, verbose);
}
