#pragma once
// The real platform services of a window: wx pop-up menus, file dialogs, message box, the
// system clipboard, the About window, web view printing and one-shot timers. The window owns this
// object; the owner window is referenced, not owned, and must outlive it.

#include "WindowServices.h"

#include <memory>
#include <vector>

class wxWebView;
class wxWindow;
class OneShotCall;

class WxWindowServices : public WindowServices {
public:
    explicit WxWindowServices(wxWindow* owner);
    ~WxWindowServices() override;

    std::optional<std::string> popupMenu(const std::vector<std::string>& items, int x,
                                         int y) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path>
    chooseFileToSave(const std::filesystem::path& proposed) override;
    std::optional<std::filesystem::path>
    chooseFileToOpenIn(const std::filesystem::path& folder) override;
    void showMessage(const std::string& text) override;
    SaveAnswer askToSave(const std::string& question, const std::string& discardLabel) override;
    RestoreAnswer askToRestore(const std::string& question) override;
    bool askToOverwrite(const std::string& question) override;
    /// Through GTK's asynchronous request; an answer after the time limit, or after this object
    /// has gone, is dropped.
    void readClipboardText(std::function<void(ClipboardRead)> done) override;
    void setClipboardText(const std::string& text) override;
    void showAbout(const std::string& ckVersion) override;
    /// Prints the view's current page with the platform's print dialog (the window's preview).
    virtual void printWebView(wxWebView& view);
    void openInBrowser(const std::string& url) override;
    void openShippedFile(const std::filesystem::path& file) override;
    /// Through GTK's recent manager, which writes the desktop's list shortly after.
    void addToRecentFiles(const std::filesystem::path& file) override;
    /// Pending calls die with this object, so a call never reaches a window that has gone.
    void callLater(int milliseconds, std::function<void()> fn) override;

private:
    wxWindow* owner_;
    /// Where the open dialog starts; empty for the platform's choice.
    std::filesystem::path openFolder_;
    std::vector<std::unique_ptr<OneShotCall>> pending_;
    // Clipboard requests still out hold a weak reference: they do nothing once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
