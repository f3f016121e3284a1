// Closing the real window over text typed into the real CKEditor: the question comes, and
// each answer does what it says. The question and the save dialog are scripted.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "PageProbe.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "TextChecks.h"
#include "Window_Main.h"

#include <DebugLog.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Call = RecordingServices::Call;

namespace {

// What the scripted services saw and are to answer; it outlives the windows that own them.
// The question and the save dialog are scripted, and a message is a failure.
std::shared_ptr<RecordingServices> scriptAnswering(WindowServices::SaveAnswer answer,
                                                   std::optional<fs::path> saveTo) {
    auto script = std::make_shared<RecordingServices>();
    script->unansweredSave = answer;
    script->saveAnswer = std::move(saveTo);
    script->messagesFail = true;
    return script;
}

// A fresh window with its editor up, the given file name, and words typed into it by
// keyboard.
Window_Main* windowWithTypedText(const std::shared_ptr<RecordingServices>& script,
                                 const std::string& words) {
    Window_Main* window = Window_Main::instance();
    MainWindowRig::recordServices(window, {Call::SaveQuestion, Call::SaveDialog, Call::Messages},
                                  script);
    window->commands().ck_filename = "notes.html";
    if (!MainWindowRig::waitForEditor(window))
        return nullptr;
    MainWindowRig::activate(window);
    if (!MainWindowRig::focusEditor(window) || !MainWindowRig::type(window, words))
        return nullptr;
    return window;
}

TEST(UnsavedChanges, closingOverTypedTextAsksAndEachAnswerDoesWhatItSays) {
    const TempFolder dir("guard-gui");
    struct Case {
        const char* what;
        WindowServices::SaveAnswer answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"Save", WindowServices::SaveAnswer::Save, true, true},
        {"Close Without Saving", WindowServices::SaveAnswer::Discard, true, false},
        {"Cancel", WindowServices::SaveAnswer::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = scriptAnswering(c.answer, dir / "notes.html");
        fs::remove(dir / "notes.html");
        Window_Main* window = windowWithTypedText(script, "typed words");
        ASSERT_NE(window, nullptr);
        window->Close();
        ASSERT_TRUE(waitUntil([&] { return !script->saveQuestions.empty(); }));
        EXPECT_EQ(script->saveQuestions,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"Save changes to \u201Cnotes.html\u201D before closing?",
                       "Close Without Saving"}}));
        drainEvents();
        EXPECT_EQ(Window_Main::existing() == nullptr, c.closes);
        EXPECT_EQ(fs::exists(dir / "notes.html"), c.saved);
        if (c.saved) {
            EXPECT_TRUE(contains(readBytes(dir / "notes.html"), "typed words"));
        }
        if (!c.closes) {
            EXPECT_TRUE(contains(window->controls().Pellam1->rawHTML(), "typed words"));
            window->Destroy();
            drainEvents();
        }
    }
}

// An empty file opened over a document replaces it, takes its name, and what is typed after it
// is unsaved work, also when the document was already empty (the editor reports the load all
// the same).
TEST(UnsavedChanges, anEmptyFileIsAnEmptyDocumentAndTypingAfterItIsUnsaved) {
    const TempFolder dir("empty-gui");
    std::ofstream(dir / "old.html") << "<p>old words</p>";
    std::ofstream(dir / "empty.html") << "";
    std::ofstream(dir / "bom.html") << "\xEF\xBB\xBF";
    const auto script = scriptAnswering(WindowServices::SaveAnswer::Discard, std::nullopt);
    Window_Main* window = windowWithTypedText(script, "first words");
    ASSERT_NE(window, nullptr);
    wxWebView* editor = window->controls().Pellam1->Pellamvw1->webView();
    for (const char* empty : {"empty.html", "bom.html"}) {
        SCOPED_TRACE(empty);
        window->commands().openFile(dir / "old.html");
        ASSERT_TRUE(waitUntil(
            [&] { return contains(window->controls().Pellam1->rawHTML(), "old words"); }));
        ASSERT_TRUE(waitUntil([&] { return !window->commands().hasUnsavedChanges(); }));
        // Twice: the second load brings the document that is already there.
        for (int time = 0; time < 2; ++time) {
            // Open asks the page for its document first; the file goes in once it answered.
            DebugLog::Capture log;
            window->commands().openFile(dir / empty);
            ASSERT_TRUE(waitUntil([&] { return log.count("Document handed to the editor") == 1; }));
            // The page runs its scripts in order: once this one sees the load finished, the
            // load's own report is on its way ahead of any edit.
            ASSERT_TRUE(waitUntil([&] {
                return evalInPage(editor, "loadInFlight") == "false" &&
                       !contains(window->controls().Pellam1->rawHTML(), "old words");
            }));
            EXPECT_EQ(window->commands().ck_filename, empty);
        }
        evalInPage(editor, "myCKE.insertText('later')");
        ASSERT_TRUE(
            waitUntil([&] { return contains(window->controls().Pellam1->rawHTML(), "later"); }));
        EXPECT_TRUE(window->commands().hasUnsavedChanges());
    }
    // Asked each time old.html came over typed text: the first words, then "later".
    EXPECT_EQ(script->saveQuestions.size(), 2u);
    window->Destroy();
    drainEvents();
}

} // namespace
