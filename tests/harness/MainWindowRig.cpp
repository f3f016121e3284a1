#include "MainWindowRig.h"

#include "PageProbe.h"
#include "RecordingWxServices.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <Pellamvw.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;

std::shared_ptr<RecordingServices>
MainWindowRig::recordServices(Window_Main* window,
                              std::initializer_list<RecordingServices::Call> scripted,
                              std::shared_ptr<RecordingServices> record) {
    record->passAllToRealBut(scripted);
    window->setServices(std::make_unique<RecordingWxServices>(window, record));
    return record;
}

bool MainWindowRig::waitForEditor(Window_Main* window, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !window->controls().Pellam1->ckVersion().empty(); }, timeout);
}

bool MainWindowRig::activate(Window_Main* window) {
    gtk_window_present(GTK_WINDOW(window->GetHandle()));
    return waitUntil([&] { return gtk_window_is_active(GTK_WINDOW(window->GetHandle())); });
}

bool MainWindowRig::focusEditor(Window_Main* window) {
    wxWebView* editor = window->controls().Pellam1->Pellamvw1->webView();
    wxUIActionSimulator sim;
    sim.MouseMove(editor->ClientToScreen(wxPoint(300, 200)));
    sim.MouseClick();
    return waitUntil([&] { return evalInPage(editor, "myCKE.focusManager.hasFocus") == "true"; });
}

bool MainWindowRig::type(Window_Main* window, const std::string& words) {
    wxUIActionSimulator sim;
    sim.Text(words.c_str());
    return waitUntil(
        [&] { return window->controls().Pellam1->rawHTML().find(words) != std::string::npos; });
}
