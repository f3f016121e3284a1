#include "WxWindowServices.h"

#include "Window_About.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/webview.h>
#include <wx/window.h>

// A one-shot timer that runs its call once and then only waits to be cleaned up.
class OneShotCall : public wxTimer {
public:
    explicit OneShotCall(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool done() const { return done_; }
    // Marked done only after the call, so a call that schedules another does not have its
    // own timer cleaned up under it.
    void Notify() override {
        auto fn = std::move(fn_);
        fn();
        done_ = true;
    }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

WxWindowServices::WxWindowServices(wxWindow* owner) : owner_(owner) {}
WxWindowServices::~WxWindowServices() = default;

std::optional<std::string> WxWindowServices::popupMenu(const std::vector<std::string>& items, int x,
                                                       int y) {
    wxMenu menu;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == "-")
            menu.AppendSeparator();
        else
            menu.Append(wxID_HIGHEST + 1 + static_cast<int>(i), wxString::FromUTF8(items[i]));
    }
    const int id = owner_->GetPopupMenuSelectionFromUser(menu, owner_->ScreenToClient({x, y}));
    const int index = id - (wxID_HIGHEST + 1);
    if (id == wxID_NONE || index < 0 || index >= static_cast<int>(items.size()))
        return std::nullopt;
    return items[static_cast<size_t>(index)];
}

namespace {

// GTK's chooser answers Return by activating its Open button as a key press would, which holds
// the button down for a quarter of a second before it counts; for a typed name it does so twice
// (once to check the name, once to answer). A user waited half a second for a small file.
// Return on one existing file is therefore answered here at once. A folder, a name that does
// not exist, several files, the search field or a button with the focus stay with GTK.
struct QuickOpen {
    wxDialog* dialog;
    std::optional<std::filesystem::path> chosen;
};

gboolean openOnReturn(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                       event->keyval == GDK_KEY_ISO_Enter;
    if (!enter || (event->state & gtk_accelerator_get_default_mod_mask()) != 0)
        return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
    const bool fileField = focus && GTK_IS_ENTRY(focus) && !GTK_IS_SEARCH_ENTRY(focus);
    const bool fileList = focus && GTK_IS_TREE_VIEW(focus);
    if (!fileField && !fileList)
        return FALSE;
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(widget));
    std::optional<std::string> file;
    if (files && !files->next)
        file = static_cast<const char*>(files->data);
    g_slist_free_full(files, g_free);
    // Followed through links, as opening the file will be.
    if (!file || !g_file_test(file->c_str(), G_FILE_TEST_IS_REGULAR))
        return FALSE;
    auto* quick = static_cast<QuickOpen*>(data);
    quick->chosen = std::filesystem::path(*file);
    quick->dialog->EndModal(wxID_OK);
    return TRUE;
}

} // namespace

std::optional<std::filesystem::path>
WxWindowServices::chooseFileToOpenIn(const std::filesystem::path& folder) {
    // Through chooseFileToOpen, so a set of services that stands in for the dialog hears of it.
    openFolder_ = folder;
    auto chosen = chooseFileToOpen();
    openFolder_.clear();
    return chosen;
}

