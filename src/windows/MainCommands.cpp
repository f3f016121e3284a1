#include "MainCommands.h"

#include "CommandTable.h"
#include "DebugLog.h"
#include "DocumentLimit.h"
#include "FileSaving.h"
#include "HelpTopics.h"
#include "RecoveryDrafts.h"
#include "TextFileDecoding.h"

#include <utility>
#include <vector>

MainCommands::MainCommands(DocumentView& view, WindowServices& services)
    : view_(view), services_(&services) {}

// The button menu opens with its items under the button's bottom left corner; a dismissed
// menu leaves a debug line and nothing else.
void MainCommands::runButtonMenu(CommandId button) {
    const Command& command = CommandTable::get(button);
    const DocumentView::ScreenPoint at = view_.menuPosition(button);
    const auto chosen = services_->popupMenu(CommandTable::menuTexts(command), at.x, at.y);
    if (!chosen) {
        DebugLog::write("Menu Button one pressed");
        return;
    }
    if (const Command* item = CommandTable::menuItem(command, *chosen))
        CommandTable::run(*item, *this);
}

namespace {

// A file as the document keeps it: the same file wherever the program's working folder is.
std::filesystem::path absolutePath(const std::filesystem::path& file) {
    std::error_code failed;
    std::filesystem::path path = std::filesystem::absolute(file, failed);
    return failed ? file : path.lexically_normal();
}

} // namespace

void MainCommands::tsButton_Open_Action() {
    runButtonMenu(CommandId::Open);
}

void MainCommands::setDocumentFile(const std::optional<std::filesystem::path>& file) {
    shownFile_ = file;
    view_.setDocumentFile(file);
}

std::string MainCommands::draftName() const {
    // The whole file where the document has one, so a restored draft resolves its pictures
    // where it did; its name alone otherwise.
    return shownFile_ ? shownFile_->string() : ck_filename;
}

void MainCommands::rememberFile(const std::filesystem::path& file) {
    documentFile_ = absolutePath(file);
    services_->addToRecentFiles(documentFile_);
}

void MainCommands::tsButton_Save_Action() {
    runButtonMenu(CommandId::Save);
}

void MainCommands::setFileName(const std::string& name) {
    ck_filename = name;
    view_.nameDocument(name);
}

void MainCommands::openFromFile() {
    if (const auto file = services_->chooseFileToOpenIn(documentFolder()))
        openFile(*file);
}

void MainCommands::openFromClipboard() {
    // One read at a time: a second click while the owner has not answered is the same wish.
    if (readingClipboard_)
        return;
    readingClipboard_ = true;
    services_->readClipboardText([this](WindowServices::ClipboardRead read) {
        readingClipboard_ = false;
        switch (read.status) {
        case WindowServices::ClipboardStatus::Text:
            // The editor could take a larger text in but never hand it back to be saved.
            if (read.text.size() > DocumentLimit::maxBytes) {
                services_->showMessage("The clipboard holds more than " + DocumentLimit::text() +
                                       ", the largest document the editor takes, so nothing "
                                       "was opened.");
                break;
            }
            whenChangesAreSafe(Intent::Open, [this, text = std::move(read.text)] {
                setDocumentFile(std::nullopt);
                loadClean(text);
            });
            break;
        case WindowServices::ClipboardStatus::NoAnswer:
            services_->showMessage(std::string(clipboardNoAnswerMessage));
            break;
        case WindowServices::ClipboardStatus::NoText:
            break;
        }
    });
}

