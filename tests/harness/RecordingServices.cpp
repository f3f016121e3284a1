#include "RecordingServices.h"

#include <gtest/gtest.h>

namespace {

template <class T> std::optional<T> next(std::deque<T>& answers) {
    if (answers.empty())
        return std::nullopt;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

void RecordingServices::passAllToRealBut(std::initializer_list<Call> scripted) {
    for (int call = 0; call <= static_cast<int>(Call::RecentFiles); ++call)
        realCalls.insert(static_cast<Call>(call));
    for (Call call : scripted)
        realCalls.erase(call);
}

std::optional<std::string> RecordingServices::popupMenu(const std::vector<std::string>& items,
                                                        int x, int y) {
    menus.push_back({items, x, y});
    if (goesToReal(Call::Menus))
        return real_->popupMenu(items, x, y);
    return next(menuAnswers).value_or(std::nullopt);
}

std::optional<std::filesystem::path> RecordingServices::chooseFileToOpen() {
    ++openDialogs;
    if (goesToReal(Call::OpenDialog))
        return real_->chooseFileToOpen();
    return openAnswer;
}

std::optional<std::filesystem::path>
RecordingServices::chooseFileToOpenIn(const std::filesystem::path& folder) {
    openFolders.push_back(folder);
    if (goesToReal(Call::OpenDialog)) {
        ++openDialogs;
        return real_->chooseFileToOpenIn(folder);
    }
    return chooseFileToOpen();
}

std::optional<std::filesystem::path>
RecordingServices::chooseFileToSave(const std::filesystem::path& proposed) {
    proposedNames.push_back(proposed.string());
    if (goesToReal(Call::SaveDialog))
        return real_->chooseFileToSave(proposed);
    return saveAnswer;
}

void RecordingServices::showMessage(const std::string& text) {
    messages.push_back(text);
    if (messagesFail)
        ADD_FAILURE() << text;
    if (goesToReal(Call::Messages))
        real_->showMessage(text);
}

WindowServices::SaveAnswer RecordingServices::askToSave(const std::string& question,
                                                        const std::string& discardLabel) {
    saveQuestions.push_back({question, discardLabel});
    if (goesToReal(Call::SaveQuestion))
        return real_->askToSave(question, discardLabel);
    return next(saveAnswers).value_or(unansweredSave);
}

WindowServices::RestoreAnswer RecordingServices::askToRestore(const std::string& question) {
    restoreQuestions.push_back(question);
    if (goesToReal(Call::RestoreQuestion))
        return real_->askToRestore(question);
    return next(restoreAnswers).value_or(unansweredRestore);
}

bool RecordingServices::askToOverwrite(const std::string& question) {
    overwriteQuestions.push_back(question);
    if (goesToReal(Call::OverwriteQuestion))
        return real_->askToOverwrite(question);
    return next(overwriteAnswers).value_or(unansweredOverwrite);
}

void RecordingServices::readClipboardText(std::function<void(ClipboardRead)> done) {
    ++clipboardRequests;
    if (goesToReal(Call::Clipboard))
        real_->readClipboardText(std::move(done));
    else if (clipboardSilent)
        clipboardReads.push_back(std::move(done));
    else if (clipboard)
        done({ClipboardStatus::Text, *clipboard});
    else
        done({ClipboardStatus::NoText, {}});
}

void RecordingServices::setClipboardText(const std::string& text) {
    clipboardWrites.push_back(text);
    if (goesToReal(Call::Clipboard))
        real_->setClipboardText(text);
    else
        clipboard = text;
}

void RecordingServices::showAbout(const std::string& ckVersion) {
    abouts.push_back(ckVersion);
    if (goesToReal(Call::About))
        real_->showAbout(ckVersion);
}

void RecordingServices::callLater(int milliseconds, std::function<void()> fn) {
    delays.push_back(milliseconds);
    if (goesToReal(Call::Timers))
        real_->callLater(milliseconds, std::move(fn));
    else
        deferred.push_back(std::move(fn));
}

void RecordingServices::openInBrowser(const std::string& url) {
    browsed.push_back(url);
    if (goesToReal(Call::Browser))
        real_->openInBrowser(url);
}

void RecordingServices::openShippedFile(const std::filesystem::path& file) {
    shippedFiles.push_back(file);
    if (goesToReal(Call::ShippedFiles))
        real_->openShippedFile(file);
}

void RecordingServices::addToRecentFiles(const std::filesystem::path& file) {
    recentFiles.push_back(file);
    if (goesToReal(Call::RecentFiles))
        real_->addToRecentFiles(file);
}