std::optional<std::filesystem::path> WxWindowServices::chooseFileToOpen() {
    std::error_code error;
    const bool folderExists =
        !openFolder_.empty() && std::filesystem::is_directory(openFolder_, error);
    const wxString startFolder =
        folderExists ? wxString(openFolder_.c_str(), *wxConvFileName) : wxString();
    wxFileDialog dialog(owner_, wxFileSelectorPromptStr, startFolder, wxEmptyString,
                        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Plain-text files by their MIME type, as the desktop knows them (HTML, CSS, scripts and
    // other text/plain subtypes included): GTK's chooser filters by MIME type directly.
    if (GtkWidget* widget = dialog.GetHandle(); widget && GTK_IS_FILE_CHOOSER(widget)) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
        if (GSList* old = gtk_file_chooser_list_filters(chooser)) {
            for (GSList* f = old; f; f = f->next)
                gtk_file_chooser_remove_filter(chooser, GTK_FILE_FILTER(f->data));
            g_slist_free(old);
        }
        GtkFileFilter* text = gtk_file_filter_new();
        gtk_file_filter_set_name(text, "Text files");
        gtk_file_filter_add_mime_type(text, "text/plain");
        gtk_file_chooser_add_filter(chooser, text);
        gtk_file_chooser_set_filter(chooser, text);
    }
    QuickOpen quick{&dialog, std::nullopt};
    if (GtkWidget* widget = dialog.GetHandle(); widget && GTK_IS_FILE_CHOOSER(widget))
        g_signal_connect(widget, "key-press-event", G_CALLBACK(openOnReturn), &quick);
    const int answer = dialog.ShowModal();
    if (GtkWidget* widget = dialog.GetHandle())
        g_signal_handlers_disconnect_by_data(widget, &quick);
    if (answer != wxID_OK)
        return std::nullopt;
    if (quick.chosen)
        return quick.chosen;
    return std::filesystem::path(dialog.GetPath().utf8_string());
}

namespace {

// The names a file may stand under in GTK's chooser: GLib's display name, and GIO's, which
// marks a name that is not UTF-8 as such.
std::vector<std::string> displayNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::unique_ptr<gchar, decltype(&g_free)> plain(
        g_filename_display_name(file.filename().c_str()), &g_free);
    names.emplace_back(plain.get());
    GFile* handle = g_file_new_for_path(file.c_str());
    if (GFileInfo* info = g_file_query_info(handle, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                                            G_FILE_QUERY_INFO_NONE, nullptr, nullptr)) {
        names.emplace_back(g_file_info_get_display_name(info));
        g_object_unref(info);
    }
    g_object_unref(handle);
    return names;
}

} // namespace

std::optional<std::filesystem::path>
WxWindowServices::chooseFileToSave(const std::filesystem::path& proposed) {
    wxFileDialog dialog(owner_, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        wxFileSelectorDefaultWildcardStr, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    GtkWidget* widget = dialog.GetHandle();
    GtkFileChooser* chooser =
        widget && GTK_IS_FILE_CHOOSER(widget) ? GTK_FILE_CHOOSER(widget) : nullptr;
    if (!chooser) {
        dialog.SetFilename(wxString::FromUTF8(proposed.filename().string()));
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return std::filesystem::path(dialog.GetPath().utf8_string());
    }
    // Given to GTK as the file system's bytes, which GTK shows through GLib's display names,
    // so a name that is not UTF-8 is shown and chosen as it is.
    std::error_code error;
    if (proposed.has_parent_path() && std::filesystem::is_regular_file(proposed, error)) {
        gtk_file_chooser_set_filename(chooser, proposed.c_str());
    } else {
        if (proposed.has_parent_path() &&
            std::filesystem::is_directory(proposed.parent_path(), error))
            gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
        std::unique_ptr<gchar, decltype(&g_free)> name(
            g_filename_display_name(proposed.filename().c_str()), &g_free);
        gtk_file_chooser_set_current_name(chooser, name.get());
    }
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    std::unique_ptr<gchar, decltype(&g_free)> chosen(gtk_file_chooser_get_filename(chooser),
                                                     &g_free);
    if (!chosen)
        return std::nullopt;
    const std::filesystem::path path(chosen.get());
    // A proposed name that is not UTF-8 stood in the name field as its display name, which GTK
    // turns back into other bytes: the proposal taken unchanged means the proposed file.
    if (proposed.has_parent_path() && path.parent_path() == proposed.parent_path() &&
        path.filename() != proposed.filename()) {
        for (const std::string& shown : displayNames(proposed))
            if (path.filename() == shown)
                return proposed;
    }
    return path;
}

void WxWindowServices::showMessage(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), "HTML Editor", wxOK, owner_);
}

