#pragma once
// What the main window's commands do: Open, Save, Clear, the Editor/Preview switch, Print and
// Help, and the items of their menus. They reach the document only through a DocumentView and
// the platform only through WindowServices, so every path runs in a unit test with fakes. The
// window owns one, runs the commands of CommandTable on it (each button's Action is the method
// of the same name) and hands it the editor's reports.
//
// No typed text is lost without the user saying so: the commands know whether the document
// has unsaved changes, ask before anything replaces or drops them, and keep a recovery draft
// of them while they last.

#include "Command.h"
#include "DocumentState.h"
#include "DocumentView.h"
#include "FileSaving.h"
#include "WindowServices.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class RecoveryDrafts;

class MainCommands {
public:
    MainCommands(DocumentView& view, WindowServices& services);

    /// Later commands use `services` (the window swaps its services in tests).
    /// A clipboard read still waiting on the old services never answers.
    void setServices(WindowServices& services) {
        services_ = &services;
        readingClipboard_ = false;
    }

    void tsButton_Open_Action();
    void tsButton_Editor_Action();
    void tsButton_Preview_Action();
    void tsButton_Save_Action();
    void tsButton_Print_Action();
    void tsButton_Clear_Action();
    void tsButton_Help_Action();
    /// The Help menu's items.
    void showHelpTopics();
    void checkForUpdate();
    void showAbout();

    /// The view the Editor and Preview buttons last brought up.
    DocumentView::View shownView() const { return shownView_; }

    /// The name the save dialog proposes: "index.html" until Open, From File replaces it
    /// with the opened file's name.
    std::string ck_filename = "index.html";

    /// Open, From File: the open dialog, then openFile with the chosen file.
    void openFromFile();
    /// Reads `file` into the editor and makes its name the one Save proposes; a file that
    /// cannot be read is reported to the user and changes nothing.
    void openFile(const std::filesystem::path& file);
    /// Open, From Clipboard: the clipboard's text, once its owner hands it over; an owner that
    /// does not answer in time is reported.
    void openFromClipboard();
    /// The folder of the file last opened or saved; empty before there was one.
    std::filesystem::path documentFolder() const { return documentFile_.parent_path(); }
    /// Save, To File: the current document, then the save dialog proposing the document's
    /// own file (or its name). Saving over that file after another program changed it is
    /// asked about first.
    void saveToFile();
    /// Save, To Clipboard: the current document onto the clipboard.
    void saveToClipboard();

    /// What the user is about to do to a document with unsaved changes.
    enum class Intent { Close, Open, Clear };
    /// Runs `proceed` once the document may be dropped. The editor is asked for its document
    /// first, as it may hold edits it has not reported yet: `proceed` runs at once when that
    /// is what was last opened or saved; otherwise (and when the editor does not answer in
    /// time) after asking, and with Save only once the document was saved. Cancel (or a failed
    /// or cancelled save) drops `proceed`, and so does a second call while one is still being
    /// decided.
    void whenChangesAreSafe(Intent intent, std::function<void()> proceed);
    /// The question and the discard button's text for `intent`.
    std::string saveQuestion(Intent intent);
    static std::string_view discardLabel(Intent intent);

    /// The editor reported its document (its data-changed event).
    void documentReported(const std::string& document);
    /// Whether the document differs from what was last opened or saved, by the editor's last
    /// report.
    bool hasUnsavedChanges() const { return state_.modified(); }

    /// Keeps recovery drafts in `drafts` from now on (none without); not owned.
    void useDrafts(RecoveryDrafts* drafts) { drafts_ = drafts; }
    /// The editor is ready: the first time, takes the document it starts with as what was
    /// last saved, offers the drafts left by programs that no longer
    /// run, newest first, until one is restored or the user keeps the rest for later; then
    /// runs what waited for that (whenDraftsAnswered).
    void editorReady();
    /// Runs `fn` once the drafts of earlier sessions have been offered and answered and the
    /// editor has handed over its first document: at once when that is over, else right after.
    void whenDraftsAnswered(std::function<void()> fn);
    /// The program ends: a draft of unsaved changes is written now and stays; without unsaved
    /// changes the draft goes.
    void sessionEnding();
    /// The program ends on a signal: asks the editor for its document, waiting at most
    /// `limitMilliseconds`, writes or removes the draft by the answer (by the last report when
    /// none came), then runs `done`. From then on no question is asked and nothing new is
    /// opened.
    void sessionEndingNow(int limitMilliseconds, std::function<void()> done);
    static constexpr int draftDelayMilliseconds = 2000;
    /// How long the ending on a signal waits for the editor's document.
    static constexpr int endingLimitMilliseconds = 3000;
    static std::string draftFailureMessage(const std::filesystem::path& folder);

