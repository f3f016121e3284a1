#pragma once
// A window's platform services for GUI tests: every call goes to a RecordingServices, which
// records it and answers from the test's script, or hands it on to the real wx services this
// object keeps for the kinds of call the test wants real. The recorder is shared, so a test
// can read it after the window, and these services with it, have gone.

#include "RecordingServices.h"
#include "WxWindowServices.h"

#include <memory>

class RecordingWxServices : public WxWindowServices {
public:
    explicit RecordingWxServices(wxWindow* window, std::shared_ptr<RecordingServices> record =
                                                       std::make_shared<RecordingServices>());
    ~RecordingWxServices() override;

    const std::shared_ptr<RecordingServices> record;

    std::optional<std::string> popupMenu(const std::vector<std::string>& items, int x,
                                         int y) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path>
    chooseFileToOpenIn(const std::filesystem::path& folder) override;
    std::optional<std::filesystem::path>
    chooseFileToSave(const std::filesystem::path& proposed) override;
    void showMessage(const std::string& text) override;
    SaveAnswer askToSave(const std::string& question, const std::string& discardLabel) override;
    RestoreAnswer askToRestore(const std::string& question) override;
    bool askToOverwrite(const std::string& question) override;
    void readClipboardText(std::function<void(ClipboardRead)> done) override;
    void setClipboardText(const std::string& text) override;
    void showAbout(const std::string& ckVersion) override;
    void printWebView(wxWebView& view) override;
    void callLater(int milliseconds, std::function<void()> fn) override;
    void openInBrowser(const std::string& url) override;
    void openShippedFile(const std::filesystem::path& file) override;
    void addToRecentFiles(const std::filesystem::path& file) override;

private:
    WxWindowServices real_;
};
