#pragma once
// Paints one ButtonModel onto a DrawingSurface: face, border, icon, caption and menu indicator.
// Everything is worked out afresh at each paint from the properties, the interaction state and
// the dark appearance rule; only the face height and the last background colour are kept, in
// the model.

#include "ButtonModel.h"
#include "DrawingSurface.h"

class ButtonPainter {
public:
    ButtonPainter(ButtonModel& button, DrawingSurface& g) : b_(button), g_(g) {}

    /// The face, then the icon, then the caption with its indicator.
    void paint();

    void PaintButton();
    void PrepareText();
    void PaintIcon();
    void PaintText();
    void WriteString(const std::string& text);

    /// Colours the current state calls for (the dark set when the rule says dark).
    Color backgroundColor() const;
    Color borderColor() const;
    Color captionColor() const;
    /// Where a picture of that size goes on the face (needs the face height of this paint).
    RectD iconRect(double pictureWidth, double pictureHeight) const;

    /// The three indicator figures, in the surface's current colour.
    static void drawMenuIndicator(DrawingSurface& g, ButtonModel::MenuIndicator menuStyle,
                                  int borderWidth);

    static constexpr int disabledIconFadePercent = 60;
    /// A right-aligned caption steps this far left to make room for a menu indicator.
    static constexpr double menuIndicatorRoom = 12;

private:
    ButtonModel& b_;
    DrawingSurface& g_;
};
