#include "MainDocumentView.h"

#include "Window_Main.h"
#include "WxWindowServices.h"

#include <Pellam.h>
#include <WebViewGuard.h>
#include <tsButton.h>
#include <utility>
#include <wx/simplebook.h>
#include <wx/webview.h>

void MainDocumentView::loadDocument(const std::string& html) {
    window_.Pellam1->loadData(html, false);
}

const std::string& MainDocumentView::reportedDocument() {
    return window_.Pellam1->rawHTML();
}

void MainDocumentView::requestDocument(std::function<void(std::optional<std::string>)> done) {
    // Asked of the page, so edits it has not reported yet are in it, and after any load in
    // flight, so a command never acts on the document the load is replacing.
    window_.Pellam1->requestDocument(std::move(done));
}

void MainDocumentView::showView(View view) {
    const bool editor = view == View::Editor;
    (editor ? window_.tsButton_Preview : window_.tsButton_Editor)->Pressed(false);
    // Reached from a key, the shown view's button is still up. Latching it raises no Action:
    // the command that brought the view up is already running.
    tsButton* shown = editor ? window_.tsButton_Editor : window_.tsButton_Preview;
    if (!shown->Pressed()) {
        auto action = std::exchange(shown->Action, nullptr);
        shown->Pressed(true);
        shown->Action = std::move(action);
    }
    window_.PagePanel1->ChangeSelection(editor ? editorPage : previewPage);
    // What can be done depends on the view shown: the buttons ask their commands again.
    window_.refreshCommands();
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

DocumentView::ScreenPoint MainDocumentView::menuPosition(CommandId button) {
    tsButton* b = window_.button(button);
    if (!b)
        return {};
    const wxPoint bottomLeft = b->ClientToScreen(wxPoint(0, b->GetSize().GetHeight()));
    return {bottomLeft.x, bottomLeft.y};
}

void MainDocumentView::nameDocument(const std::string& name) {
    window_.nameDocumentViews(name);
}

std::string MainDocumentView::editorVersion() {
    return window_.Pellam1->ckVersion();
}
