#include "SignalEnding.h"

#include <csignal>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unordered_set>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace {
std::function<void(std::function<void()>)> keepFn;
std::function<void()> quitFn;
bool ending = false;
bool kept = false;
gint64 endingSince = 0;
// However the keeping goes (a window that went meanwhile takes its pending calls with it),
// the program ends this long after the signal.
constexpr gint64 keepLimitMicroseconds = 5'000'000;
// How often the ending looks again whether the nested loops have unwound, and ends any
// dialog that came up meanwhile (a command going on after its dialog was cancelled).
constexpr guint recheckMilliseconds = 50;

gboolean endStep(gpointer) {
    SignalEnding::endModalLoops();
    // 1 is the main loop's own dispatch; more means a nested loop is still running.
    if (g_main_depth() > 1)
        return G_SOURCE_CONTINUE;
    if (!kept && g_get_monotonic_time() - endingSince < keepLimitMicroseconds)
        return G_SOURCE_CONTINUE;
    if (quitFn)
        quitFn();
    return G_SOURCE_REMOVE;
}

gboolean onSignal(gpointer) {
    if (!ending) {
        ending = true;
        endingSince = g_get_monotonic_time();
        // Started before the dialogs end, so what they return to knows the program is ending.
        if (keepFn)
            keepFn([] { kept = true; });
        else
            kept = true;
        SignalEnding::endModalLoops();
        g_timeout_add(recheckMilliseconds, endStep, nullptr);
    }
    return G_SOURCE_CONTINUE;
}
} // namespace

void SignalEnding::install(std::function<void(std::function<void()>)> keep,
                           std::function<void()> quit) {
    keepFn = std::move(keep);
    quitFn = std::move(quit);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(number, onSignal, nullptr);
}

void SignalEnding::endModalLoops() {
    // wx's own modal dialogs (its file dialogs, the About window) end through wx, which
    // unwinds their loops; their GTK windows are then left alone.
    std::unordered_set<GtkWidget*> endedByWx;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) {
            endedByWx.insert(dialog->GetHandle());
            dialog->EndModal(wxID_CANCEL);
        }
    }
    // Message boxes run GTK's own dialog loop; menus run in pop-up windows.
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (!gtk_widget_get_visible(widget) || endedByWx.count(widget))
            continue;
        if (GTK_IS_DIALOG(widget)) {
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        } else if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
                   child && GTK_IS_MENU_SHELL(child)) {
            gtk_menu_shell_cancel(GTK_MENU_SHELL(child));
        }
    }
    g_list_free(toplevels);
}
