#pragma once
// The owner-drawn toolbar button. A thin wx window around ButtonModel (properties, events, mouse
// state machine): it forwards the mouse to the model, paints through wxGraphicsContext, lets its
// parent show through where it does not paint, and stays out of the Tab order: it takes the
// keyboard focus only when its window hands it over (takeKeyboardFocus), and then shows a focus
// mark and answers Space and Enter (and Down when it has a menu) as a click.
// Assistive technologies see it as a push button (a toggle button when Sticky) named by its
// caption, described by its tooltip, with a click action.
//
// Use: create it, assign Icon, set the design values (ButtonType before Pressed), then attach the
// event handlers (Action, MouseDown, ...). Colours are Color values, 0xRRGGBB.
// The opening (icons from IconData, Open event) runs on the next turn of the event loop.
// A Paint handler gets the DrawingSurface the face was drawn on; on this control it is a
// GraphicsContextSurface, whose context() is the wxGraphicsContext of the paint.

#include "ButtonModel.h"

#include <wx/bmpbndl.h>
#include <wx/window.h>

class wxGraphicsContext;

class tsButton : public wxWindow, public ButtonModel {
public:
    tsButton(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
    ~tsButton() override;

    /// Icon for the light appearance, and for the dark one when IconDk is empty.
    wxBitmapBundle Icon;
    /// Icon for the dark appearance.
    wxBitmapBundle IconDk;

    /// Runs the opening now unless it already ran (it otherwise runs on the next event turn).
    void RunOpening();

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    bool Enable(bool enable = true) override;

    /// Does what a completed click does, for the keyboard and assistive technologies;
    /// nothing on a disabled or display-only button.
    void Click();
    /// Moves the keyboard focus here, though the button is no Tab stop; it lets go of its
    /// focusability again when the focus leaves.
    void takeKeyboardFocus();

    /// The width a left-aligned caption needs: its offset, its text in the caption font, and
    /// the menu indicator after it when there is one.
    int captionWidthNeeded() const;

    bool controlEnabled() const override;
    bool desktopIsDark() const override;
    PicturePtr lightIcon() const override;
    PicturePtr darkIcon() const override;

protected:
    void requestRepaint() override;
    void BuildIconsFromData() override;
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onWindowActivation(wxActivateEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onFocusChange(wxFocusEvent& event);
    void paintFocusMark(wxGraphicsContext& gc, const wxSize& size);
    /// Leaves the hover look unless the pointer is over the button now.
    void settleHover();

    bool opened_ = false;
};
