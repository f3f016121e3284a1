#include "HostWork.h"

#include "DocumentGenerator.h"
#include "EditorAssets.h"
#include "EditorText.h"
#include "HostRun.h"
#include "MessageChannel.h"
#include "PageBuilder.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

// The component's logic with the engine's two operations stubbed out; the page file is still
// written, as it is part of building the page.
class BenchEngine : public WebEngine {
public:
    size_t lastScriptBytes = 0;
    void runScript(const std::string& script) override { lastScriptBytes = script.size(); }
    void runEditingCommand(const std::string&) override {}
    void ask(const std::string&, std::function<void(bool)> answer) override { answer(false); }
    void loadPage(const std::filesystem::path&) override {}
    // The pieces of a large document go at once: the table times the host's whole work.
    void nextTurn(std::function<void()> call) override { call(); }
    bool userJustActed() override { return false; }
};

struct BenchCore {
    BenchCore() { assets.patchCK(); }
    EditorProcess process;
    EditorSettings settings;
    EditorEvents events;
    BenchEngine engine;
    EditorAssets assets{process, events};
    PageBuilder page{engine, assets, settings, process, events};
    MessageChannel channel{engine, events};
};

// The best of several repetitions: on a shared machine noise only ever adds time.
double bestMicroseconds(const std::function<void()>& work) {
    constexpr int kRepetitions = 9;
    std::vector<double> samples;
    for (int i = 0; i < kRepetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        samples.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return *std::min_element(samples.begin(), samples.end());
}

} // namespace

std::vector<HostWorkTiming> timeHostWork() {
    std::vector<HostWorkTiming> timings;
    BenchCore core;
    size_t sink = 0;
    core.events.ckDataChanged = [&sink](const std::string& html) { sink += html.size(); };
    for (const DocumentSize& size : documentSizes()) {
        const std::string document = generateDocument(size.bytes, "bench-mark");
        const std::string report = "ckData=" + document;
        const std::vector<std::pair<std::string, std::function<void()>>> steps = {
            {"escape as script literal",
             [&] { sink += EditorText::jsStringBody(document).size(); }},
            {"escape for the text area", [&] { sink += EditorText::htmlEscape(document).size(); }},
            {"build and write the page", [&] { core.page.loadEditor(document); }},
            {"setData command", [&] { core.channel.loadHTML(document, false); }},
            {"handle the data report", [&] { core.channel.handleChanges(report); }},
        };
        for (const auto& [step, work] : steps)
            timings.push_back({step, size.label, document.size(), bestMicroseconds(work)});
    }
    return timings;
}
