#pragma once
// The main window's toolbar commands: Open, Save, Clear, the Editor/Preview switch, Print and
// Help. They reach the document only through a DocumentView and the platform only through
// WindowServices, so every path runs in a unit test with fakes. The window owns one and
// forwards each button's Action to the method of the same name, and the editor's reports.
//
// No typed text is lost without the user saying so: the commands know whether the document
// has unsaved changes, ask before anything replaces or drops them, and keep a recovery draft
// of them while they last.

#include "DocumentState.h"
#include "DocumentView.h"
#include "WindowServices.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

class RecoveryDrafts;

class MainCommands {
public:
    MainCommands(DocumentView& view, WindowServices& services);

    /// Later commands use `services` (the window swaps its services in tests).
    void setServices(WindowServices& services) { services_ = &services; }

    void tsButton_Open_Action();
    void tsButton_Editor_Action();
    void tsButton_Preview_Action();
    void tsButton_Save_Action();
    void tsButton_Print_Action();
    void tsButton_Clear_Action();
    void tsButton_Help_Action();

    /// Open, From File: the open dialog, then openFile with the chosen file.
    void openFromFile();
    /// Reads `file` into the editor and makes its name the one Save proposes; a file that
    /// cannot be read is reported to the user and changes nothing.
    void openFile(const std::filesystem::path& file);
    /// Open, From Clipboard: the clipboard's text, when it holds any, replaces the document.
    void openFromClipboard();
    /// The folder of the file last opened or saved; empty before there was one.
    std::filesystem::path documentFolder() const { return documentFile_.parent_path(); }
    /// Save, To File: the current document, then the save dialog proposing the file name.
    void saveToFile();
    /// Save, To Clipboard: the current document onto the clipboard.
    void saveToClipboard();

    /// What the user is about to do to a document with unsaved changes.
    enum class Intent { Close, Open, Clear };
    /// Runs `proceed` once the document may be dropped: at once without unsaved changes;
    /// otherwise after asking, and with Save only once the document was saved. Cancel (or a
    /// failed or cancelled save) drops `proceed`.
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
    /// The editor is ready: the first time, offers the drafts left by programs that no longer
    /// run, newest first, until one is restored.
    void editorReady();
    /// The program ends: a draft of unsaved changes is written now and stays; without unsaved
    /// changes the draft goes.
    void sessionEnding();
    static constexpr int draftDelayMilliseconds = 2000;

    /// Loads the editor's current document into the preview view.
    void RefreshPreview();
    /// Prints the preview view's page through the platform's print dialog.
    void PrintHTMLViewer();

    static constexpr int printDelayMilliseconds = 500;
    static constexpr std::string_view notSavedMessage =
        "The editor did not hand over its document, so nothing was saved.";
    static constexpr std::string_view notRefreshedMessage =
        "The editor did not hand over its document, so the preview could not be brought up to "
        "date.";

private:
    /// Save, To File with `document`; `done` hears whether the file was written.
    void saveToFile(const std::string& document, const std::function<void(bool)>& done);
    /// Gives the editor a new document that starts with no unsaved changes.
    void loadClean(const std::string& html);
    void dropDraft();
    std::optional<std::string> runButtonMenu(DocumentView::MenuButton button,
                                             const std::vector<std::string>& items);
    /// Refreshes the preview, then runs `then` (only when the preview got the document).
    void refreshPreviewThen(std::function<void()> then);

    DocumentView& view_;
    WindowServices* services_;
    DocumentState state_;
    RecoveryDrafts* drafts_ = nullptr;
    uint64_t draftTurn_ = 0;
    bool draftsOffered_ = false;
    bool awaitingDocument_ = false;
    /// The file last opened or saved, absolute.
    std::filesystem::path documentFile_;
    /// Remembers `file` as the document's file, and on the desktop's recently used list.
    void rememberFile(const std::filesystem::path& file);
};