    /// Loads the editor's current document into the preview view.
    void RefreshPreview();
    /// Prints the preview view's page through the platform's print dialog.
    void PrintHTMLViewer();

    static constexpr int printDelayMilliseconds = 500;
    static constexpr std::string_view notSavedMessage =
        "The editor did not hand over its document, so nothing was saved.";
    static constexpr std::string_view clipboardNoAnswerMessage =
        "The clipboard did not answer, so nothing was opened.";
    static constexpr std::string_view notRefreshedMessage =
        "The editor did not hand over its document, so the preview could not be brought up to "
        "date.";

private:
    /// Save, To File with `document`; `done` hears whether the file was written.
    void saveToFile(const std::string& document, const std::function<void(bool)>& done);
    /// Gives the editor a new document that starts with no unsaved changes.
    void loadClean(const std::string& html);
    void dropDraft();
    /// Whether `file` is the file the document was opened from.
    bool isOwnFile(const std::filesystem::path& file) const;
    /// Takes a document the editor handed over as its latest report.
    void take(const std::optional<std::string>& answered);
    /// The editor's document as the host last had it: a restored draft until the editor
    /// reports, else the editor's own last report.
    const std::string& latestDocument() const {
        return state_.restored() ? *state_.restored() : view_.reportedDocument();
    }
    /// Asks the question about `document` (nothing: the editor did not hand it over) and
    /// goes on by the answer.
    void decide(Intent intent, const std::optional<std::string>& document,
                std::function<void()> proceed);
    void draftNotWritten();
    void offerDrafts();
    void runAfterDrafts();
    /// Shows the menu of `button`'s command and runs the item chosen.
    void runButtonMenu(CommandId button);
    /// Gives the document `name` (ck_filename) and the views named after it.
    void setFileName(const std::string& name);
    /// Refreshes the preview, then runs `then` (only when the preview got the document).
    void refreshPreviewThen(std::function<void()> then);

    DocumentView& view_;
    WindowServices* services_;
    DocumentView::View shownView_ = DocumentView::View::Editor;
    DocumentState state_;
    RecoveryDrafts* drafts_ = nullptr;
    uint64_t draftTurn_ = 0;
    /// The editor has reported a document, or been given one, since it started.
    bool documentSeen_ = false;
    bool draftsOffered_ = false;
    bool awaitingDocument_ = false;
    bool readingClipboard_ = false;
    // The file the document was opened from, and how it was when opened or last saved here.
    std::optional<std::filesystem::path> file_;
    std::optional<FileSaving::FileStamp> stamp_;
    bool draftsAnswered_ = false;
    /// The editor's first document has been asked for and not handed over yet.
    bool baselinePending_ = false;
    std::vector<std::function<void()>> afterDrafts_;
    /// A decision about unsaved changes is under way (waiting for the editor or the user).
    bool deciding_ = false;
    /// The program is ending on a signal.
    bool ending_ = false;
    bool draftFailureReported_ = false;
    /// Calls that may come after this object has gone (background writes) hold it weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    /// The file last opened or saved, absolute.
    std::filesystem::path documentFile_;
    /// The file the document resolves its pictures from (DocumentView::setDocumentFile).
    void setDocumentFile(const std::optional<std::filesystem::path>& file);
    std::optional<std::filesystem::path> shownFile_;
    /// What a recovery draft records of the document: its whole file, or its name.
    std::string draftName() const;
    /// Remembers `file` as the document's file, and on the desktop's recently used list.
    void rememberFile(const std::filesystem::path& file);
};
