#pragma once
// What the document commands need of the window that shows the document: the editor's
// document in and out, the switch between editor and preview, the preview and its printing,
// where a button's menu opens and the names the document's views go by. The main window
// answers through an adapter; tests answer with a fake, without a window or CKEditor.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

enum class CommandId;

class DocumentView {
public:
    enum class View { Editor, Preview };
    struct ScreenPoint {
        int x = 0;
        int y = 0;
        bool operator==(const ScreenPoint&) const = default;
    };

    virtual ~DocumentView() = default;

    /// Replaces the editor's document; an empty text leaves it as it is.
    virtual void loadDocument(const std::string& html) = 0;
    /// The document as the editor last reported it (or last answered a request with): the
    /// host's one copy, kept by the editor.
    virtual const std::string& reportedDocument() = 0;
    /// Asks for the current document. `done` runs exactly once, at once or later, with the
    /// document, or with nothing when the editor did not hand it over.
    virtual void requestDocument(std::function<void(std::optional<std::string>)> done) = 0;
    /// Shows the view's page, with its button down and the other view's button up.
    virtual void showView(View view) = 0;
    /// Loads `html` into the preview, resolving its references as the editor does.
    virtual void showInPreview(const std::string& html) = 0;
    /// The file the document was read from or saved to (nothing for a document from the
    /// clipboard or a new one): the editor, the preview and the printout show the document's
    /// relative pictures, style sheets and fonts from beside it.
    virtual void setDocumentFile(const std::optional<std::filesystem::path>& file) = 0;
    /// Prints the preview's page with the platform's print dialog.
    virtual void printPreview() = 0;
    /// The screen point where the menu of the command's button opens: the button's bottom
    /// left corner.
    virtual ScreenPoint menuPosition(CommandId button) = 0;
    /// The document goes by `name` now: the views that are named after it follow.
    virtual void nameDocument(const std::string& name) = 0;
    /// The CKEditor version the editor last reported; empty before it is ready.
    virtual std::string editorVersion() = 0;
};
