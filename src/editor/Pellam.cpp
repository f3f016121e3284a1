#include "Pellam.h"

#include "Pellamvw.h"
#include "WebViewGuard.h"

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
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER) {
    // The editor covers the whole container and follows its size by hand (onSize), as its
    // edges are locked. The one-pixel print view comes with the first print request.
    Pellamvw1 = new Pellamvw(this, wxID_ANY, wxPoint(0, 0), size);
    Pellamvw1->ckReady = [this](const std::string& v) { Pellamvw1_ckReady(v); };
    Pellamvw1->ckDataChanged = [this](const std::string& h) { Pellamvw1_ckDataChanged(h); };
    Pellamvw1->ckError = [this](const std::string& m) { Pellamvw1_ckError(m); };
    Pellamvw1->ckResized = [this] { Pellamvw1_ckResized(); };
    Pellamvw1->ckPrint = [this] { Pellamvw1_ckPrint(); };

    Bind(wxEVT_SIZE, &Pellam::onSize, this);
    // The container "opens" on the first turn of the event loop after it was made: by then
    // its owner has set ckStartupMode and its handlers.
    CallAfter([this] { openHandling(); });
}

Pellam::~Pellam() = default;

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
    const std::string& document = html.empty() ? rawHTML : html;
    Pellamvw1->ckIsReadOnly = ckIsReadOnly;
    Pellamvw1->ckAllowSource = ckAllowSource;
    Pellamvw1->ckToolbar = ckToolbar;
    Pellamvw1->ckSkin = ckSkin;
    Pellamvw1->ckMode = ckMode;
    Pellamvw1->ckLanguage = ckLanguage;
    Pellamvw1->loadEditor(document);
}

void Pellam::loadData(const std::string& html, bool scrollWhenReady) {
    Pellamvw1->loadHTML(html, scrollWhenReady);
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
    if (ckReady)
        ckReady(version);
}

void Pellam::Pellamvw1_ckDataChanged(const std::string& html) {
    rawHTML = html;
    if (ckDataChanged)
        ckDataChanged(html);
}

void Pellam::Pellamvw1_ckError(const std::string& message) {
    if (ckError)
        ckError(message);
}

void Pellam::Pellamvw1_ckResized() {
    if (ckResized)
        ckResized();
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
    // The print view loads nothing but print pages; each of them, once complete, prints once.
    ++printsPending_;
    if (!htmlPrint)
        createPrintView();
    // A page given to a view still on its first load could be overtaken by that load; the
    // print page follows once it is done.
    if (!printViewStarting_)
        showDocument(*htmlPrint, rawHTML);
}

void Pellam::htmlPrint_DocumentComplete(wxWebViewEvent& event) {
    event.Skip();
    // The print view's own start-up load of about:blank is no print page: the print pages
    // asked for meanwhile go in now, with the document as it stands now.
    if (printViewStarting_) {
        printViewStarting_ = false;
        for (int i = 0; i < printsPending_; ++i)
            showDocument(*htmlPrint, rawHTML);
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
