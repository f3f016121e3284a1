#include "MainCommands.h"

#include "DebugLog.h"
#include "FileSaving.h"
#include "Pellam.h"
#include "TextFileDecoding.h"
#include "Window_About.h"
#include "Window_Main.h"
#include "tsButton.h"

#include <optional>
#include <string>
#include <vector>
#include <wx/simplebook.h>
#include <wx/webview.h>

namespace {

const std::vector<std::string> openMenu = {"From File", "From Clipboard"};
const std::vector<std::string> saveMenu = {"To File", "To Clipboard"};
const std::vector<std::string> helpMenu = {"Help Topics", "Check For Update", "-", "About"};

constexpr int editorPage = 0;
constexpr int previewPage = 2;
constexpr int printDelayMilliseconds = 500;

// The button menu: items under the button's bottom left corner; the chosen item's text, or
// nothing (and a debug line) when the menu was dismissed.
std::optional<std::string> runButtonMenu(Window_Main& window, tsButton& button,
                                         const std::vector<std::string>& items) {
    const wxPoint topLeft = button.GetParent()->ClientToScreen(button.GetPosition());
    auto chosen =
        window.services().popupMenu(items, topLeft.x, topLeft.y + button.GetSize().GetHeight());
    if (!chosen)
        DebugLog::write("Menu Button one pressed");
    return chosen;
}

} // namespace

MainCommands::MainCommands(Window_Main& window) : window_(window) {}

void MainCommands::tsButton_Open_Action() {
    const auto chosen = runButtonMenu(window_, *window_.tsButton_Open, openMenu);
    if (!chosen)
        return;
    if (*chosen == "From File") {
        openFromFile();
    } else if (*chosen == "From Clipboard") {
        if (const auto text = window_.services().clipboardText())
            window_.Pellam1->loadData(*text, false);
    }
}

void MainCommands::openFromFile() {
    if (const auto file = window_.services().chooseFileToOpen())
        openFile(*file);
}

void MainCommands::openFile(const std::filesystem::path& file) {
    // A file that is not clean text is refused as a whole: passing on a lossy decoding
    // would put a damaged document in the editor without a word.
    TextFileDecoding::ReadResult read = TextFileDecoding::readFile(file);
    const std::string message = TextFileDecoding::messageFor(read, file);
    if (read.status != TextFileDecoding::ReadStatus::Ok) {
        window_.services().showMessage(message);
        return;
    }
    window_.ck_filename = file.filename().string();
    window_.Pellam1->loadData(read.text, false);
    if (!message.empty())
        window_.services().showMessage(message);
}

void MainCommands::tsButton_Save_Action() {
    const auto chosen = runButtonMenu(window_, *window_.tsButton_Save, saveMenu);
    if (!chosen)
        return;
    if (*chosen == "To File") {
        saveToFile();
    } else if (*chosen == "To Clipboard") {
        window_.services().setClipboardText(window_.Pellam1->rawHTML);
    }
}

void MainCommands::saveToFile() {
    const std::string document = window_.Pellam1->rawHTML;
    const auto file = window_.services().chooseFileToSave(window_.ck_filename);
    if (!file)
        return;
    // The user hears of a failure rather than closing on lost work.
    if (const auto failure = FileSaving::save(*file, document, "\n"))
        window_.services().showMessage(*failure);
}

void MainCommands::tsButton_Clear_Action() {
    // One space, because loadData ignores an empty text.
    window_.Pellam1->loadData(" ", false);
}

void MainCommands::tsButton_Editor_Action() {
    window_.tsButton_Preview->Pressed(false);
    window_.PagePanel1->ChangeSelection(editorPage);
    window_.tsButton_Print->Enable(false);
    window_.tsButton_Clear->Enable(true);
}

void MainCommands::tsButton_Preview_Action() {
    window_.tsButton_Editor->Pressed(false);
    RefreshPreview();
    window_.PagePanel1->ChangeSelection(previewPage);
    window_.tsButton_Print->Enable(true);
    window_.tsButton_Clear->Enable(false);
}

void MainCommands::tsButton_Print_Action() {
    RefreshPreview();
    // The view needs a moment to lay out the new page before it can print it.
    window_.services().callLater(printDelayMilliseconds, [this] { PrintHTMLViewer(); });
}

void MainCommands::tsButton_Help_Action() {
    const auto chosen = runButtonMenu(window_, *window_.tsButton_Help, helpMenu);
    if (chosen && *chosen == "About")
        Window_About::showModal();
    // "Help Topics" and "Check For Update" have nothing to show yet.
}

void MainCommands::RefreshPreview() {
    window_.ensurePreviewView();
    window_.HTMLViewer1->SetPage(wxString::FromUTF8(window_.Pellam1->rawHTML), wxString());
}

void MainCommands::PrintHTMLViewer() {
    window_.services().printWebView(*window_.HTMLViewer1);
}