void MainCommands::openFile(const std::filesystem::path& file) {
    // Stamped before the read, so a change while it is read counts as a change on disk.
    const auto stamp = FileSaving::stampOf(file);
    // A file that is not clean text is refused as a whole: passing on a lossy decoding
    // would put a damaged document in the editor without a word.
    TextFileDecoding::ReadResult read = TextFileDecoding::readFile(file);
    std::string message = TextFileDecoding::messageFor(read, file);
    if (read.status != TextFileDecoding::ReadStatus::Ok) {
        services_->showMessage(message);
        return;
    }
    // Asked only now, when there is something to replace the document with.
    whenChangesAreSafe(Intent::Open, [this, opened = absolutePath(file), stamp,
                                      name = TextFileDecoding::displayName(file),
                                      text = std::move(read.text), message = std::move(message)] {
        setFileName(name);
        file_ = opened;
        stamp_ = stamp;
        setDocumentFile(opened);
        rememberFile(opened);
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

bool MainCommands::isOwnFile(const std::filesystem::path& file) const {
    std::error_code error;
    return file_ &&
           std::filesystem::absolute(file, error).lexically_normal() == file_->lexically_normal();
}

void MainCommands::saveToFile(const std::string& document, const std::function<void(bool)>& done) {
    const auto file =
        services_->chooseFileToSave(file_ ? *file_ : std::filesystem::path(ck_filename));
    if (!file)
        return done(false);
    // Another program (or another copy of this one) wrote the file since it was opened or
    // saved here: its work would go without a word.
    const bool own = isOwnFile(*file);
    if (own) {
        const auto now = FileSaving::stampOf(*file);
        if (now && now != stamp_ &&
            !services_->askToOverwrite("The file \u201C" + TextFileDecoding::displayName(*file) +
                                       "\u201D has changed on disk since it was opened. "
                                       "Overwrite it?"))
            return done(false);
    }
    // The user hears of a failure rather than closing on lost work.
    if (const auto failure = FileSaving::save(*file, document, "\n")) {
        services_->showMessage(*failure);
        return done(false);
    }
    if (own)
        stamp_ = FileSaving::stampOf(*file);
    state_.markClean(document, latestDocument());
    rememberFile(*file);
    if (!state_.modified())
        dropDraft();
    // A copy saved elsewhere shows what that copy will show in a browser.
    setDocumentFile(absolutePath(*file));
    done(true);
}

void MainCommands::tsButton_Clear_Action() {
    whenChangesAreSafe(Intent::Clear, [this] {
        setDocumentFile(std::nullopt);
        loadClean("");
    });
}

void MainCommands::loadClean(const std::string& html) {
    DebugLog::write("Document handed to the editor");
    documentSeen_ = true;
    state_.loading();
    // The view leaves its document as it is for an empty text; one space empties it.
    view_.loadDocument(html.empty() ? " " : html);
}

std::string MainCommands::saveQuestion(Intent intent) {
    const char* when = intent == Intent::Close  ? "closing"
                       : intent == Intent::Open ? "opening another document"
                                                : "clearing";
    return "Save changes to \u201C" + ck_filename + "\u201D before " + when + "?";
}

std::string_view MainCommands::discardLabel(Intent intent) {
    return intent == Intent::Close  ? "Close Without Saving"
           : intent == Intent::Open ? "Open Without Saving"
                                    : "Clear Without Saving";
}

void MainCommands::whenChangesAreSafe(Intent intent, std::function<void()> proceed) {
    if (ending_)
        return;
    // One decision at a time: a second close (or command) while the first is still being
    // decided is the same wish, already on its way; letting it through would skip the
    // question the first one is about to ask.
    if (deciding_)
        return;
    deciding_ = true;
    // The last report may be seconds old (the page waits for a pause in the typing, longer
    // for a large document), so the page itself says whether there is anything to lose.
    view_.requestDocument(
        [this, intent, proceed = std::move(proceed)](std::optional<std::string> answered) mutable {
            take(answered);
            decide(intent, answered, std::move(proceed));
        });
}

void MainCommands::take(const std::optional<std::string>& answered) {
    if (answered)
        state_.reported(*answered);
}

void MainCommands::decide(Intent intent, const std::optional<std::string>& document,
                          std::function<void()> proceed) {
    if (ending_) {
        deciding_ = false;
        return;
    }
    // Without an answer nothing says the document is safe to drop.
    if (document && !state_.differs(*document)) {
        deciding_ = false;
        return proceed();
    }
    const WindowServices::SaveAnswer answer =
        services_->askToSave(saveQuestion(intent), std::string(discardLabel(intent)));
    if (ending_) { // a signal ended the question: nothing more happens
        deciding_ = false;
        return;
    }
    const auto afterSave = [this, proceed](bool saved) {
        deciding_ = false;
        if (saved)
            proceed();
    };
    switch (answer) {
    case WindowServices::SaveAnswer::Save:
        if (document) {
            saveToFile(*document, afterSave);
            break;
        }
        // Asked once more, as Save, To File would; nothing is saved without the document.
        view_.requestDocument([this, afterSave](std::optional<std::string> again) {
            take(again);
            if (!again) {
                deciding_ = false;
                services_->showMessage(std::string(notSavedMessage));
                return;
            }
            saveToFile(*again, afterSave);
        });
        break;
    case WindowServices::SaveAnswer::Discard:
        deciding_ = false;
        state_.markClean(document ? *document : latestDocument(), latestDocument());
        dropDraft();
        proceed();
        break;
    case WindowServices::SaveAnswer::Cancel:
        deciding_ = false;
        break;
    }
}

void MainCommands::documentReported(const std::string& document) {
    documentSeen_ = true;
    state_.reported(document);
    if (!drafts_)
        return;
    if (!state_.modified()) {
        dropDraft();
        return;
    }
    // One write once the typing pauses, not one per keystroke; of the document the page holds
    // then, which may be newer than this report.
    const uint64_t turn = ++draftTurn_;
    services_->callLater(draftDelayMilliseconds, [this, turn] {
        if (turn != draftTurn_ || !drafts_ || ending_)
            return;
        view_.requestDocument([this](std::optional<std::string> answered) {
            take(answered);
            if (!drafts_ || ending_ || !state_.modified())
                return;
            drafts_->writeInBackground(draftName(), latestDocument(),
                                       [this, alive = std::weak_ptr<bool>(alive_)](bool written) {
                                           if (!written && alive.lock())
                                               draftNotWritten();
                                       });
        });
    });
}

std::string MainCommands::draftFailureMessage(const std::filesystem::path& folder) {
    return "Unsaved changes cannot be kept as a recovery draft: the folder \u201C" +
           folder.string() +
           "\u201D cannot be written to. Save the document to keep what you typed.";
}

void MainCommands::draftNotWritten() {
    // Once per run: the folder will not mend itself between two pauses in the typing.
    if (draftFailureReported_ || ending_ || !drafts_)
        return;
    draftFailureReported_ = true;
    services_->showMessage(draftFailureMessage(drafts_->folder()));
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
        drafts_->write(draftName(), latestDocument());
    else
        drafts_->remove();
}

void MainCommands::sessionEndingNow(int limitMilliseconds, std::function<void()> done) {
    ending_ = true;
    // Whichever comes first, the page's answer or the time limit, decides; the other finds
    // the ending done.
    auto finished = std::make_shared<bool>(false);
    auto finish = [this, finished, done = std::move(done)](std::optional<std::string> answered) {
        if (*finished)
            return;
        *finished = true;
        DebugLog::write(answered ? "Ending with the page's document"
                                 : "Ending with the last report: the page did not answer in time");
        take(answered);
        sessionEnding();
        if (done)
            done();
    };
    services_->callLater(limitMilliseconds, [finish] { finish(std::nullopt); });
    view_.requestDocument(finish);
}

void MainCommands::whenDraftsAnswered(std::function<void()> fn) {
    afterDrafts_.push_back(std::move(fn));
    runAfterDrafts();
}

void MainCommands::runAfterDrafts() {
    if (!draftsAnswered_ || baselinePending_)
        return;
    for (auto& fn : std::exchange(afterDrafts_, {}))
        if (!ending_)
            fn();
}

void MainCommands::editorReady() {
    if (draftsOffered_)
        return;
    draftsOffered_ = true;
    // The editor's own first document is never reported; what it holds now is what there is
    // to lose nothing of. Asked before the user can have typed: the editor takes the keyboard
    // only after it is ready. A document opened meanwhile would take the stale answer for its
    // own, so what waits for this start (a file to open) waits for the answer too.
    if (!documentSeen_) {
        baselinePending_ = true;
        state_.loading();
        view_.requestDocument([this](std::optional<std::string> answered) {
            take(answered);
            // Without it, any later report counts as a change: the safe side.
            if (!answered && !documentSeen_)
                state_.baselineMissed();
            baselinePending_ = false;
            runAfterDrafts();
        });
    }
    if (drafts_)
        offerDrafts();
    draftsAnswered_ = true;
    runAfterDrafts();
}

void MainCommands::offerDrafts() {
    for (const RecoveryDrafts::Draft& draft : drafts_->orphans()) {
        DebugLog::write("Recovery draft offered: " + draft.name);
        // A draft of a document with a file names the whole file (see draftName).
        const std::filesystem::path named(draft.name);
        const std::optional<std::filesystem::path> belonged =
            named.is_absolute() ? std::optional(named) : std::nullopt;
        const std::string name = belonged ? TextFileDecoding::displayName(named) : draft.name;
        const WindowServices::RestoreAnswer answer = services_->askToRestore(
            "Restore the unsaved changes to \u201C" + name + "\u201D from the last session?");
        // Only Discard gives a draft up; a question ended any other way (Escape, its close
        // box, a signal) keeps this draft and the older ones for the next start.
        if (ending_ || answer == WindowServices::RestoreAnswer::Keep)
            return;
        if (answer == WindowServices::RestoreAnswer::Discard) {
            drafts_->discard(draft);
            continue;
        }
        // The restored text is unsaved work: it counts as changed until it is saved, and
        // this program's own draft takes it over; the old one goes only once that is written.
        setFileName(name);
        file_.reset();
        stamp_.reset();
        // It shows its pictures from beside the file it belonged to, as it did then.
        setDocumentFile(belonged);
        documentSeen_ = true;
        state_.restoring(draft.document);
        view_.loadDocument(draft.document);
        if (drafts_->write(draft.name, draft.document))
            drafts_->discard(draft);
        else
            draftNotWritten();
        return;
    }
}

void MainCommands::tsButton_Editor_Action() {
    shownView_ = DocumentView::View::Editor;
    view_.showView(shownView_);
}

void MainCommands::tsButton_Preview_Action() {
    RefreshPreview();
    shownView_ = DocumentView::View::Preview;
    view_.showView(shownView_);
}

void MainCommands::tsButton_Print_Action() {
    // The view needs a moment to lay out the new page before it can print it.
    refreshPreviewThen(
        [this] { services_->callLater(printDelayMilliseconds, [this] { PrintHTMLViewer(); }); });
}

void MainCommands::tsButton_Help_Action() {
    runButtonMenu(CommandId::Help);
}

void MainCommands::showHelpTopics() {
    if (const auto guide = HelpTopics::guideFile())
        services_->openShippedFile(*guide);
    else
        services_->showMessage(std::string(HelpTopics::guideMissingMessage));
}

void MainCommands::checkForUpdate() {
    services_->showMessage(HelpTopics::updateMessage());
}

void MainCommands::showAbout() {
    services_->showAbout(view_.editorVersion());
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
