#pragma once
// The main window as the document commands see it: Pellam1 for the document, the page panel
// and the two view buttons for the switch, HTMLViewer1 for the preview, the toolbar buttons
// for the menus' places, the views' accessible names. Owned by the window, which outlives it.

#include "DocumentView.h"

class Window_Main;

class MainDocumentView : public DocumentView {
public:
    explicit MainDocumentView(Window_Main& window) : window_(window) {}

    void loadDocument(const std::string& html) override;
    /// Asks the editor page for its document as it stands, after any load in flight.
    const std::string& reportedDocument() override;
    void requestDocument(std::function<void(std::optional<std::string>)> done) override;
    void showView(View view) override;
    void showInPreview(const std::string& html) override;
    void setDocumentFile(const std::optional<std::filesystem::path>& file) override;
    void printPreview() override;
    ScreenPoint menuPosition(CommandId button) override;
    void nameDocument(const std::string& name) override;
    std::string editorVersion() override;

    static constexpr int editorPage = 0;
    static constexpr int previewPage = 2;

private:
    Window_Main& window_;
};
