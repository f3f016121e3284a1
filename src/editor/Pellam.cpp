#include "Pellam.h"

#include "DocumentAddress.h"
#include "Pellamvw.h"
#include "WebViewGuard.h"

#include <glib.h>
#include <utility>
#include <wx/filedlg.h>
#include <wx/utils.h>
#include <wx/webview.h>

namespace {
std::function<void(wxWebView&)>& printHandler() {
    static std::function<void(wxWebView&)> handler;
    return handler;
}
} // namespace

void Pellam::setPrintHandlerForTesting(std::function<void(wxWebView&)> handler) {
    printHandler() = std::move(handler);
}

Pellam::Pellam(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER),
      requests_({.ask = [this] { return Pellamvw1->requestDocument(); },
                 .forget = [this](uint64_t number) { Pellamvw1->forgetRequest(number); }},
                {.answer = answerTimeout, .load = loadTimeout, .ready = pageReadyLimit}) {
    // The editor covers the whole container and follows its size by hand (onSize), as its
    // edges are locked. The one-pixel print view comes with the first print request.
    Pellamvw1 = new Pellamvw(this, wxID_ANY, wxPoint(0, 0), size);
    Pellamvw1->ckReady = [this](const std::string& v) { Pellamvw1_ckReady(v); };
    Pellamvw1->ckDataChanged = [this](const std::string& h) { Pellamvw1_ckDataChanged(h); };
    Pellamvw1->ckError = [this](const std::string& m) { Pellamvw1_ckError(m); };
    Pellamvw1->ckUserError = [this](const std::string& t) { Pellamvw1_ckUserError(t); };
    Pellamvw1->ckResized = [this] { Pellamvw1_ckResized(); };
    Pellamvw1->ckPrint = [this] { Pellamvw1_ckPrint(); };
    Pellamvw1->ckLoaded = [this] { Pellamvw1_ckLoaded(); };
    Pellamvw1->ckDocument = [this](uint64_t n, const std::string* d) {
        Pellamvw1_ckDocument(n, d);
    };
    Pellamvw1->ckPlace = [this](const std::string& place) { Pellamvw1_ckPlace(place); };
    watch_.Bind(wxEVT_TIMER, &Pellam::onWatch, this);
    Pellamvw1->ckChooseImage = [this] { return Pellamvw1_ckChooseImage(); };
    chooseImageFile = [this] { return showImageDialog(); };

    Bind(wxEVT_SIZE, &Pellam::onSize, this);
    // The container "opens" on the first turn of the event loop after it was made: by then
    // its owner has set ckStartupMode and its handlers.
    CallAfter([this] { openHandling(); });
}

Pellam::~Pellam() {
    watch_.Stop();
    if (busy_)
        wxEndBusyCursor();
}

std::string Pellam::ckVersion() const {
    return ck_Version;
}
void Pellam::ckVersion(const std::string&) {}

void Pellam::openHandling() {
    if (opened_)
        return;
    opened_ = true;
    fixStartMode();
    if (Open)
        Open();
}

void Pellam::fixStartMode() {
    if (startModeFixed_)
        return;
    startModeFixed_ = true;
    ckMode = ckStartupMode;
}

void Pellam::onSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    Pellamvw1->SetSize(0, 0, client.GetWidth(), client.GetHeight());
    if (htmlPrint) {
        const wxPoint at = htmlPrint->GetPosition();
        htmlPrint->SetSize(at.x, at.y, client.GetWidth(), 1);
    }
    event.Skip();
}

void Pellam::reloadEditor(const std::string& html) {
    // An owner that builds its first page before the container's opening still gets the
    // start mode it asked for.
    fixStartMode();
    const std::string& document = html.empty() ? rawHTML() : html;
    Pellamvw1->ckIsReadOnly = ckIsReadOnly;
    Pellamvw1->ckAllowSource = ckAllowSource;
    Pellamvw1->ckToolbar = ckToolbar;
    Pellamvw1->ckSkin = ckSkin;
    Pellamvw1->ckMode = ckMode;
    Pellamvw1->ckLanguage = ckLanguage;
    requests_.pageStarted(Clock::now());
    userToldOfPage_ = false;
    Pellamvw1->loadEditor(document);
    watch();
}

