#include "LinkLabel.h"

#include "AccessibleFace.h"
#include "AppearanceWx.h"

#include <wx/utils.h>

namespace {

std::function<void(const std::string&)>& urlOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

void openUrl(const std::string& url) {
    if (urlOpener()) {
        urlOpener()(url);
        return;
    }
    // The browser starts on its own; whether it manages is not ours to report.
    wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

} // namespace

LinkLabel::LinkLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                     const wxSize& size, long style) {
    // Made here rather than by the base's constructor, so its parent already sees a Tab stop
    // when it counts the children that take the focus.
    Create(parent, id, label, pos, size, style);
    Bind(wxEVT_ENTER_WINDOW, &LinkLabel::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &LinkLabel::onLeave, this);
    Bind(wxEVT_LEFT_DOWN, &LinkLabel::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &LinkLabel::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &LinkLabel::onCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &LinkLabel::onKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &LinkLabel::onFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &LinkLabel::onFocusChange, this);

    AccessibleFace face;
    face.role = [] { return AccessibleFace::Role::Link; };
    face.name = [this] { return GetLabelText().utf8_string(); };
    face.description = [this] { return URL; };
    face.actions.push_back({"click", "Opens the address in the desktop's browser", "Return",
                            [this] { openUrl(URL); }});
    AccessibleFace::attachTo(*this, std::move(face));
    CallAfter([this] { RunOpening(); });
}

LinkLabel::~LinkLabel() {
    AccessibleFace::detach(*this);
}

void LinkLabel::RunOpening() {
    if (opened_)
        return;
    opened_ = true;
    wxFont font = GetFont();
    font.SetUnderlined(UnderlineLink);
    SetFont(font);
    showColor(LinkColor);
    if (Open)
        Open();
}

bool LinkLabel::releaseIsInside(int x, int y, int width, int height) {
    return 0 < x && x < width && 0 < y && y < height;
}

void LinkLabel::setUrlOpenerForTesting(std::function<void(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

void LinkLabel::showColor(Color color) {
    SetForegroundColour(Appearance::toWx(color));
    Refresh();
}

void LinkLabel::onEnter(wxMouseEvent& event) {
    showColor(HighlightColor);
    SetCursor(wxCursor(wxCURSOR_HAND));
    if (MouseEnter)
        MouseEnter();
    event.Skip();
}

void LinkLabel::onLeave(wxMouseEvent& event) {
    showColor(LinkColor);
    if (MouseExit)
        MouseExit();
    event.Skip();
}

void LinkLabel::onLeftDown(wxMouseEvent& event) {
    showColor(HighlightColor);
    // Holding the mouse makes the release come here even when it happens outside.
    if (!HasCapture())
        CaptureMouse();
    if (MouseDown)
        MouseDown(event.GetX(), event.GetY());
}

void LinkLabel::onLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    const wxSize size = GetSize();
    if (releaseIsInside(event.GetX(), event.GetY(), size.GetWidth(), size.GetHeight()))
        openUrl(URL);
    showColor(LinkColor);
    if (MouseUp)
        MouseUp(event.GetX(), event.GetY());
}

void LinkLabel::onCaptureLost(wxMouseCaptureLostEvent&) {
    showColor(LinkColor);
}

void LinkLabel::onKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool opens = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE;
    if (opens && event.GetModifiers() == wxMOD_NONE) {
        openUrl(URL);
        return;
    }
    event.Skip();
}

void LinkLabel::onFocusChange(wxFocusEvent& event) {
    event.Skip();
    // The focus shows as the pointer's highlight does.
    showColor(event.GetEventType() == wxEVT_SET_FOCUS ? HighlightColor : LinkColor);
}
