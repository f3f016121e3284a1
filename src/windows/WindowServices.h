#pragma once
// The platform services the document commands use: dialogs, message box, clipboard, pop-up
// menus, the About window and deferred calls. The real one talks to wx (WxWindowServices);
// tests put in a scripted one so every command path runs without a person at the screen.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class WindowServices {
public:
    virtual ~WindowServices() = default;

    /// Shows a pop-up menu with its top left corner at the screen point (x, y); an item "-"
    /// is a separator. Returns the chosen item's text, or nothing when the menu is dismissed.
    virtual std::optional<std::string> popupMenu(const std::vector<std::string>& items, int x,
                                                 int y) = 0;
    /// Modal open-file dialog for plain-text files, single selection.
    virtual std::optional<std::filesystem::path> chooseFileToOpen() = 0;
    /// The same dialog, starting in `folder`; an empty folder starts where the platform would.
    /// Without a set of services that knows better, the folder is ignored.
    virtual std::optional<std::filesystem::path>
    chooseFileToOpenIn(const std::filesystem::path& folder) {
        (void)folder;
        return chooseFileToOpen();
    }
    /// Modal save-file dialog, no type filter. `proposed` is either a whole path (the
    /// document's own file: the dialog opens in its folder with its name chosen, so Return
    /// saves over it once the overwrite question is answered) or a bare name (UTF-8) in the
    /// dialog's usual folder.
    virtual std::optional<std::filesystem::path>
    chooseFileToSave(const std::filesystem::path& proposed) = 0;
    /// Modal message box with one text and an OK button.
    virtual void showMessage(const std::string& text) = 0;
    enum class SaveAnswer { Save, Discard, Cancel };
    /// Modal question about unsaved changes, with the buttons Save, `discardLabel` and Cancel.
    virtual SaveAnswer askToSave(const std::string& question, const std::string& discardLabel) = 0;
    enum class RestoreAnswer { Restore, Discard, Keep };
    /// Modal question whether to restore a recovery draft: Restore, Discard, or Keep when the
    /// user answered neither (Escape, the close box, a signal ending the question).
    virtual RestoreAnswer askToRestore(const std::string& question) = 0;
    /// Modal question with the buttons Overwrite and Cancel: true for Overwrite.
    virtual bool askToOverwrite(const std::string& question) = 0;

    enum class ClipboardStatus { Text, NoText, NoAnswer };
    struct ClipboardRead {
        ClipboardStatus status = ClipboardStatus::NoText;
        std::string text; // UTF-8, with Text
    };
    /// How long the clipboard's owner has to hand its text over.
    static constexpr int clipboardTimeoutMilliseconds = 2000;
    /// Asks for the clipboard's text without waiting for it: `done` runs once, at once or
    /// later, with the text, with NoText when the clipboard holds none, or with NoAnswer when
    /// its owner did not answer within clipboardTimeoutMilliseconds. The window goes on
    /// meanwhile.
    virtual void readClipboardText(std::function<void(ClipboardRead)> done) = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    /// Shows the About window modally, naming `ckVersion` as the editor's version.
    virtual void showAbout(const std::string& ckVersion) = 0;
    /// Runs `fn` once on the user-interface thread after `milliseconds`.
    virtual void callLater(int milliseconds, std::function<void()> fn) = 0;
    /// Opens an http, https or mailto address in the desktop's browser or mail program. Does
    /// nothing unless a set of services says otherwise, so a scripted set opens nothing.
    virtual void openInBrowser(const std::string& url) { (void)url; }
    /// Opens a file the program ships (the user guide) with the desktop's program for it.
    /// Does nothing unless a set of services says otherwise.
    virtual void openShippedFile(const std::filesystem::path& file) { (void)file; }
    /// Adds a file the user opened or saved to the desktop's recently used files. Does
    /// nothing unless a set of services says otherwise.
    virtual void addToRecentFiles(const std::filesystem::path& file) { (void)file; }
};
