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
    /// Modal save-file dialog, no type filter, proposing `proposedName`.
    virtual std::optional<std::filesystem::path>
    chooseFileToSave(const std::string& proposedName) = 0;
    /// Modal message box with one text and an OK button.
    virtual void showMessage(const std::string& text) = 0;
    enum class SaveAnswer { Save, Discard, Cancel };
    /// Modal question about unsaved changes, with the buttons Save, `discardLabel` and Cancel.
    virtual SaveAnswer askToSave(const std::string& question, const std::string& discardLabel) = 0;
    /// Modal question whether to restore a recovery draft: true for Restore, false for Discard.
    virtual bool askToRestore(const std::string& question) = 0;
    /// The clipboard's text (UTF-8), or nothing when it holds no text.
    virtual std::optional<std::string> clipboardText() = 0;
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
