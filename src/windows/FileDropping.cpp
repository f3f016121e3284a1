#include "FileDropping.h"

#include "DroppedFiles.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <Pellamvw.h>
#include <gtk/gtk.h>
#include <string>
#include <tsButton.h>
#include <wx/dnd.h>
#include <wx/webview.h>

namespace FileDropping {

namespace {

void carryOut(Window_Main& window, const DroppedFiles::Plan& plan) {
    switch (plan.action) {
    case DroppedFiles::Action::Open:
        window.commands().openFile(plan.files.front());
        break;
    case DroppedFiles::Action::InsertPictures:
        for (const auto& picture : plan.files)
            window.controls().Pellam1->insertHTML(DroppedFiles::pictureElement(picture));
        break;
    case DroppedFiles::Action::None:
        break;
    }
}

// After the drop has been answered: opening may ask a modal question.
void carryOutLater(Window_Main& window, DroppedFiles::Plan plan) {
    window.CallAfter([&window, plan = std::move(plan)] { carryOut(window, plan); });
}

class StripDropTarget : public wxFileDropTarget {
public:
    explicit StripDropTarget(Window_Main& window) : window_(window) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::filesystem::path> files;
        for (const wxString& name : names)
            files.emplace_back(std::string(name.fn_str()));
        const DroppedFiles::Plan plan = DroppedFiles::plan(files, false);
        if (plan.action == DroppedFiles::Action::None)
            return false;
        carryOutLater(window_, plan);
        return true;
    }

private:
    Window_Main& window_;
};

// What the engine's widget has heard of the drag under way.
struct EngineDrop {
    Window_Main* window;
    bool editor;
    GdkDragContext* context = nullptr;
    std::string uris;
};

constexpr const char* dropKey = "html-editor-file-drop";

// The engine asks for the drag's data as soon as it enters; the address list is noted on
// its way past, and the engine gets it as usual.
void onDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                    guint, gpointer state) {
    auto* drop = static_cast<EngineDrop*>(state);
    gchar* target = gdk_atom_name(gtk_selection_data_get_target(data));
    const bool uriList = target && std::string(target) == "text/uri-list";
    g_free(target);
    if (!uriList)
        return;
    drop->context = context;
    const gint length = gtk_selection_data_get_length(data);
    const guchar* bytes = gtk_selection_data_get_data(data);
    drop->uris = length > 0 && bytes
                     ? std::string(reinterpret_cast<const char*>(bytes), size_t(length))
                     : std::string();
}

gboolean onDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                gpointer state) {
    auto* drop = static_cast<EngineDrop*>(state);
    // A drag that started in this program (text moved inside the page) is the engine's.
    if (drop->context != context || gtk_drag_get_source_widget(context))
        return FALSE;
    const DroppedFiles::Plan plan =
        DroppedFiles::plan(DroppedFiles::localFiles(drop->uris), drop->editor);
    drop->context = nullptr;
    if (plan.action == DroppedFiles::Action::None)
        return FALSE;
    gtk_drag_finish(context, TRUE, FALSE, time);
    g_signal_stop_emission_by_name(widget, "drag-drop");
    carryOutLater(*drop->window, plan);
    return TRUE;
}

} // namespace

void attach(Window_Main& window) {
    window.SetDropTarget(new StripDropTarget(window));
    window.controls().Canvas_TabPanel->SetDropTarget(new StripDropTarget(window));
    window.controls().Canvas_footer->SetDropTarget(new StripDropTarget(window));
    for (tsButton* button : {window.controls().tsButton_Open, window.controls().tsButton_Editor,
                             window.controls().tsButton_Preview, window.controls().tsButton_Save,
                             window.controls().tsButton_Print, window.controls().tsButton_Clear,
                             window.controls().tsButton_Help})
        button->SetDropTarget(new StripDropTarget(window));
    watchEngine(window, *window.controls().Pellam1->Pellamvw1->webView(), true);
}

void watchEngine(Window_Main& window, wxWebView& view, bool editor) {
    auto* widget = static_cast<GtkWidget*>(view.GetNativeBackend());
    if (!widget || g_object_get_data(G_OBJECT(widget), dropKey))
        return;
    auto* drop = new EngineDrop{&window, editor, nullptr, {}};
    g_object_set_data_full(G_OBJECT(widget), dropKey, drop,
                           [](gpointer p) { delete static_cast<EngineDrop*>(p); });
    // Connected ahead of the engine's own handling, which runs last.
    g_signal_connect(widget, "drag-data-received", G_CALLBACK(onDataReceived), drop);
    g_signal_connect(widget, "drag-drop", G_CALLBACK(onDrop), drop);
}

} // namespace FileDropping
