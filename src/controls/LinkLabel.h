#pragma once
// A text label that acts as a hyperlink: link colour at rest, highlight colour and a pointing
// hand while the pointer is over it or a press is held, and a completed click (released
// strictly inside the label) opens `URL` with the user's default application.
//
// Built on wx's generic static text, which (unlike the GTK label) is a real window: it gets
// enter, leave and button events and shows its own cursor. It paints its own background, so
// a host drawing behind it sets the label's background colour to match.
//
// It is a Tab stop: with the keyboard focus it shows the highlight colour, and Enter or Space
// opens the address. Assistive technologies see a link named by its text, described by its
// address, with a click action.
//
// Use: create it, set the properties, attach the handlers. The opening (underline, link colour,
// Open event) runs on the next turn of the event loop, after the owner's setup.

#include "Appearance.h"

#include <functional>
#include <string>
// The platform label first: the generic header alone leaves wxStaticText undefined for
// everyone who includes it later.
// clang-format off
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
// clang-format on

class LinkLabel : public wxGenericStaticText {
public:
    LinkLabel(wxWindow* parent, wxWindowID id, const wxString& label,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = 0);
    ~LinkLabel() override;

    Color HighlightColor = Palette::linkHighlightDefault;
    Color LinkColor = Palette::linkDefault;
    /// Read once, at the opening.
    bool UnderlineLink = true;
    /// The address a completed click hands to the operating system.
    std::string URL;

    std::function<void(int x, int y)> MouseDown;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> Open;

    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

    /// Runs the opening now unless it already ran.
    void RunOpening();

    /// Whether a release at (x, y) on a label of this size completes a click: strictly
    /// inside, so a release on an edge opens nothing.
    static bool releaseIsInside(int x, int y, int width, int height);

    /// Replaces the real opening of addresses (the default browser) so tests can see it;
    /// an empty handler restores the real one.
    static void setUrlOpenerForTesting(std::function<void(const std::string&)> opener);

private:
    void showColor(Color color);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onFocusChange(wxFocusEvent& event);

    bool opened_ = false;
};
