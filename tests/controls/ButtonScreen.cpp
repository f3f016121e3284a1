#include "ButtonScreen.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

ColourStrip::ColourStrip(wxWindow* parent, const wxColour& fill, const wxPoint& pos,
                         const wxSize& size)
    : fill_(fill) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, pos, size, wxBORDER_NONE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(fill_));
        dc.Clear();
    });
}

void ColourStrip::setFill(const wxColour& fill) {
    fill_ = fill;
    Refresh();
}

wxImage grabClientArea(wxWindow* window) {
    // The whole top-level window is drawn into an image through GTK's own drawing path (the
    // same paint handlers as on screen), then cut to the window.
    wxWindow* top = wxGetTopLevelParent(window);
    GtkWidget* topWidget = top->GetHandle();
    const int width = gtk_widget_get_allocated_width(topWidget);
    const int height = gtk_widget_get_allocated_height(topWidget);
    const double scale = top->GetContentScaleFactor();
    const int pixelWidth = static_cast<int>(width * scale);
    const int pixelHeight = static_cast<int>(height * scale);

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(topWidget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(window->GetHandle(), topWidget, 0, 0, &x, &y);
    const wxSize size = window->GetClientSize();
    const int w = static_cast<int>(size.x * scale);
    const int h = static_cast<int>(size.y * scale);
    const int x0 = static_cast<int>(x * scale);
    const int y0 = static_cast<int>(y * scale);

    wxImage image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < h && y0 + row < pixelHeight; ++row) {
        for (int col = 0; col < w && x0 + col < pixelWidth; ++col) {
            const auto pixel =
                *reinterpret_cast<const uint32_t*>(data + (y0 + row) * stride + (x0 + col) * 4);
            image.SetRGB(col, row, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

wxImage grabFromScreen(wxWindow* window) {
    // Straight from the root window: wxScreenDC hands back stale pixels under Xvfb.
    GdkDisplay* display = gdk_display_get_default();
    gdk_display_sync(display);
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x,
                                                   origin.y, size.x, size.y);
    if (!pixbuf)
        return wxImage();
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    wxImage image(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const guchar* p = data + row * stride + col * channels;
            image.SetRGB(col, row, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}
