#pragma once
// A picture as the button's painting code sees it: an opaque image with a size in points.
// The toolkit side supplies the real ones (BundlePicture); tests supply fakes.

#include <memory>

class Picture;
using PicturePtr = std::shared_ptr<const Picture>;

class Picture {
public:
    virtual ~Picture() = default;
    /// Logical size in points.
    virtual double width() const = 0;
    virtual double height() const = 0;
    /// A new copy drawn at `transparencyPercent` (0 opaque, 100 invisible).
    virtual PicturePtr faded(int transparencyPercent) const = 0;
};
