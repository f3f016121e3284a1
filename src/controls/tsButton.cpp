#include "tsButton.h"

#include "AccessibleFace.h"
#include "AppearanceWx.h"
#include "BundlePicture.h"
#include "GraphicsContextSurface.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <memory>
#include <vector>
#include <wx/base64.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {
// Appends the picture decoded from `base64` (if any) to `bitmaps`. Undecodable data adds
// nothing, so a bad string leaves the icon as it was rather than breaking the paint.
void appendDecoded(const std::string& base64, std::vector<wxBitmap>& bitmaps) {
    if (base64.empty())
        return;
    wxMemoryBuffer bytes = wxBase64Decode(base64.data(), base64.size(), wxBase64DecodeMode_Relaxed);
    if (bytes.IsEmpty())
        return;
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    wxLogNull quiet;
    wxImage image(stream, wxBITMAP_TYPE_ANY);
    if (image.IsOk())
        bitmaps.emplace_back(image);
}

// One bundle whose logical size is that of the first bitmap, the others serving as its
// higher-resolution representations.
wxBitmapBundle bundleOf(const std::vector<wxBitmap>& bitmaps) {
    if (bitmaps.size() == 1)
        return wxBitmapBundle::FromBitmap(bitmaps.front());
    wxVector<wxBitmap> list(bitmaps.begin(), bitmaps.end());
    return wxBitmapBundle::FromBitmaps(list);
}
} // namespace

tsButton::tsButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // Unpainted parts show the toolbar strip behind; this has to be chosen before Create.
    SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    // Icons from data may come in any format the image decoder knows.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();

    Bind(wxEVT_PAINT, &tsButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &tsButton::onLeftDown, this);
    // A quick second click arrives as a double click instead of a press; it is a press all the
    // same.
    Bind(wxEVT_LEFT_DCLICK, &tsButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &tsButton::onLeftUp, this);
    Bind(wxEVT_ENTER_WINDOW, &tsButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &tsButton::onLeave, this);
    Bind(wxEVT_MOTION, &tsButton::onMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &tsButton::onWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &tsButton::onCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &tsButton::onKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &tsButton::onFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &tsButton::onFocusChange, this);
    if (GtkWidget* widget = GetHandle())
        gtk_widget_set_can_focus(widget, FALSE);

    AccessibleFace face;
    // The type is set after construction; asked each time, it is always the current one.
    face.role = [this] {
        const bool latches = ButtonType == Type::Sticky || ButtonType == Type::Toggle;
        return latches ? AccessibleFace::Role::ToggleButton : AccessibleFace::Role::PushButton;
    };
    face.checked = [this] { return Pressed(); };
    face.name = [this] { return Caption(); };
    face.description = [this] { return GetToolTipText().utf8_string(); };
    face.actions.push_back(
        {"click", "Does what a click on the button does", "", [this] { Click(); }});
    AccessibleFace::attachTo(*this, std::move(face));
    // A menu or dialog takes the pointer with a grab, and the toolkit reports no leaving while
    // a grab starts or ends: a button whose menu or dialog closes with the pointer elsewhere
    // hears nothing. The window's activation changes when such a window opens and closes.
    if (wxWindow* top = wxGetTopLevelParent(parent))
        top->Bind(wxEVT_ACTIVATE, &tsButton::onWindowActivation, this);

    // The host sets the design values and attaches its handlers right after construction;
    // the opening comes after that, like a control's open event when its window opens.
    CallAfter([this] { RunOpening(); });
}

tsButton::~tsButton() {
    AccessibleFace::detach(*this);
    if (HasCapture())
        ReleaseMouse();
}

void tsButton::RunOpening() {
    if (opened_)
        return;
    opened_ = true;
    handleOpening();
}

bool tsButton::Enable(bool enable) {
    const bool changed = wxWindow::Enable(enable);
    if (changed && !enable && (mouseOver() || mouseDown())) {
        // A disabled button gets no leave event; without this it would keep a stale hover look.
        if (HasCapture())
            ReleaseMouse();
        ResetButton();
    }
    if (changed)
        Refresh();
    return changed;
}

void tsButton::Click() {
    if (!IsEnabled() || ButtonType == Type::DisplayOnly || !Visible())
        return;
    // The pointer's own way through the model, so every button type behaves as clicked.
    const wxSize size = GetClientSize();
    const int x = std::max(1, size.x / 2);
    const int y = std::max(1, size.y / 2);
    wxWeakRef<tsButton> self(this);
    if (!handleMouseDown(x, y))
        return;
    handleMouseUp(x, y);
    if (self)
        settleHover();
}

void tsButton::takeKeyboardFocus() {
    GtkWidget* widget = GetHandle();
    if (!widget || !IsShownOnScreen())
        return;
    gtk_widget_set_can_focus(widget, TRUE);
    gtk_widget_grab_focus(widget);
}

