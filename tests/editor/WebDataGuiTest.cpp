// Nothing a document stores in a web view outlives the run: one run of the real editor stores
// local storage, IndexedDB and a cookie from its page, the next run finds none of it, and
// neither run writes into the user's data or cache folders. Each run is this program again,
// started with a temporary home and told by the environment which step it plays.

#include "EventWait.h"
#include "PageProbe.h"
#include "Pellam.h"
#include "Pellamvw.h"
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <sstream>
#include <wx/frame.h>
#include <wx/sizer.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr const char* kStep = "HTMLED_WEB_DATA_STEP";
constexpr const char* kResult = "HTMLED_WEB_DATA_RESULT";

// Runs this program's step test in a fresh process with `home` as its home and XDG folders.
bool runStep(const std::string& step, const fs::path& home, const fs::path& result) {
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, kStep, step.c_str(), TRUE);
    env = g_environ_setenv(env, kResult, result.c_str(), TRUE);
    env = g_environ_setenv(env, "HOME", home.c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_DATA_HOME", (home / ".local/share").c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_CACHE_HOME", (home / ".cache").c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_CONFIG_HOME", (home / ".config").c_str(), TRUE);
    const std::string self = fs::read_symlink("/proc/self/exe").native();
    const std::string filter = "--gtest_filter=WebData.oneStep";
    gchar* argv[] = {const_cast<gchar*>(self.c_str()), const_cast<gchar*>(filter.c_str()), nullptr};
    gint status = 0;
    const gboolean ran = g_spawn_sync(nullptr, argv, env, G_SPAWN_DEFAULT, nullptr, nullptr,
                                      nullptr, nullptr, &status, nullptr);
    g_strfreev(env);
    return ran && g_spawn_check_wait_status(status, nullptr);
}

} // namespace

TEST(WebData, oneStep) {
    const char* step = std::getenv(kStep);
    if (!step)
        GTEST_SKIP() << "a step of WebData.nothingOutlivesARun";
    // The program's own name, so WebKit would pick the program's folders.
    g_set_prgname("html-editor");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "web data", wxDefaultPosition, wxSize(600, 400));
    auto* editor = new Pellam(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor, 1, wxEXPAND);
    frame->SetSizer(sizer);
    bool ready = false;
    editor->ckReady = [&](const std::string&) { ready = true; };
    editor->Open = [editor] { editor->reloadEditor(""); };
    frame->Show();
    ASSERT_TRUE(waitUntil([&] { return ready; }));
    wxWebView* view = editor->Pellamvw1->webView();

    if (std::string(step) == "store") {
        evalInPage(view, "(localStorage.setItem('htmled', 'kept'),"
                         "document.cookie = 'htmled=kept; max-age=99999',"
                         "window.idbDone = 'no',"
                         "(function() { var r = indexedDB.open('htmled', 1);"
                         "  r.onupgradeneeded = function() {"
                         "    r.result.createObjectStore('kept').put('kept', 'kept'); };"
                         "  r.onsuccess = function() { r.result.close(); window.idbDone = 'yes'; };"
                         "  r.onerror = function() { window.idbDone = 'failed'; }; })(), 1)");
        ASSERT_TRUE(waitUntil([&] { return evalInPage(view, "window.idbDone") != "no"; }));
    } else {
        evalInPage(view, "(window.idbDone = 'no',"
                         "(function() { var r = indexedDB.open('htmled');"
                         "  r.onsuccess = function() {"
                         "    window.idbDone = r.result.objectStoreNames.length ? 'kept' : 'none';"
                         "    r.result.close(); };"
                         "  r.onerror = function() { window.idbDone = 'failed'; }; })(), 1)");
        ASSERT_TRUE(waitUntil([&] { return evalInPage(view, "window.idbDone") != "no"; }));
    }
    const auto found = evalInPage(view, "String(localStorage.getItem('htmled')) + ' ' +"
                                        "(document.cookie.indexOf('htmled') >= 0 ? 'kept' : 'none')"
                                        " + ' ' + window.idbDone");
    std::ofstream(std::getenv(kResult)) << found.value_or("nothing");
    frame->Destroy();
    drainEvents();
}

TEST(WebData, nothingOutlivesARun) {
    if (std::getenv(kStep))
        GTEST_SKIP();
    std::string pattern = (fs::temp_directory_path() / "web-data-home-XXXXXX").native();
    const fs::path home = mkdtemp(pattern.data());
    const fs::path result = home / "result.txt";

    ASSERT_TRUE(runStep("store", home, result));
    const std::string stored = readBytes(result);
    // Within the run the page's storage works.
    EXPECT_EQ(stored.rfind("kept ", 0), 0u) << stored;

    ASSERT_TRUE(runStep("read", home, result));
    const std::string read = readBytes(result);
    EXPECT_EQ(read.rfind("null ", 0), 0u) << read;
    EXPECT_EQ(read.find("kept"), std::string::npos) << read;

    for (const fs::path& folder : {home / ".local/share/html-editor", home / ".cache/html-editor",
                                   home / ".local/share/webkitgtk", home / ".cache/webkitgtk"})
        EXPECT_FALSE(fs::exists(folder)) << folder;
    std::error_code ec;
    fs::remove_all(home, ec);
}
