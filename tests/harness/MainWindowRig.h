#pragma once
// The real main window brought to where a GUI test starts: recording services in it, its
// editor up, the window the active one, the keyboard in the editing area, and words typed
// there as a person types them. Each step says whether it got there in time.

#include "EventWait.h"
#include "RecordingServices.h"

#include <initializer_list>
#include <memory>
#include <string>

class Window_Main;

class MainWindowRig {
public:
    /// Puts recording services in `window` over its real ones: every kind of call goes to the
    /// real services but those in `scripted`. Gives the recorder, which outlives the window.
    static std::shared_ptr<RecordingServices> recordServices(
        Window_Main* window, std::initializer_list<RecordingServices::Call> scripted,
        std::shared_ptr<RecordingServices> record = std::make_shared<RecordingServices>());
    /// Waits until the editor has reported itself ready (its version is known).
    static bool waitForEditor(Window_Main* window,
                              std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// Makes the window the active one by hand, as there is no window manager on the test
    /// display.
    static bool activate(Window_Main* window);
    /// Clicks into the editing area and waits for CKEditor to have the keyboard.
    static bool focusEditor(Window_Main* window);
    /// Types `words` with synthetic keys and waits for the editor to report them.
    static bool type(Window_Main* window, const std::string& words);
};