void Pellam::keepPlace() {
    place_.clear();
    Pellamvw1->askPlace();
}

void Pellam::restorePlaceWhenReady() {
    restorePlace_ = true;
}

void Pellam::Pellamvw1_ckPlace(const std::string& place) {
    place_ = place;
}

void Pellam::loadData(const std::string& html, bool scrollWhenReady) {
    if (html.empty())
        return;
    requests_.documentStarted(Clock::now());
    Pellamvw1->loadHTML(html, scrollWhenReady);
    watch();
}

void Pellam::requestDocument(std::function<void(std::optional<std::string>)> done) {
    requests_.request(std::move(done), Clock::now());
    watch();
}

void Pellam::Pellamvw1_ckLoaded() {
    requests_.documentLoaded(Clock::now());
    watch();
}

void Pellam::Pellamvw1_ckDocument(uint64_t number, const std::string* document) {
    std::vector<DocumentRequests::Done> done = requests_.answered(number);
    watch();
    // Each caller gets its own copy; a caller may well move it into a file or a view.
    for (auto& call : done)
        call(document ? std::optional<std::string>(*document) : std::nullopt);
}

void Pellam::watch() {
    const bool busy = requests_.busy(Clock::now());
    if (busy != busy_) {
        busy_ = busy;
        if (busy_)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    }
    const bool waiting = requests_.waiting();
    if (waiting && !watch_.IsRunning())
        watch_.Start(50);
    else if (!waiting)
        watch_.Stop();
}

void Pellam::onWatch(wxTimerEvent&) {
    const Clock::time_point now = Clock::now();
    const bool overdue = requests_.pageOverdue(now);
    std::vector<DocumentRequests::Done> unanswered = requests_.tick(now);
    watch();
    if (overdue) {
        const std::string seconds = std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(pageReadyLimit).count());
        Pellamvw1_ckError("The editor page did not report ready within " + seconds + " s");
        // A page without CKEditor never comes up; its user has been told why already.
        if (!userToldOfPage_)
            Pellamvw1_ckUserError(
                "The editor has not come up within " + seconds +
                " seconds.\n\nIt may still come up on a busy computer. If it stays "
                "blank, close HTML Editor and start it again; if that does not "
                "help, install HTML Editor again.");
    }
    for (auto& call : unanswered)
        call(std::nullopt);
}

void Pellam::insertHTML(const std::string& html) {
    Pellamvw1->insertHTML(html);
}
void Pellam::insertText(const std::string& text) {
    Pellamvw1->insertText(text);
}
void Pellam::scrollTop() {
    Pellamvw1->scrollTop();
}
void Pellam::scrollBottom() {
    Pellamvw1->scrollBottom();
}
void Pellam::source() {
    Pellamvw1->source();
}

void Pellam::Pellamvw1_ckReady(const std::string& version) {
    ck_Version = version;
    requests_.pageReady(Clock::now());
    watch();
    if (restorePlace_) {
        restorePlace_ = false;
        // The keyboard goes back to the editor only when it is the page on show.
        if (IsShownOnScreen())
            Pellamvw1->webView()->SetFocus();
        Pellamvw1->restorePlace(place_.empty() ? "{}" : place_);
    }
    if (ckReady)
        ckReady(version);
}

const std::string& Pellam::rawHTML() const {
    return Pellamvw1->reportedDocument();
}

void Pellam::Pellamvw1_ckDataChanged(const std::string& html) {
    if (ckDataChanged)
        ckDataChanged(html);
}

void Pellam::Pellamvw1_ckError(const std::string& message) {
    if (ckError)
        ckError(message);
}

void Pellam::Pellamvw1_ckUserError(const std::string& text) {
    userToldOfPage_ = true;
    if (ckUserError)
        ckUserError(text);
}

void Pellam::Pellamvw1_ckResized() {
    if (ckResized)
        ckResized();
}

