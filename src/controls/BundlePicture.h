#pragma once
// A Picture backed by a wxBitmapBundle, so the painting code can draw toolbar icons at the
// display's resolution without knowing wx.

#include "Picture.h"

#include <wx/bmpbndl.h>

class BundlePicture : public Picture {
public:
    explicit BundlePicture(const wxBitmapBundle& bundle) : bundle_(bundle) {}

    const wxBitmapBundle& bundle() const { return bundle_; }
    double width() const override;
    double height() const override;
    PicturePtr faded(int transparencyPercent) const override;

private:
    wxBitmapBundle bundle_;
};
