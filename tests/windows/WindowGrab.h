#pragma once
// Reads what a window shows on the X display, children included, as an image; and saves it
// as a PNG when HTMLED_SCREENSHOT_DIR names a folder (for looking at the real thing).

#include <string>
#include <wx/image.h>

class wxWindow;

namespace testing_support {
/// The window's client area as the display shows it now.
wxImage grabClientArea(wxWindow* window);
/// The colour at (x, y) of `image` as 0xRRGGBB.
unsigned pixelAt(const wxImage& image, int x, int y);
/// Saves `image` as <HTMLED_SCREENSHOT_DIR>/<name>.png when that variable is set.
void saveScreenshot(const wxImage& image, const std::string& name);
} // namespace testing_support
