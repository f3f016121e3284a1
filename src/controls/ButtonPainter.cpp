#include "ButtonPainter.h"

namespace {
Color pick(bool dark, Color light, Color darkColor) {
    return dark ? darkColor : light;
}
} // namespace

void ButtonPainter::paint() {
    PaintButton();
    PaintIcon();
    PaintText();
}

void ButtonPainter::PrepareText() {
    g_.setFont(b_.TextFont, b_.TextSize, b_.Bold);
}

void ButtonPainter::PaintButton() {
    // The caption font must be in place first: the face height depends on its line height.
    PrepareText();
    const double w = g_.width();
    const double h = g_.height();
    using Border = ButtonModel::Border;
    b_.mHeight = b_.CaptionPlacement == ButtonModel::Placement::BelowFace
                     ? h - g_.lineHeight() - b_.CaptionDeltaY
                     : h;
    const double face = b_.mHeight;

    if (b_.HasBackgroundColor) {
        g_.setColor(backgroundColor());
        const RectD r{0, 0, w, face};
        if (b_.BorderStyle == Border::RoundedRectangle)
            g_.fillRoundRect(r, static_cast<double>(b_.ArcSize), static_cast<double>(b_.ArcSize));
        else
            g_.fillRect(r);
        b_.mCurrentBackgroundColor = g_.color();
    }

    if (b_.BorderStyle == Border::None)
        return;
    g_.setColor(borderColor());
    g_.setPenSize(b_.BorderWidth());
    switch (b_.BorderStyle) {
    case Border::Rectangle:
        g_.strokeRect({0, 0, w, face});
        break;
    case Border::RoundedRectangle:
        g_.strokeRoundRect({0, 0, w, face}, static_cast<double>(b_.ArcSize),
                           static_cast<double>(b_.ArcSize));
        break;
    case Border::SideLines:
        // The side lines run the whole control height, past a shortened face.
        g_.drawLine({0, 0}, {0, h});
        g_.drawLine({w - 1, 0}, {w - 1, h});
        break;
    default:
        break;
    }
}

// Later states override earlier ones: latched over held over hover over normal.
Color ButtonPainter::backgroundColor() const {
    const bool dark = b_.isDark();
    Color c = pick(dark, b_.BackgroundColor, b_.BackgroundColorDk);
    if (b_.mMouseOver)
        c = pick(dark, b_.BackgroundColorHover, b_.BackgroundColorHoverDk);
    if (b_.mMouseDown)
        c = pick(dark, b_.BackgroundColorPressed, b_.BackgroundColorPressedDk);
    if (b_.mPressed)
        c = pick(dark, b_.BackgroundColorToggle, b_.BackgroundColorToggleDk);
    return c;
}

Color ButtonPainter::borderColor() const {
    const bool dark = b_.isDark();
    Color c = pick(dark, b_.BorderColor, b_.BorderColorDk);
    if (b_.mMouseOver)
        c = pick(dark, b_.BorderColorHover, b_.BorderColorHoverDk);
    if (b_.mMouseDown || b_.mPressed)
        c = pick(dark, b_.BorderColorPressed, b_.BorderColorPressedDk);
    return c;
}

RectD ButtonPainter::iconRect(double pictureWidth, double pictureHeight) const {
    double dw = pictureWidth;
    double dh = pictureHeight;
    const double face = b_.mHeight;
    if (b_.ScaleIcon) {
        // A square of the given share of the face, whatever the picture's proportions.
        const double s = b_.PercentOfButtonHeight / 100.0 * face;
        dw = s;
        dh = s;
    }
    const double border = b_.BorderWidth();
    double y = 0;
    using Placement = ButtonModel::Placement;
    using Align = ButtonModel::Align;
    switch (b_.IconPlacement) {
    case Placement::Centre:
        y = (face - dh) / 2 + b_.IconDeltaY;
        break;
    case Placement::Top:
        y = border + b_.IconDeltaY;
        break;
    case Placement::Bottom:
        y = face - dh - border + b_.IconDeltaY;
        break;
    default:
        break;
    }
    const double w = g_.width();
    double x = 0;
    switch (b_.IconAlign) {
    case Align::Centre:
        x = (w - dw) / 2 + b_.IconDeltaX;
        break;
    case Align::Left:
        x = border + b_.IconDeltaX;
        break;
    case Align::Right:
        x = w - dw - border + b_.IconDeltaX;
        break;
    default:
        break;
    }
    return {x, y, dw, dh};
}

