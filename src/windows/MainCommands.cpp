#include "MainCommands.h"

#include "DebugLog.h"
#include "FileSaving.h"
#include "HelpTopics.h"
#include "RecoveryDrafts.h"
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
        openFromClipboard();
    }
}

void MainCommands::openFromClipboard() {
    if (auto text = services_->clipboardText())
        whenChangesAreSafe(Intent::Open, [this, text = std::move(*text)] { loadClean(text); });
}

void MainCommands::rememberFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    documentFile_ = error ? file : absolute.lexically_normal();
    services_->addToRecentFiles(documentFile_);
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
    if (const auto file = services_->chooseFileToOpenIn(documentFolder()))
        openFile(*file);
}

void MainCommands::openFile(const std::filesystem::path& file) {
    // A file that is not clean text is refused as a whole: passing on a lossy decoding
    // would put a damaged document in the editor without a word.
    TextFileDecoding::ReadResult read = TextFileDecoding::readFile(file);
    std::string message = TextFileDecoding::messageFor(read, file);
    if (read.status != TextFileDecoding::ReadStatus::Ok) {
        services_->showMessage(message);
        return;
    }
    // Asked only now, when there is something to replace the document with.
    whenChangesAreSafe(Intent::Open,
                       [this, file, text = std::move(read.text), message = std::move(message)] {
                           view_.setFileName(file.filename().string());
                           rememberFile(file);
                           loadClean(text);
                           if (!message.empty())
                               services_->showMessage(message);
                       });
}

void MainCommands::saveToFile() {
    // The document as it stands when the command is chosen; the dialog comes after it.
    view_.requestDocument([this](std::optional<std::string> document) {
        if (!document) {
            services_->showMessage(std::string(notSavedMessage));
            return;
        }
        saveToFile(*document, [](bool) {});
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

void MainCommands::saveToFile(const std::string& document, const std::function<void(bool)>& done) {
    const auto file = services_->chooseFileToSave(view_.fileName());
    if (!file)
        return done(false);
    // The user hears of a failure rather than closing on lost work.
    if (const auto failure = FileSaving::save(*file, document, "\n")) {
        services_->showMessage(*failure);
        return done(false);
    }
    state_.markClean(document);
    rememberFile(*file);
    if (!state_.modified())
        dropDraft();
    done(true);
}

void MainCommands::tsButton_Clear_Action() {
    // One space, because an empty text leaves the editor's document as it is.
    whenChangesAreSafe(Intent::Clear, [this] { loadClean(" "); });
}

void MainCommands::loadClean(const std::string& html) {
    state_.loading();
    view_.loadDocument(html);
}

std::string MainCommands::saveQuestion(Intent intent) {
    const char* when = intent == Intent::Close  ? "closing"
                       : intent == Intent::Open ? "opening another document"
                                                : "clearing";
    return "Save changes to \u201C" + view_.fileName() + "\u201D before " + when + "?";
}

std::string_view MainCommands::discardLabel(Intent intent) {
    return intent == Intent::Close  ? "Close Without Saving"
           : intent == Intent::Open ? "Open Without Saving"
                                    : "Clear Without Saving";
}

void MainCommands::whenChangesAreSafe(Intent intent, std::function<void()> proceed) {
    // The last report says whether there is anything to lose; the editor's current document
    // then says whether it is really different (typing may have been undone since).
    if (!state_.modified())
        return proceed();
    // One question at a time: a second close (or command) while the editor has not yet
    // handed its document over is the same wish, already on its way.
    if (awaitingDocument_)
        return;
    awaitingDocument_ = true;
    view_.requestDocument(
        [this, intent, proceed = std::move(proceed)](std::optional<std::string> answered) {
            awaitingDocument_ = false;
            const std::string document = answered ? *answered : state_.latest();
            if (!state_.differs(document))
                return proceed();
            switch (services_->askToSave(saveQuestion(intent), std::string(discardLabel(intent)))) {
            case WindowServices::SaveAnswer::Save:
                saveToFile(document, [proceed](bool saved) {
                    if (saved)
                        proceed();
                });
                break;
            case WindowServices::SaveAnswer::Discard:
                state_.markClean(document);
                dropDraft();
                proceed();
                break;
            case WindowServices::SaveAnswer::Cancel:
                break;
            }
        });
}

void MainCommands::documentReported(const std::string& document) {
    state_.reported(document);
    if (!drafts_)
        return;
    if (!state_.modified()) {
        dropDraft();
        return;
    }
    // One write once the typing pauses, not one per keystroke.
    const uint64_t turn = ++draftTurn_;
    services_->callLater(draftDelayMilliseconds, [this, turn] {
        if (turn == draftTurn_ && drafts_ && state_.modified())
            drafts_->writeInBackground(view_.fileName(), state_.latest());
    });
}

void MainCommands::dropDraft() {
    ++draftTurn_;
    if (drafts_)
        drafts_->remove();
}

void MainCommands::sessionEnding() {
    if (!drafts_)
        return;
    ++draftTurn_;
    if (state_.modified())
        drafts_->write(view_.fileName(), state_.latest());
    else
        drafts_->remove();
}

void MainCommands::editorReady() {
    if (!drafts_ || draftsOffered_)
        return;
    draftsOffered_ = true;
    for (const RecoveryDrafts::Draft& draft : drafts_->orphans()) {
        DebugLog::write("Recovery draft offered: " + draft.name);
        const bool restore = services_->askToRestore("Restore the unsaved changes to \u201C" +
                                                     draft.name + "\u201D from the last session?");
        if (restore) {
            // The restored text is unsaved work: it counts as changed until it is saved, and
            // this program's own draft takes it over.
            view_.setFileName(draft.name);
            state_.restoring(draft.document);
            view_.loadDocument(draft.document);
            drafts_->write(draft.name, draft.document);
        }
        drafts_->discard(draft);
        if (restore)
            break;
    }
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
    if (!chosen)
        return;
    if (*chosen == "About") {
        services_->showAbout(view_.editorVersion());
    } else if (*chosen == "Help Topics") {
        if (const auto guide = HelpTopics::guideFile())
            services_->openShippedFile(*guide);
        else
            services_->showMessage(std::string(HelpTopics::guideMissingMessage));
    } else if (*chosen == "Check For Update") {
        services_->showMessage(HelpTopics::updateMessage());
    }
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