void tsButton::onKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    const bool activates = key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER ||
                           (key == WXK_DOWN && MenuStyle != MenuIndicator::None);
    if (plain && activates) {
        Click();
        return;
    }
    event.Skip();
}

void tsButton::onFocusChange(wxFocusEvent& event) {
    event.Skip();
    // Out of the Tab order again as soon as the keyboard leaves.
    if (event.GetEventType() == wxEVT_KILL_FOCUS)
        if (GtkWidget* widget = GetHandle())
            gtk_widget_set_can_focus(widget, FALSE);
    Refresh();
}

int tsButton::captionWidthNeeded() const {
    const wxFont font = GraphicsContextSurface::fontFor(TextFont, TextSize, Bold);
    int text = 0;
    GetTextExtent(wxString::FromUTF8(Caption()), &text, nullptr, nullptr, nullptr, &font);
    // The indicator takes the last eleven points inside the border; the caption keeps a few
    // points from it, or from the edge.
    const int after = MenuStyle == MenuIndicator::None ? 4 : 11 + 3;
    return 2 * BorderWidth() + CaptionDeltaX + text + after;
}

bool tsButton::controlEnabled() const {
    // A disabled parent strip disables the button too: it gets no input, so it looks disabled.
    return IsEnabled();
}

bool tsButton::desktopIsDark() const {
    return Appearance::isDark();
}

PicturePtr tsButton::lightIcon() const {
    return Icon.IsOk() ? std::make_shared<BundlePicture>(Icon) : nullptr;
}

PicturePtr tsButton::darkIcon() const {
    return IconDk.IsOk() ? std::make_shared<BundlePicture>(IconDk) : nullptr;
}

void tsButton::requestRepaint() {
    Refresh(true);
    // Every change of the pressed state repaints; listening clients hear of it here.
    AccessibleFace::notifyChecked(*this);
}

void tsButton::BuildIconsFromData() {
    std::vector<wxBitmap> dark;
    appendDecoded(IconData_x1Dk(), dark);
    appendDecoded(IconData_x2Dk(), dark);
    if (!dark.empty())
        IconDk = bundleOf(dark);

    std::vector<wxBitmap> light;
    appendDecoded(IconData_x1(), light);
    appendDecoded(IconData_x2(), light);
    if (!light.empty())
        Icon = bundleOf(light);
}

wxSize tsButton::DoGetBestSize() const {
    return FromDIP(wxSize(80, 38));
}

void tsButton::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    const wxSize size = GetClientSize();
    GraphicsContextSurface surface(*gc, size.x, size.y);
    handlePaint(surface);
    if (HasFocus())
        paintFocusMark(*gc, size);
}

void tsButton::paintFocusMark(wxGraphicsContext& gc, const wxSize& size) {
    // Inside the border, in the caption's colour, so it shows on every face and appearance.
    const Color colour = isDark() ? TextColorDk : TextColor;
    const int inset = BorderWidth() + 2;
    if (size.x <= 2 * inset + 2 || size.y <= 2 * inset + 2)
        return;
    wxPen pen(Appearance::toWx(colour), 2, wxPENSTYLE_SOLID);
    gc.SetPen(pen);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRectangle(inset, inset, size.x - 2 * inset - 1, size.y - 2 * inset - 1);
}

void tsButton::onLeftDown(wxMouseEvent& event) {
    if (handleMouseDown(event.GetX(), event.GetY())) {
        if (!HasCapture())
            CaptureMouse();
    } else {
        event.Skip();
    }
}

void tsButton::onLeftUp(wxMouseEvent& event) {
    // Let go of the pointer before the host hears of the click: its Action may open a menu.
    if (HasCapture())
        ReleaseMouse();
    wxWeakRef<tsButton> self(this);
    handleMouseUp(event.GetX(), event.GetY());
    // The Action may have run a menu or a dialog, and the pointer may be elsewhere by now.
    if (self)
        settleHover();
}

void tsButton::onEnter(wxMouseEvent&) {
    handleMouseEnter();
}

void tsButton::onLeave(wxMouseEvent&) {
    handleMouseExit();
}

void tsButton::onMotion(wxMouseEvent& event) {
    // Moving with the button held is a drag, which the button ignores.
    if (event.Dragging())
        return;
    handleMouseMove();
}

void tsButton::onWheel(wxMouseEvent& event) {
    event.Skip();
}

void tsButton::onCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the pointer in the middle of a press: treat it as the pointer leaving.
    handleMouseExit();
}

void tsButton::onWindowActivation(wxActivateEvent& event) {
    event.Skip();
    // Asked once the change has settled, when the pointer is where the user left it.
    CallAfter([self = wxWeakRef<tsButton>(this)] {
        if (self)
            self->settleHover();
    });
}

void tsButton::settleHover() {
    if (!mouseOver() && !mouseDown())
        return;
    if (HasCapture() && mouseDown())
        return;
    if (!IsShownOnScreen() || !GetClientRect().Contains(ScreenToClient(wxGetMousePosition())))
        handleMouseExit();
}