void ButtonPainter::PaintIcon() {
    PicturePtr picture = b_.isDark() ? b_.darkIcon() : nullptr;
    if (!picture)
        picture = b_.lightIcon();
    if (!picture)
        return;
    const RectD dest = iconRect(picture->width(), picture->height());
    const RectD source{0, 0, picture->width(), picture->height()};
    if (b_.controlEnabled()) {
        g_.drawPicture(*picture, source, dest);
        return;
    }
    if (PicturePtr faded = b_.FadeIcon(picture, disabledIconFadePercent))
        g_.drawPicture(*faded, source, dest);
}

Color ButtonPainter::captionColor() const {
    const bool dark = b_.isDark();
    Color c;
    if (b_.controlEnabled()) {
        // A held sticky button keeps its normal caption; it only looks pressed once latched.
        const bool pressedLook =
            (b_.mMouseDown && b_.ButtonType != ButtonModel::Type::Sticky) || b_.mPressed;
        if (dark)
            c = pressedLook ? b_.TextColorPressedDk : b_.TextColorDk;
        else
            c = pressedLook ? b_.TextColorPressed : b_.TextColor;
    } else {
        c = Palette::buttonCaptionDisabled.in(dark);
    }
    if (b_.AutoTextColor)
        c = b_.ContrastColor(b_.mCurrentBackgroundColor);
    return c;
}

void ButtonPainter::PaintText() {
    g_.setColor(captionColor());
    WriteString(b_.Caption());
    b_.DrawMenuIndicator(g_);
}

void ButtonPainter::WriteString(const std::string& text) {
    const double tw = g_.textWidth(text);
    const double h2 = g_.textBlockHeight(text, 1000);
    const double descent = g_.lineHeight() - g_.fontAscent();
    const double w = g_.width();
    const double h = g_.height();
    const double border = b_.BorderWidth();

    using Placement = ButtonModel::Placement;
    using Align = ButtonModel::Align;
    double x = 0;
    switch (b_.CaptionAlign) {
    case Align::Centre:
        x = (w - tw) / 2;
        break;
    case Align::Left:
        x = border + b_.CaptionDeltaX;
        break;
    case Align::Right:
        x = w - tw - border + b_.CaptionDeltaX;
        if (b_.MenuStyle != ButtonModel::MenuIndicator::None)
            x -= menuIndicatorRoom;
        break;
    default:
        break;
    }

    double y = 0;
    switch (b_.CaptionPlacement) {
    case Placement::Centre:
        y = (b_.mHeight - h2) / 2 + b_.CaptionDeltaY + h2 - descent;
        break;
    case Placement::Top:
        y = b_.CaptionDeltaY + h2 - descent;
        break;
    case Placement::Bottom:
    case Placement::BelowFace:
        y = h - h2 + b_.CaptionDeltaY + h2 - descent;
        break;
    default:
        break;
    }
    g_.drawText(text, {x, y});
}

void ButtonPainter::drawMenuIndicator(DrawingSurface& g, ButtonModel::MenuIndicator menuStyle,
                                      int borderWidth) {
    using MenuIndicator = ButtonModel::MenuIndicator;
    const bool antialias = g.antialias();
    g.setAntialias(true);
    g.setPenSize(1);
    const double w = g.width();
    const double h = g.height();
    const Color c = g.color();
    switch (menuStyle) {
    case MenuIndicator::TriangleDown: {
        Figure down{{{{0, 0}, {3, 3}}, {{3, 3}, {6, 0}}, {{6, 0}, {0, 0}}}, c, c, 1, 100};
        g.drawFigure(down, {w - borderWidth - 11, h / 2});
        break;
    }
    case MenuIndicator::ChevronDown: {
        const double x0 = w - borderWidth - 11;
        const double y0 = h / 2 - 2;
        g.drawLine({x0, y0}, {x0 + 3, y0 + 4});
        g.drawLine({x0 + 6, y0}, {x0 + 3, y0 + 4});
        break;
    }
    case MenuIndicator::TriangleRight: {
        Figure right{{{{0, 0}, {0, 6}}, {{0, 6}, {3, 3}}, {{3, 3}, {0, 0}}}, c, c, 1, 100};
        g.drawFigure(right, {w - borderWidth - 9, h / 2 - 2});
        break;
    }
    default:
        break;
    }
    g.setAntialias(antialias);
}
