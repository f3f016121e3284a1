#include "MainDocumentView.h"

#include "Window_Main.h"
#include "WxWindowServices.h"

#include <Pellam.h>
#include <WebViewGuard.h>
#include <tsButton.h>
#include <wx/simplebook.h>
#include <wx/webview.h>

void MainDocumentView::loadDocument(const std::string& html) {
    window_.Pellam1->loadData(html, false);
}

void MainDocumentView::requestDocument(std::function<void(std::optional<std::string>)> done) {
    // Asked of the page, so edits it has not reported yet are in it, and after any load in
    // flight, so a command never acts on the document the load is replacing.
    window_.Pellam1->requestDocument(std::move(done));
}

void MainDocumentView::showView(View view) {
    const bool editor = view == View::Editor;
    (editor ? window_.tsButton_Preview : window_.tsButton_Editor)->Pressed(false);
    window_.PagePanel1->ChangeSelection(editor ? editorPage : previewPage);
}

void MainDocumentView::showInPreview(const std::string& html) {
    window_.ensurePreviewView();
    showDocument(*window_.HTMLViewer1, html, window_.Pellam1->documentFile());
}

void MainDocumentView::setDocumentFile(const std::optional<std::filesystem::path>& file) {
    window_.Pellam1->setDocumentFile(file);
}

void MainDocumentView::printPreview() {
    window_.ensurePreviewView();
    window_.services().printWebView(*window_.HTMLViewer1);
}

void MainDocumentView::enableCommands(bool print, bool clear) {
    window_.tsButton_Print->Enable(print);
    window_.tsButton_Clear->Enable(clear);
}

DocumentView::ScreenPoint MainDocumentView::menuPosition(MenuButton button) {
    tsButton* b = button == MenuButton::Open   ? window_.tsButton_Open
                  : button == MenuButton::Save ? window_.tsButton_Save
                                               : window_.tsButton_Help;
    const wxPoint bottomLeft = b->ClientToScreen(wxPoint(0, b->GetSize().GetHeight()));
    return {bottomLeft.x, bottomLeft.y};
}

std::string MainDocumentView::fileName() {
    return window_.ck_filename;
}

void MainDocumentView::setFileName(const std::string& name) {
    window_.ck_filename = name;
    window_.nameDocumentViews();
}

std::string MainDocumentView::editorVersion() {
    return window_.Pellam1->ckVersion();
}
