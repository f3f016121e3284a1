// main() for GUI tests: a real wxApp with an active event loop around RUN_ALL_TESTS, so tests
// can create frames and web views and wait for their events with waitUntil().

#include <gtest/gtest.h>
#include <memory>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "GUI tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    // Warnings (script errors among them) must not become modal message boxes in a test.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    int result = 0;
    {
        auto loop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopActivator activate(loop.get());
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
