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

std::optional<std::filesystem::path>
WxWindowServices::chooseFileToSave(const std::string& proposedName) {
    wxFileDialog dialog(owner_, wxFileSelectorPromptStr, wxEmptyString,
                        wxString::FromUTF8(proposedName), wxFileSelectorDefaultWildcardStr,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return std::filesystem::path(dialog.GetPath().utf8_string());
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

bool WxWindowServices::askToRestore(const std::string& question) {
    wxMessageDialog dialog(owner_, wxString::FromUTF8(question), "HTML Editor",
                           wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    dialog.SetYesNoLabels("&Restore", "&Discard");
    return dialog.ShowModal() == wxID_YES;
}

std::optional<std::string> WxWindowServices::clipboardText() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    return data.GetText().utf8_string();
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