std::optional<std::filesystem::path> Pellam::showImageDialog() {
    // GTK matches the patterns case-sensitively, and cameras write upper-case extensions.
    const wxString images = "*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG;*.gif;*.GIF;*.webp;*.WEBP;"
                            "*.svg;*.SVG;*.bmp;*.BMP;*.ico;*.ICO;*.avif;*.AVIF";
    const std::filesystem::path folder = imageFolder ? imageFolder() : std::filesystem::path();
    std::error_code error;
    const wxString startFolder = !folder.empty() && std::filesystem::is_directory(folder, error)
                                     ? wxString(folder.c_str(), *wxConvFileName)
                                     : wxString();
    wxFileDialog dialog(wxGetTopLevelParent(this), "Insert Image", startFolder, wxEmptyString,
                        "Images|" + images + "|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // The file system's own bytes, which need not be UTF-8.
    return std::filesystem::path(std::string(dialog.GetPath().fn_str()));
}

void Pellam::setDocumentFile(const std::optional<std::filesystem::path>& file) {
    documentFile_ = file;
    Pellamvw1->setBase(file ? DocumentAddress::baseOf(*file) : std::string());
}

std::optional<std::string> Pellam::Pellamvw1_ckChooseImage() {
    if (!chooseImageFile)
        return std::nullopt;
    const auto file = chooseImageFile();
    if (!file || !file->is_absolute())
        return std::nullopt;
    // As the saved page will name it: beside the document's own file, relative to it, so the
    // page shows the picture wherever the folder goes.
    if (documentFile_)
        return DocumentAddress::relativeReference(*documentFile_, *file);
    // GLib writes the address as the desktop does: spaces, "#" and non-ASCII bytes escaped.
    gchar* uri = g_filename_to_uri(file->c_str(), nullptr, nullptr);
    if (!uri)
        return std::nullopt;
    std::string address(uri);
    g_free(uri);
    return address;
}

void Pellam::createPrintView() {
    // Along the top edge, one pixel high, under the editor view that covers the container.
    // It is shown from the start: a print request needs a page with CKEditor in it, which
    // comes after the container opened on the first turn of the event loop.
    useEphemeralWebData();
    repaintWhenUncovered();
    htmlPrint = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0),
                               wxSize(GetClientSize().GetWidth(), 1));
    htmlPrint->Lower();
    // Nobody clicks in a one-pixel view: it loads print pages and goes nowhere else.
    keepOnDocument(*htmlPrint, {});
    htmlPrint->Bind(wxEVT_WEBVIEW_LOADED, &Pellam::htmlPrint_DocumentComplete, this);
    printViewStarting_ = true;
}

void Pellam::Pellamvw1_ckPrint() {
    // What is printed is what the editor shows now, edits not yet reported included.
    requestDocument([this](std::optional<std::string> document) {
        if (!document) {
            Pellamvw1_ckError("The editor did not hand over its document in time; nothing was "
                              "printed");
            Pellamvw1_ckUserError("Nothing was printed: the editor did not hand over its "
                                  "document in time.\n\nTry Print again. If the editor does not "
                                  "answer at all, close HTML Editor and start it again.");
            return;
        }
        printCurrent();
    });
}

void Pellam::printCurrent() {
    // The print view loads nothing but print pages; each of them, once complete, prints once.
    ++printsPending_;
    if (!htmlPrint)
        createPrintView();
    // A page given to a view still on its first load could be overtaken by that load; the
    // print page follows once it is done.
    if (!printViewStarting_)
        showDocument(*htmlPrint, rawHTML(), documentFile_);
}

void Pellam::htmlPrint_DocumentComplete(wxWebViewEvent& event) {
    event.Skip();
    // The print view's own start-up load of about:blank is no print page: the print pages
    // asked for meanwhile go in now, with the document as it stands now.
    if (printViewStarting_) {
        printViewStarting_ = false;
        for (int i = 0; i < printsPending_; ++i)
            showDocument(*htmlPrint, rawHTML(), documentFile_);
        return;
    }
    if (printsPending_ == 0)
        return;
    --printsPending_;
    if (auto& handler = printHandler())
        handler(*htmlPrint);
    else
        htmlPrint->Print();
}
