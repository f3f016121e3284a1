#pragma once
// DrawingSurface over a wxGraphicsContext, in points (the context's logical units). A host that
// handles tsButton's Paint event reaches the context through context().

#include "DrawingSurface.h"

#include <wx/font.h>

class wxGraphicsContext;

class GraphicsContextSurface : public DrawingSurface {
public:
    /// The context is referenced, not owned. `width`/`height` are the painted area in points.
    GraphicsContextSurface(wxGraphicsContext& gc, double width, double height);

    wxGraphicsContext& context() { return gc_; }
    /// The font setFont chooses for these values.
    static wxFont fontFor(const std::string& name, double size, bool bold);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setColor(Color c) override { color_ = c; }
    Color color() const override { return color_; }
    void setPenSize(double size) override { penSize_ = size; }
    bool antialias() const override;
    void setAntialias(bool on) override;
    void setFont(const std::string& name, double size, bool bold) override;
    double lineHeight() const override;
    double fontAscent() const override;
    double textWidth(const std::string& text) const override;
    double textBlockHeight(const std::string& text, double wrapWidth) const override;
    void fillRect(const RectD& r) override;
    void fillRoundRect(const RectD& r, double arcWidth, double arcHeight) override;
    void strokeRect(const RectD& r) override;
    void strokeRoundRect(const RectD& r, double arcWidth, double arcHeight) override;
    void drawLine(PointD from, PointD to) override;
    void drawText(const std::string& text, PointD baseline) override;
    void drawPicture(const Picture& p, const RectD& source, const RectD& dest) override;
    void drawFigure(const Figure& f, PointD origin) override;

private:
    void applyFont() const;

    wxGraphicsContext& gc_;
    double width_;
    double height_;
    Color color_;
    double penSize_ = 1;
    wxFont font_;
};
