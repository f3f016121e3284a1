#include "BundlePicture.h"

#include <algorithm>
#include <wx/image.h>

double BundlePicture::width() const {
    return bundle_.GetDefaultSize().x;
}

double BundlePicture::height() const {
    return bundle_.GetDefaultSize().y;
}

namespace {
wxBitmap fadedBitmap(const wxBitmap& bitmap, int transparencyPercent) {
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const double keep = 1.0 - std::clamp(transparencyPercent, 0, 100) / 100.0;
    unsigned char* alpha = image.GetAlpha();
    const long count = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < count; ++i)
        alpha[i] = static_cast<unsigned char>(alpha[i] * keep + 0.5);
    wxBitmap result(image);
    result.SetScaleFactor(bitmap.GetScaleFactor());
    return result;
}
} // namespace

PicturePtr BundlePicture::faded(int transparencyPercent) const {
    // Every representation is faded, so the copy stays sharp on any display.
    const wxSize base = bundle_.GetDefaultSize();
    wxVector<wxBitmap> bitmaps;
    for (double scale : {1.0, 2.0}) {
        const wxSize pixels(static_cast<int>(base.x * scale), static_cast<int>(base.y * scale));
        wxBitmap b = bundle_.GetBitmap(pixels);
        if (b.IsOk())
            bitmaps.push_back(fadedBitmap(b, transparencyPercent));
    }
    return std::make_shared<BundlePicture>(wxBitmapBundle::FromBitmaps(bitmaps));
}
