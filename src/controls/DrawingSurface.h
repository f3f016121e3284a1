#pragma once
// The small set of drawing operations the button paints with. Coordinates are points, origin at
// the top left corner, and name pixel cells: a one-point line at x = 0 covers the first column,
// a stroked rectangle lies inside its bounds. GraphicsContextSurface implements it over
// wxGraphicsContext; tests record the calls.

#include "Color.h"
#include "Picture.h"

#include <string>
#include <vector>

struct PointD {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const RectD&, const RectD&) = default;
};

/// A closed figure made of line segments, relative to an origin given when it is drawn.
struct Figure {
    struct Segment {
        PointD from;
        PointD to;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    std::vector<Segment> segments;
    Color fill;
    Color outline;
    double outlineWidth = 1;
    double outlineOpacityPercent = 100;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual double width() const = 0;
    virtual double height() const = 0;

    /// The colour of the next fill, stroke or text.
    virtual void setColor(Color c) = 0;
    virtual Color color() const = 0;
    virtual void setPenSize(double size) = 0;
    virtual bool antialias() const = 0;
    virtual void setAntialias(bool on) = 0;

    /// `size` 0 keeps the platform's default size; the name "System" is the system font.
    virtual void setFont(const std::string& name, double size, bool bold) = 0;
    virtual double lineHeight() const = 0;
    virtual double fontAscent() const = 0;
    virtual double textWidth(const std::string& text) const = 0;
    virtual double textBlockHeight(const std::string& text, double wrapWidth) const = 0;

    virtual void fillRect(const RectD& r) = 0;
    virtual void fillRoundRect(const RectD& r, double arcWidth, double arcHeight) = 0;
    virtual void strokeRect(const RectD& r) = 0;
    virtual void strokeRoundRect(const RectD& r, double arcWidth, double arcHeight) = 0;
    virtual void drawLine(PointD from, PointD to) = 0;
    /// Draws one line of text with its baseline at `baseline.y`.
    virtual void drawText(const std::string& text, PointD baseline) = 0;
    virtual void drawPicture(const Picture& p, const RectD& source, const RectD& dest) = 0;
    virtual void drawFigure(const Figure& f, PointD origin) = 0;
};
