#pragma once
// Helpers for looking at real buttons on screen: a plain colour strip to put them on, and a
// copy of what the X server shows for a window.

#include <wx/image.h>
#include <wx/panel.h>

/// A panel that paints itself in one colour, standing in for the toolbar strip.
class ColourStrip : public wxPanel {
public:
    ColourStrip(wxWindow* parent, const wxColour& fill, const wxPoint& pos, const wxSize& size);
    void setFill(const wxColour& fill);

private:
    wxColour fill_;
};

/// What `window`'s client area looks like, drawn offscreen through the same paint handlers as
/// on screen, at the display's resolution.
wxImage grabClientArea(wxWindow* window);

/// What the X screen shows for `window`'s client area right now, one image pixel per screen
/// pixel.
wxImage grabFromScreen(wxWindow* window);
