#include "MainCommands.h"

#include "DebugLog.h"
#include "FileSaving.h"
#include "TextFileDecoding.h"

#include <vector>

namespace {
const std::vector<std::string> openMenu = {"From File", "From Clipboard"};
const std::vector<std::string> saveMenu = {"To File", "To Clipboard"};
const std::vector<std::string> helpMenu = {"Help Topics", "Check For Update", "-", "About"};
} // namespace

MainCommands::MainCommands(DocumentView& view, WindowServices& services)
    : view_(view), services_(&services) {}

// The button menu: items under the button's bottom left corner; the chosen item's text, or
// nothing (and a debug line) when the menu was dismissed.
std::optional<std::string> MainCommands::runButtonMenu(DocumentView::MenuButton button,
                                                       const std::vector<std::string>& items) {
    const DocumentView::ScreenPoint at = view_.menuPosition(button);
    auto chosen = services_->popupMenu(items, at.x, at.y);
    if (!chosen)
        DebugLog::write("Menu Button one pressed");
    return chosen;
}

void MainCommands::tsButton_Open_Action() {
    const auto chosen = runButtonMenu(DocumentView::MenuButton::Open, openMenu);
    if (!chosen)
        return;
    if (*chosen == "From File") {
        openFromFile();
    } else if (*chosen == "From Clipboard") {
        if (const auto text = services_->clipboardText())
            view_.loadDocument(*text);
    }
}

void MainCommands::tsButton_Save_Action() {
    const auto chosen = runButtonMenu(DocumentView::MenuButton::Save, saveMenu);
    if (!chosen)
        return;
    if (*chosen == "To File")
        saveToFile();
    else if (*chosen == "To Clipboard")
        saveToClipboard();
}

void MainCommands::openFromFile() {
    if (const auto file = services_->chooseFileToOpen())
        openFile(*file);
}

void MainCommands::openFile(const std::filesystem::path& file) {
    // A file that is not clean text is refused as a whole: passing on a lossy decoding
    // would put a damaged document in the editor without a word.
    TextFileDecoding::ReadResult read = TextFileDecoding::readFile(file);
    const std::string message = TextFileDecoding::messageFor(read, file);
    if (read.status != TextFileDecoding::ReadStatus::Ok) {
        services_->showMessage(message);
        return;
    }
    view_.setFileName(file.filename().string());
    view_.loadDocument(read.text);
    if (!message.empty())
        services_->showMessage(message);
}

void MainCommands::saveToFile() {
    // The document as it stands when the command is chosen; the dialog comes after it.
    view_.requestDocument([this](std::optional<std::string> document) {
        if (!document) {
            services_->showMessage(std::string(notSavedMessage));
            return;
        }
        const auto file = services_->chooseFileToSave(view_.fileName());
        if (!file)
            return;
        // The user hears of a failure rather than closing on lost work.
        if (const auto failure = FileSaving::save(*file, *document, "\n"))
            services_->showMessage(*failure);
    });
}

void MainCommands::saveToClipboard() {
    view_.requestDocument([this](std::optional<std::string> document) {
        if (!document) {
            services_->showMessage(std::string(notSavedMessage));
            return;
        }
        services_->setClipboardText(*document);
    });
}

void MainCommands::tsButton_Clear_Action() {
    // One space, because an empty text leaves the editor's document as it is.
    view_.loadDocument(" ");
}

void MainCommands::tsButton_Editor_Action() {
    view_.showView(DocumentView::View::Editor);
    view_.enableCommands(/*print=*/false, /*clear=*/true);
}

void MainCommands::tsButton_Preview_Action() {
    RefreshPreview();
    view_.showView(DocumentView::View::Preview);
    view_.enableCommands(/*print=*/true, /*clear=*/false);
}

void MainCommands::tsButton_Print_Action() {
    // The view needs a moment to lay out the new page before it can print it.
    refreshPreviewThen(
        [this] { services_->callLater(printDelayMilliseconds, [this] { PrintHTMLViewer(); }); });
}

void MainCommands::tsButton_Help_Action() {
    const auto chosen = runButtonMenu(DocumentView::MenuButton::Help, helpMenu);
    if (chosen && *chosen == "About")
        services_->showAbout(view_.editorVersion());
    // "Help Topics" and "Check For Update" have nothing to show yet.
}

void MainCommands::RefreshPreview() {
    refreshPreviewThen({});
}

void MainCommands::refreshPreviewThen(std::function<void()> then) {
    view_.requestDocument([this, then = std::move(then)](std::optional<std::string> document) {
        if (!document) {
            services_->showMessage(std::string(notRefreshedMessage));
            return;
        }
        view_.showInPreview(*document);
        if (then)
            then();
    });
}

void MainCommands::PrintHTMLViewer() {
    view_.printPreview();
}
