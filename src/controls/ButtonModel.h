#pragma once
// Everything of the toolbar button that is not pixels or toolkit: its properties with their
// defaults, the mouse state machine, the latching of toggle and sticky buttons, and the events it
// raises to its host. tsButton feeds it the platform's mouse and paint events; tests drive it
// directly. Painting is ButtonPainter's, through a DrawingSurface.

#include "Color.h"
#include "Picture.h"

#include <cstdint>
#include <functional>
#include <string>

class DrawingSurface;

class ButtonModel {
public:
    /// Normal: every click raises Action. Toggle: a click flips Pressed, then raises Action.
    /// Sticky: a click latches Pressed; Action only on the first until Pressed is set False.
    /// DisplayOnly: ignores the mouse. Any other value: clicks raise Action without latching,
    /// and setting Pressed True only repaints.
    enum class Type : std::int64_t { Normal = 0, Toggle = 1, Sticky = 2, DisplayOnly = 3 };
    /// Auto follows the desktop; Dark always paints dark; any other value always paints light.
    enum class Mode : std::int64_t { Auto = 0, Dark = 1 };

    ButtonModel() = default;
    virtual ~ButtonModel() = default;
    ButtonModel(const ButtonModel&) = delete;
    ButtonModel& operator=(const ButtonModel&) = delete;

    // Stored properties. Setting one does not repaint by itself.
    std::int64_t ArcSize = 0;
    bool AutoTextColor = false;
    Color BackgroundColor = 0xFFFFFF;
    Color BackgroundColorDk = 0x4C4C4C;
    Color BackgroundColorHover = 0xD7D7D7;
    Color BackgroundColorHoverDk = 0x2D2D2D;
    Color BackgroundColorPressed = 0x215BE5;
    Color BackgroundColorPressedDk = 0x215BE5;
    Color BackgroundColorToggle = 0x7591A2;
    Color BackgroundColorToggleDk = 0x7591A2;
    bool Bold = false;
    Color BorderColor = 0xB2B2B2;
    Color BorderColorDk = 0x5E5E5E;
    Color BorderColorHover = 0xB2B2B2;
    Color BorderColorHoverDk = 0x5E5E5E;
    Color BorderColorPressed = 0xB2B2B2;
    Color BorderColorPressedDk = 0xB2B2B2;
    /// 0 none, 1 rectangle, 2 rounded rectangle, 3 a line at the left and at the right edge.
    int BorderStyle = 0;
    Type ButtonType = Type::Normal;
    /// 0 centred, 1 left, 2 right.
    int CaptionAlign = 2;
    int CaptionDeltaX = 0;
    int CaptionDeltaY = 0;
    /// 0 centred on the face, 1 top, 2 bottom, 3 below the face (the face loses one text line).
    int CaptionPlacement = 0;
    bool HasBackgroundColor = false;
    /// 0 centred, 1 left, 2 right.
    int IconAlign = 1;
    int IconDeltaX = 0;
    int IconDeltaY = 0;
    /// 0 centred on the face, 1 top, 2 bottom.
    int IconPlacement = 0;
    /// The colour of the last background fill; painting writes it, AutoTextColor reads it.
    Color mCurrentBackgroundColor = 0x000000;
    /// 0 none, 1 triangle down, 2 chevron down, 3 triangle right. The button opens no menu.
    int MenuStyle = 0;
    int PercentOfButtonHeight = 75;
    bool ScaleIcon = false;
    Color TextColor = 0x000000;
    Color TextColorDk = 0xEEEEEE;
    Color TextColorPressed = 0x000000;
    Color TextColorPressedDk = 0xEEEEEE;
    std::string TextFont = "System";
    /// Points; 0 is the platform's default size.
    int TextSize = 0;

