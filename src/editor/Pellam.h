#pragma once
// The editor component as a window sees it: a panel holding the CKEditor view (Pellamvw1) and a
// one-pixel web view used only to print the document. The container keeps the document and the
// CKEditor version the view last reported and turns the view's events into its own.
//
// Opening: the container's open handling (ckMode fixed from ckStartupMode, Open raised) runs
// once, on the first turn of the event loop after construction (CallAfter), so the owner has
// set ckStartupMode and its handlers by then; ckMode is fixed there, or at the owner's first
// reloadEditor if that comes sooner. The print view is made by the first print request.
//
// The owning window owns the Pellam; the Pellam owns both child views.

#include "DocumentRequests.h"
#include "Listeners.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <wx/panel.h>
#include <wx/timer.h>

class Pellamvw;
class wxWebView;
class wxWebViewEvent;

class Pellam : public wxPanel {
public:
    Pellam(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxSize(300, 300));
    ~Pellam() override;

    bool ckAllowSource = true;
    bool ckIsReadOnly = false;
    std::string ckLanguage;
    std::string ckSkin;
    int64_t ckStartupMode = 0;
    std::string ckToolbar;
    /// The document as the editor last reported it: the host's one copy of it, kept by the
    /// editor view's channel and read by everyone who needs it.
    const std::string& rawHTML() const;

    /// The file the document was read from or last saved to; nothing for a document from the
    /// clipboard or a new one. Its folder is where the editor, the preview and the printout
    /// resolve the document's relative pictures, style sheets and fonts, and pictures chosen
    /// with Browse are named relative to it. Changing it updates what the editor shows.
    const std::optional<std::filesystem::path>& documentFile() const { return documentFile_; }
    void setDocumentFile(const std::optional<std::filesystem::path>& file);
    /// CKEditor's version from the last ready report; empty before the first one.
    std::string ckVersion() const;
    /// Writing the version has no effect.
    void ckVersion(const std::string&);

    /// Rebuilds the editor page around `html` (rawHTML when empty) with the current settings.
    void reloadEditor(const std::string& html);
    /// Asks the page where the user is (selection, scroll position) now, for
    /// restorePlaceWhenReady.
    void keepPlace();
    /// When the page being built next reports ready, puts the user back where keepPlace found
    /// them (as closely as the new page allows) and gives the editor the focus.
    void restorePlaceWhenReady();
    /// Replaces CKEditor's document without rebuilding the page; empty leaves it unchanged.
    void loadData(const std::string& html, bool scrollWhenReady);
    void insertHTML(const std::string& html);
    void insertText(const std::string& text);
    void scrollTop();
    void scrollBottom();
    /// Has no effect in the page; kept for the component's public face.
    void source();

    /// Asks the page for the document it shows now and calls `done` with it once it arrives
    /// (rawHTML and ckDataChanged are brought up to date first, as a report would); nothing
    /// waits meanwhile, the window goes on. A load or reload still in flight is waited for
    /// first, so the answer is the new document. `done` gets nothing when the page does not
    /// answer in time. The cursor shows that the program is busy while a request or a load
    /// takes longer than a moment. Requests may overlap; each gets its answer.
    void requestDocument(std::function<void(std::optional<std::string>)> done);
    /// How long a request waits for the page's answer once asked.
    static constexpr std::chrono::milliseconds answerTimeout{10'000};
    /// How long a request waits for a load in flight before asking anyway.
    static constexpr std::chrono::milliseconds loadTimeout{60'000};
    /// How long a new editor page may take to come up before the user is told.
    static constexpr std::chrono::milliseconds pageReadyLimit{30'000};

    /// The document changed (the page's report); every listener hears it.
    Listeners<const std::string&> ckDataChanged;
    std::function<void(const std::string&)> ckError;
    /// A failure that keeps the editor from working, in the user's words, with what to do
    /// about it; ckError has had the technical message first. Among them: CKEditor missing, the
    /// page not written, a document over the limit, a failed print, and a page that has not
    /// come up within pageReadyLimit.
    std::function<void(const std::string&)> ckUserError;
    /// A page's CKEditor is up, with its version; every listener hears it.
    Listeners<const std::string&> ckReady;
    std::function<void()> ckResized;
    std::function<void()> Open;

    /// Asks the user for a picture file when the image dialog's Browse button is pressed;
    /// nothing when cancelled. The platform's open-file dialog, filtered to images, unless
    /// replaced (tests put a stand-in here).
    std::function<std::optional<std::filesystem::path>()> chooseImageFile;
    /// The folder the platform's picture dialog starts in (the document's); missing or empty,
    /// where the platform would.
    std::function<std::filesystem::path()> imageFolder;

    Pellamvw* Pellamvw1 = nullptr;
    /// The print view: made by the first print request (nullptr until then), since every web
    /// view starts a web process of its own, at start-up's expense.
    wxWebView* htmlPrint = nullptr;

    /// Replaces the real print (wxWebView::Print, a modal dialog) so tests can see a print
    /// happen; an empty handler restores the real one.
    static void setPrintHandlerForTesting(std::function<void(wxWebView&)> handler);

private:
    void openHandling();
    void htmlPrint_DocumentComplete(wxWebViewEvent& event);
    void Pellamvw1_ckReady(const std::string& version);
    void Pellamvw1_ckDataChanged(const std::string& html);
    void Pellamvw1_ckError(const std::string& message);
    void Pellamvw1_ckUserError(const std::string& text);
    void Pellamvw1_ckResized();
    void Pellamvw1_ckPrint();
    void printCurrent();
    std::optional<std::string> Pellamvw1_ckChooseImage();
    std::optional<std::filesystem::path> showImageDialog();
    void onSize(wxSizeEvent& event);
    void createPrintView();
    void fixStartMode();
    void Pellamvw1_ckLoaded();
    void Pellamvw1_ckDocument(uint64_t number, const std::string* document);
    void Pellamvw1_ckPlace(const std::string& place);
    void onWatch(wxTimerEvent& event);
    void watch();

    using Clock = DocumentRequests::Clock;

    int64_t ckMode = 0;
    std::string ck_Version;
    bool opened_ = false;
    bool startModeFixed_ = false;
    int printsPending_ = 0;
    // The print view's own first load (about:blank) has not completed yet.
    bool printViewStarting_ = false;

    // Requests for the document, and the loads they wait for.
    DocumentRequests requests_;
    // Ticks while anything waits: the busy cursor and the time limits.
    wxTimer watch_;
    bool busy_ = false;
    // The user has been told of a failure since the current page was asked for.
    bool userToldOfPage_ = false;
    std::optional<std::filesystem::path> documentFile_;

    // Where keepPlace found the user, and whether the next page is to take it over.
    std::string place_;
    bool restorePlace_ = false;
};
