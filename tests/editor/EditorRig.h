#pragma once
// The editor core's pieces without a web engine: a recording engine remembers every script it
// was asked to run and every page it was asked to load, the events record what they raise, and
// the program's folders point at a scratch folder of the test's own.

#include "AppPaths.h"
#include "EditorAssets.h"
#include "EditorCore.h"
#include "PageBuilder.h"
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace editor_testing {

namespace fs = std::filesystem;

class RecordingEngine : public WebEngine {
public:
    std::vector<std::string> scripts;
    std::vector<fs::path> loaded;
    void runScript(const std::string& script) override { scripts.push_back(script); }
    void runEditingCommand(const std::string& name) override {
        scripts.push_back("editing:" + name);
    }
    void ask(const std::string& expression, std::function<void(bool)> answer) override {
        scripts.push_back("ask:" + expression);
        answer(false);
    }
    void loadPage(const fs::path& file) override { loaded.push_back(file); }
    /// Calls for a later turn wait here until the test runs them (runTurns).
    std::vector<std::function<void()>> turns;
    void nextTurn(std::function<void()> call) override { turns.push_back(std::move(call)); }
    /// Whether the user is taken to have just pressed something in the view.
    bool userActed = true;
    bool userJustActed() override { return userActed; }
    /// Runs the waiting calls, and those they ask for, one turn at a time; the number of turns.
    int runTurns() {
        int n = 0;
        while (!turns.empty()) {
            auto now = std::exchange(turns, {});
            for (auto& call : now)
                call();
            ++n;
        }
        return n;
    }
};

/// Events that remember what was raised.
struct RecordedEvents : EditorEvents {
    std::vector<std::string> errors, userErrors, readies, changes;
    int resized = 0, prints = 0;
    RecordedEvents() {
        ckError = [this](const std::string& m) { errors.push_back(m); };
        ckUserError = [this](const std::string& m) { userErrors.push_back(m); };
        ckReady = [this](const std::string& v) { readies.push_back(v); };
        ckDataChanged = [this](const std::string& h) { changes.push_back(h); };
        ckResized = [this] { ++resized; };
        ckPrint = [this] { ++prints; };
    }
    RecordedEvents(const RecordedEvents&) = delete;
};

/// One view's worth of the page builder and the assets, over a process state it is given.
struct PageRig {
    explicit PageRig(EditorProcess& process) : process(process) {}
    EditorProcess& process;
    EditorSettings settings;
    RecordedEvents events;
    RecordingEngine engine;
    EditorAssets assets{process, events};
    PageBuilder page{engine, assets, settings, process, events};
};

using testing_support::readBytes;

/// Writes the file, and the folders it is in when they are not there yet.
inline void writeFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    testing_support::writeBytes(file, text);
}

/// A resources folder and a program folder of the test's own, and a fresh process state.
class EditorFolders : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("editor-core-test-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        fs::remove_all(root);
        resources = root / "share";
        app = root / "bin";
        fs::create_directories(resources);
        fs::create_directories(app);
        AppPaths::overrideForTesting(resources, app);
    }
    void TearDown() override {
        AppPaths::overrideForTesting(std::nullopt, std::nullopt);
        fs::remove_all(root);
    }
    /// A ckeditor folder with the given skins under `base`.
    static void makeCKEditor(const fs::path& base,
                             std::initializer_list<const char*> skins = {"moono-lisa"}) {
        writeFile(base / "ckeditor" / "ckeditor.js", "/* ckeditor */");
        fs::create_directories(base / "ckeditor" / "skins");
        for (const char* skin : skins)
            fs::create_directories(base / "ckeditor" / "skins" / skin);
    }

    EditorProcess process;
    fs::path root, resources, app;
};

} // namespace editor_testing
