#include "RecordingWxServices.h"

RecordingWxServices::RecordingWxServices(wxWindow* window,
                                         std::shared_ptr<RecordingServices> record)
    : WxWindowServices(window), record(std::move(record)), real_(window) {
    this->record->setReal(&real_);
}

RecordingWxServices::~RecordingWxServices() {
    // Services that took the recorder over since keep their own real ones.
    if (record->real() == &real_)
        record->setReal(nullptr);
}

std::optional<std::string> RecordingWxServices::popupMenu(const std::vector<std::string>& items,
                                                          int x, int y) {
    return record->popupMenu(items, x, y);
}

std::optional<std::filesystem::path> RecordingWxServices::chooseFileToOpen() {
    return record->chooseFileToOpen();
}

std::optional<std::filesystem::path>
RecordingWxServices::chooseFileToOpenIn(const std::filesystem::path& folder) {
    return record->chooseFileToOpenIn(folder);
}

std::optional<std::filesystem::path>
RecordingWxServices::chooseFileToSave(const std::filesystem::path& proposed) {
    return record->chooseFileToSave(proposed);
}

void RecordingWxServices::showMessage(const std::string& text) {
    record->showMessage(text);
}

WindowServices::SaveAnswer RecordingWxServices::askToSave(const std::string& question,
                                                          const std::string& discardLabel) {
    return record->askToSave(question, discardLabel);
}

WindowServices::RestoreAnswer RecordingWxServices::askToRestore(const std::string& question) {
    return record->askToRestore(question);
}

bool RecordingWxServices::askToOverwrite(const std::string& question) {
    return record->askToOverwrite(question);
}

void RecordingWxServices::readClipboardText(std::function<void(ClipboardRead)> done) {
    record->readClipboardText(std::move(done));
}

void RecordingWxServices::setClipboardText(const std::string& text) {
    record->setClipboardText(text);
}

void RecordingWxServices::showAbout(const std::string& ckVersion) {
    record->showAbout(ckVersion);
}

void RecordingWxServices::printWebView(wxWebView& view) {
    record->printed.push_back(&view);
    if (record->goesToReal(RecordingServices::Call::Printing))
        real_.printWebView(view);
}

void RecordingWxServices::callLater(int milliseconds, std::function<void()> fn) {
    record->callLater(milliseconds, std::move(fn));
}

void RecordingWxServices::openInBrowser(const std::string& url) {
    record->openInBrowser(url);
}

void RecordingWxServices::openShippedFile(const std::filesystem::path& file) {
    record->openShippedFile(file);
}

void RecordingWxServices::addToRecentFiles(const std::filesystem::path& file) {
    record->addToRecentFiles(file);
}
