#include "WxWindowServices.h"

#include <wx/timer.h>
#include <wx/window.h>

class OneShotCall : public wxTimer {
public:
    explicit OneShotCall(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Notify() override {}

private:
    std::function<void()> fn_;
};

WxWindowServices::WxWindowServices(wxWindow* owner) : owner_(owner) {}
WxWindowServices::~WxWindowServices() = default;

std::optional<std::string> WxWindowServices::popupMenu(const std::vector<std::string>&, int, int) {
    return std::nullopt;
}
std::optional<std::filesystem::path> WxWindowServices::chooseFileToOpen() {
    return std::nullopt;
}
std::optional<std::filesystem::path> WxWindowServices::chooseFileToSave(const std::string&) {
    return std::nullopt;
}
void WxWindowServices::showMessage(const std::string&) {}
std::optional<std::string> WxWindowServices::clipboardText() {
    return std::nullopt;
}
void WxWindowServices::setClipboardText(const std::string&) {}
void WxWindowServices::printWebView(wxWebView&) {}
void WxWindowServices::callLater(int, std::function<void()>) {}
