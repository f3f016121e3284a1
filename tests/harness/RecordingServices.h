#pragma once
// The platform services as tests see them: every call is recorded (menus, dialogs, messages,
// questions with the answers given, the clipboard, the About window, deferred calls, what goes
// to the desktop), answered from the test's script, or handed on to the real services for the
// kinds of call a test wants real. Without a toolkit, so the commands' unit tests use it as it
// is; a window takes it through RecordingWxServices.

#include "WindowServices.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class wxWebView;

class RecordingServices : public WindowServices {
public:
    /// The kinds of call, as they can go to the real services one by one.
    enum class Call {
        Menus,
        OpenDialog,
        SaveDialog,
        Messages,
        SaveQuestion,
        RestoreQuestion,
        OverwriteQuestion,
        Clipboard,
        About,
        Printing,
        Timers,
        Browser,
        ShippedFiles,
        RecentFiles,
    };
    /// The real services that calls of the kinds in `realCalls` go to; nothing goes anywhere
    /// while there are none.
    void setReal(WindowServices* real) { real_ = real; }
    WindowServices* real() const { return real_; }
    void passToReal(std::initializer_list<Call> calls) { realCalls.insert(calls); }
    /// Every kind of call to the real services but those named.
    void passAllToRealBut(std::initializer_list<Call> scripted);
    bool goesToReal(Call call) const { return real_ && realCalls.count(call) > 0; }
    std::set<Call> realCalls;

    struct Menu {
        std::vector<std::string> items;
        int x, y;
    };
    std::vector<Menu> menus;
    /// Chosen items in turn; a menu after the last is dismissed.
    std::deque<std::optional<std::string>> menuAnswers;

    int openDialogs = 0;
    std::vector<std::filesystem::path> openFolders;
    std::optional<std::filesystem::path> openAnswer;
    std::vector<std::string> proposedNames;
    std::optional<std::filesystem::path> saveAnswer;

    std::vector<std::string> messages;
    /// A message is a test failure, for tests in which nothing may go wrong the user must hear of.
    bool messagesFail = false;

    std::vector<std::pair<std::string, std::string>> saveQuestions; // question, discard label
    std::deque<SaveAnswer> saveAnswers;
    SaveAnswer unansweredSave = SaveAnswer::Cancel;
    std::vector<std::string> restoreQuestions;
    std::deque<RestoreAnswer> restoreAnswers;
    RestoreAnswer unansweredRestore = RestoreAnswer::Discard;
    std::vector<std::string> overwriteQuestions;
    std::deque<bool> overwriteAnswers;
    bool unansweredOverwrite = false;

    /// The scripted clipboard's text; it answers at once, unless its owner is silent: then
    /// the reads wait in clipboardReads.
    std::optional<std::string> clipboard;
    bool clipboardSilent = false;
    std::vector<std::function<void(ClipboardRead)>> clipboardReads;
    int clipboardRequests = 0;
    std::vector<std::string> clipboardWrites;

    std::vector<std::string> abouts;
    std::vector<wxWebView*> printed;
    /// Scripted deferred calls wait here, unrun, for the test to run them.
    std::vector<int> delays;
    std::vector<std::function<void()>> deferred;
    std::vector<std::string> browsed;
    std::vector<std::filesystem::path> shippedFiles, recentFiles;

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
    void callLater(int milliseconds, std::function<void()> fn) override;
    void openInBrowser(const std::string& url) override;
    void openShippedFile(const std::filesystem::path& file) override;
    void addToRecentFiles(const std::filesystem::path& file) override;

private:
    WindowServices* real_ = nullptr;
};
