#include "GraphicsContextSurface.h"

#include "AppearanceWx.h"
#include "BundlePicture.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace {
using Appearance::toWx;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    if (lines.empty())
        lines.emplace_back();
    return lines;
}
} // namespace

GraphicsContextSurface::GraphicsContextSurface(wxGraphicsContext& gc, double width, double height)
    : gc_(gc), width_(width), height_(height),
      font_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)) {
    // The half-point shift for crisp thin lines is done here, explicitly, for every pen size.
    gc_.DisableOffset();
    applyFont();
}

bool GraphicsContextSurface::antialias() const {
    return gc_.GetAntialiasMode() != wxANTIALIAS_NONE;
}

void GraphicsContextSurface::setAntialias(bool on) {
    gc_.SetAntialiasMode(on ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
}

wxFont GraphicsContextSurface::fontFor(const std::string& name, double size, bool bold) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (name != "System" && !name.empty())
        font.SetFaceName(wxString::FromUTF8(name));
    if (size > 0)
        font.SetFractionalPointSize(size);
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    return font;
}

void GraphicsContextSurface::setFont(const std::string& name, double size, bool bold) {
    font_ = fontFor(name, size, bold);
    applyFont();
}

void GraphicsContextSurface::applyFont() const {
    // The context binds the text colour to the font, so it is set again before each text.
    gc_.SetFont(font_, toWx(color_));
}

double GraphicsContextSurface::lineHeight() const {
    wxDouble w = 0, h = 0, descent = 0, leading = 0;
    gc_.GetTextExtent("Ag", &w, &h, &descent, &leading);
    return h;
}

double GraphicsContextSurface::fontAscent() const {
    wxDouble w = 0, h = 0, descent = 0, leading = 0;
    gc_.GetTextExtent("Ag", &w, &h, &descent, &leading);
    return h - descent;
}

double GraphicsContextSurface::textWidth(const std::string& text) const {
    wxDouble w = 0, h = 0;
    gc_.GetTextExtent(wxString::FromUTF8(text), &w, &h);
    return w;
}

double GraphicsContextSurface::textBlockHeight(const std::string& text, double wrapWidth) const {
    // Each line of the text takes as many rows as its width needs at the wrap width.
    double rows = 0;
    for (const std::string& line : linesOf(text)) {
        const double w = textWidth(line);
        rows += wrapWidth > 0 ? std::max(1.0, std::ceil(w / wrapWidth)) : 1.0;
    }
    return rows * lineHeight();
}

void GraphicsContextSurface::fillRect(const RectD& r) {
    gc_.SetPen(*wxTRANSPARENT_PEN);
    gc_.SetBrush(wxBrush(toWx(color_)));
    gc_.DrawRectangle(r.x, r.y, r.width, r.height);
}

void GraphicsContextSurface::fillRoundRect(const RectD& r, double arcWidth, double arcHeight) {
    gc_.SetPen(*wxTRANSPARENT_PEN);
    gc_.SetBrush(wxBrush(toWx(color_)));
    // The context rounds with one radius; an arc of width a has radius a / 2.
    gc_.DrawRoundedRectangle(r.x, r.y, r.width, r.height, std::min(arcWidth, arcHeight) / 2);
}

void GraphicsContextSurface::strokeRect(const RectD& r) {
    // The stroke lies inside the bounds, so a one-point border covers the outermost pixels.
    const double half = penSize_ / 2;
    gc_.SetPen(gc_.CreatePen(wxGraphicsPenInfo(toWx(color_)).Width(penSize_)));
    gc_.SetBrush(*wxTRANSPARENT_BRUSH);
    gc_.DrawRectangle(r.x + half, r.y + half, r.width - penSize_, r.height - penSize_);
}

void GraphicsContextSurface::strokeRoundRect(const RectD& r, double arcWidth, double arcHeight) {
    const double half = penSize_ / 2;
    gc_.SetPen(gc_.CreatePen(wxGraphicsPenInfo(toWx(color_)).Width(penSize_)));
    gc_.SetBrush(*wxTRANSPARENT_BRUSH);
    gc_.DrawRoundedRectangle(r.x + half, r.y + half, r.width - penSize_, r.height - penSize_,
                             std::min(arcWidth, arcHeight) / 2);
}

void GraphicsContextSurface::drawLine(PointD from, PointD to) {
    // Coordinates name pixel cells: the pen runs through the middle of the cell.
    const double half = penSize_ / 2;
    gc_.SetPen(gc_.CreatePen(wxGraphicsPenInfo(toWx(color_)).Width(penSize_)));
    gc_.StrokeLine(from.x + half, from.y + half, to.x + half, to.y + half);
}

void GraphicsContextSurface::drawText(const std::string& text, PointD baseline) {
    applyFont();
    gc_.DrawText(wxString::FromUTF8(text), baseline.x, baseline.y - fontAscent());
}

void GraphicsContextSurface::drawPicture(const Picture& p, const RectD& source, const RectD& dest) {
    const auto* bundlePicture = dynamic_cast<const BundlePicture*>(&p);
    if (!bundlePicture || dest.width <= 0 || dest.height <= 0)
        return;
    // Ask the bundle for the pixels the destination takes on this display.
    const double scale = gc_.GetContentScaleFactor();
    const wxSize pixels(static_cast<int>(std::ceil(dest.width * scale)),
                        static_cast<int>(std::ceil(dest.height * scale)));
    wxBitmap bitmap = bundlePicture->bundle().GetBitmap(pixels);
    if (!bitmap.IsOk())
        return;
    if (source.x != 0 || source.y != 0 || source.width != p.width() ||
        source.height != p.height()) {
        const double sx = bitmap.GetWidth() / p.width();
        const double sy = bitmap.GetHeight() / p.height();
        const wxRect part(static_cast<int>(source.x * sx), static_cast<int>(source.y * sy),
                          static_cast<int>(source.width * sx),
                          static_cast<int>(source.height * sy));
        bitmap = bitmap.GetSubBitmap(part.Intersect(wxRect(bitmap.GetSize())));
    }
    gc_.DrawBitmap(bitmap, dest.x, dest.y, dest.width, dest.height);
}

void GraphicsContextSurface::drawFigure(const Figure& f, PointD origin) {
    if (f.segments.empty())
        return;
    wxGraphicsPath path = gc_.CreatePath();
    path.MoveToPoint(origin.x + f.segments.front().from.x, origin.y + f.segments.front().from.y);
    for (const Figure::Segment& s : f.segments)
        path.AddLineToPoint(origin.x + s.to.x, origin.y + s.to.y);
    path.CloseSubpath();
    const auto alpha = static_cast<unsigned char>(
        std::clamp(f.outlineOpacityPercent, 0.0, 100.0) * 255 / 100 + 0.5);
    gc_.SetBrush(wxBrush(toWx(f.fill)));
    gc_.SetPen(gc_.CreatePen(wxGraphicsPenInfo(toWx(f.outline, alpha)).Width(f.outlineWidth)));
    gc_.DrawPath(path);
}
