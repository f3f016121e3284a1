/*
 * Grabs a window's client area from the X root window, so whatever covers it on screen is grabbed
 * too, and copies it into a wxImage. It also reads single pixels as 0xRRGGBB and writes PNGs only
 * when HTMLED_SCREENSHOT_DIR is set and not empty.
 */
#include "WindowGrab.h"

#include <cstdlib>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace testing_support {

wxImage grabClientArea(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x,
                                                   origin.y, size.x, size.y);
    // A failed grab gives an invalid image; pixelAt then answers 0xFFFFFFFF and saveScreenshot
    // writes nothing.
    if (!pixbuf)
        return {};
    wxImage image(size.x, size.y);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Rows may be padded, so the row stride is used rather than width times channels; with
            // four channels the alpha byte is dropped.
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

unsigned pixelAt(const wxImage& image, int x, int y) {
    if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return 0xFFFFFFFFu;
    return (unsigned(image.GetRed(x, y)) << 16) | (unsigned(image.GetGreen(x, y)) << 8) |
           unsigned(image.GetBlue(x, y));
}

void saveScreenshot(const wxImage& image, const std::string& name) {
    const char* dir = std::getenv("HTMLED_SCREENSHOT_DIR");
    if (!dir || !*dir || !image.IsOk())
        return;
    // The PNG handler is registered on first use.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

} // namespace testing_support