    // Computed properties: each setter stores and requests a repaint (Pressed: see its rules).
    int BorderWidth() const { return mBorderWidth; }
    void BorderWidth(int v);
    std::string Caption() const { return mCaption; }
    void Caption(const std::string& v);
    Mode DarkModeSupport() const { return mDarkModeSupport; }
    void DarkModeSupport(Mode v);
    std::string IconData_x1() const { return mIconData_x1; }
    void IconData_x1(const std::string& base64);
    std::string IconData_x1Dk() const { return mIconData_x1Dk; }
    void IconData_x1Dk(const std::string& base64);
    std::string IconData_x2() const { return mIconData_x2; }
    void IconData_x2(const std::string& base64);
    std::string IconData_x2Dk() const { return mIconData_x2Dk; }
    void IconData_x2Dk(const std::string& base64);
    bool Pressed() const { return mPressed; }
    /// False clears the sticky latch (a pressed toggle raises Action first, still reading True).
    /// True: Normal raises Action and stays False; Toggle raises Action before latching;
    /// Sticky latches and raises Action once; DisplayOnly only repaints.
    void Pressed(bool v);
    /// Whether the button draws its own face; the mouse does not consult it.
    bool Visible() const { return mVisible; }
    void Visible(bool v);

    // Events to the host. Each is raised after the state has changed; an unset one is dropped.
    std::function<void()> Action;
    std::function<void(int x, int y)> MouseDown;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> Open;
    std::function<void(DrawingSurface& g)> Paint;

    /// Back to idle (no hover, no held press), raises MouseExit. Pressed is left alone.
    virtual void ResetButton();
    /// Black or white, whichever reads better on `c`; without a background the appearance's
    /// default caption colour.
    virtual Color ContrastColor(Color c) const;
    /// A copy of `p` drawn at `amount` percent transparency; null for null.
    virtual PicturePtr FadeIcon(const PicturePtr& p, int amount) const;

    // Input from the platform, in control coordinates.
    /// True when the press was taken, so the release must come back to this button.
    bool handleMouseDown(int x, int y);
    void handleMouseEnter();
    void handleMouseExit();
    void handleMouseMove();
    void handleMouseUp(int x, int y);
    /// The control's opening: icons from data, idle state, then Open.
    void handleOpening();
    /// Draws the face (or logs "Not Visible"), then raises Paint.
    void handlePaint(DrawingSurface& g);

    /// Enabled and not DisplayOnly: only then does the mouse do anything.
    bool isActive() const;
    /// The dark appearance rule, asked afresh on every call.
    bool isDark() const;
    bool mouseOver() const { return mMouseOver; }
    bool mouseDown() const { return mMouseDown; }
    bool stickyOnce() const { return mStickyOnce; }
    /// The face height of the last paint.
    double faceHeight() const { return mHeight; }

    // What the host control provides; the defaults serve a model without a window.
    virtual bool controlEnabled() const { return true; }
    virtual bool desktopIsDark() const { return false; }
    virtual PicturePtr lightIcon() const { return nullptr; }
    virtual PicturePtr darkIcon() const { return nullptr; }

protected:
    /// Draws the indicator chosen by MenuStyle in the surface's current colour.
    virtual void DrawMenuIndicator(DrawingSurface& g);
    /// Invalidate the whole control; nothing is drawn before the next paint event.
    virtual void requestRepaint() {}
    /// Builds IconDk and Icon from the IconData strings; needs the toolkit's image decoder.
    virtual void BuildIconsFromData() {}

private:
    friend class ButtonPainter;

    void raise(const std::function<void()>& event) {
        if (event)
            event();
    }

    bool mMouseDown = false;
    bool mMouseOver = false;
    bool mPressed = false;
    bool mStickyOnce = false;
    double mHeight = 0;

    int mBorderWidth = 1;
    std::string mCaption = "\"Untitled\"";
    Mode mDarkModeSupport = Mode::Auto;
    std::string mIconData_x1;
    std::string mIconData_x1Dk;
    std::string mIconData_x2;
    std::string mIconData_x2Dk;
    bool mVisible = true;
};
