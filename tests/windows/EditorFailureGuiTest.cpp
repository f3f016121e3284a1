// The main window tells the user of an editor failure that keeps the editor from working, and
// logs every one: here the program's CKEditor folder is missing.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "Window_Main.h"

#include <AppPaths.h>
#include <DebugLog.h>
#include <Pellam.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(EditorFailures, anEditorWithoutItsCKEditorFolderTellsTheUserOnceAndWhatToDo) {
    // The program's folder as a copy that has its toolbar pictures and no CKEditor.
    const fs::path folder =
        fs::temp_directory_path() / ("htmled-no-ckeditor-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(AppPaths::executableDir() / "toolbar", folder / "toolbar");
    AppPaths::overrideForTesting(folder / "share", folder);

    DebugLog::Capture log;
    Window_Main* window = Window_Main::instance();
    const auto services =
        MainWindowRig::recordServices(window, {RecordingServices::Call::Messages});
    const std::vector<std::string>& shown = services->messages;
    // The same failure again before the first is told: the user hears of it once.
    window->controls().Pellam1->reloadEditor("");

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    drainEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], testing::HasSubstr("\"ckeditor\""));
    EXPECT_THAT(shown[0], testing::HasSubstr("Install HTML Editor again"));
    EXPECT_EQ(log.count("ckError: 'ckeditor' subfolder not found in application folder"), 2);

    // Told, the user may ask again (a reload with another appearance): told again.
    window->controls().Pellam1->reloadEditor("");
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));

    window->Destroy();
    ASSERT_TRUE(waitUntil([] { return Window_Main::existing() == nullptr; }));
    AppPaths::overrideForTesting(std::nullopt, std::nullopt);
    fs::remove_all(folder);
}

} // namespace