WindowServices::SaveAnswer WxWindowServices::askToSave(const std::string& question,
                                                       const std::string& discardLabel) {
    wxMessageDialog dialog(owner_, wxString::FromUTF8(question), "HTML Editor",
                           wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING);
    dialog.SetYesNoCancelLabels("&Save", wxString::FromUTF8(discardLabel), "&Cancel");
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return SaveAnswer::Save;
    case wxID_NO:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

WindowServices::RestoreAnswer WxWindowServices::askToRestore(const std::string& question) {
    wxMessageDialog dialog(owner_, wxString::FromUTF8(question), "HTML Editor",
                           wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
    dialog.SetYesNoCancelLabels("&Restore", "&Discard", "&Keep for Later");
    // Only the Discard button gives the draft up; whatever else ends the question keeps it.
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return RestoreAnswer::Restore;
    case wxID_NO:
        return RestoreAnswer::Discard;
    default:
        return RestoreAnswer::Keep;
    }
}

bool WxWindowServices::askToOverwrite(const std::string& question) {
    wxMessageDialog dialog(owner_, wxString::FromUTF8(question), "HTML Editor",
                           wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    dialog.SetYesNoLabels("&Overwrite", "&Cancel");
    return dialog.ShowModal() == wxID_YES;
}

namespace {

// One clipboard request: answered by GTK's callback, which always comes, however late, or by
// the time limit, whichever is first. GTK's callback frees it.
struct ClipboardRequest {
    std::function<void(WindowServices::ClipboardRead)> done;
    std::weak_ptr<bool> alive;
    guint timeout = 0;
    bool finished = false;
};

void finishClipboardRequest(ClipboardRequest* request, WindowServices::ClipboardRead read) {
    if (request->finished)
        return;
    request->finished = true;
    if (request->timeout != 0) {
        g_source_remove(request->timeout);
        request->timeout = 0;
    }
    if (request->alive.expired())
        return;
    auto done = std::move(request->done);
    done(std::move(read));
}

void clipboardTextArrived(GtkClipboard*, const gchar* text, gpointer data) {
    auto* request = static_cast<ClipboardRequest*>(data);
    using Status = WindowServices::ClipboardStatus;
    finishClipboardRequest(request, text ? WindowServices::ClipboardRead{Status::Text, text}
                                         : WindowServices::ClipboardRead{Status::NoText, {}});
    delete request;
}

gboolean clipboardDidNotAnswer(gpointer data) {
    auto* request = static_cast<ClipboardRequest*>(data);
    request->timeout = 0;
    finishClipboardRequest(request, {WindowServices::ClipboardStatus::NoAnswer, {}});
    return G_SOURCE_REMOVE;
}

} // namespace

// wx's own clipboard read waits in a loop of its own for the owner's answer, up to a minute
// for an owner that never answers, with the window frozen; GTK's request answers through the
// ordinary event loop.
void WxWindowServices::readClipboardText(std::function<void(ClipboardRead)> done) {
    auto* request = new ClipboardRequest{std::move(done), alive_};
    request->timeout = g_timeout_add(clipboardTimeoutMilliseconds, clipboardDidNotAnswer, request);
    gtk_clipboard_request_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), clipboardTextArrived,
                               request);
}

void WxWindowServices::setClipboardText(const std::string& text) {
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

void WxWindowServices::showAbout(const std::string& ckVersion) {
    Window_About::showModal(ckVersion);
}

void WxWindowServices::openInBrowser(const std::string& url) {
    wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

void WxWindowServices::openShippedFile(const std::filesystem::path& file) {
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (!uri)
        return;
    // The desktop's program for the file's type (a browser for the guide); whether it starts
    // is not ours to report.
    GError* failure = nullptr;
    if (!g_app_info_launch_default_for_uri(uri, nullptr, &failure)) {
        wxLaunchDefaultBrowser(wxString::FromUTF8(uri));
        g_clear_error(&failure);
    }
    g_free(uri);
}

void WxWindowServices::addToRecentFiles(const std::filesystem::path& file) {
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (!uri)
        return;
    gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
    g_free(uri);
}

void WxWindowServices::printWebView(wxWebView& view) {
    view.Print();
}

void WxWindowServices::callLater(int milliseconds, std::function<void()> fn) {
    std::erase_if(pending_, [](const auto& call) { return call->done(); });
    auto call = std::make_unique<OneShotCall>(std::move(fn));
    call->StartOnce(milliseconds);
    pending_.push_back(std::move(call));
}
