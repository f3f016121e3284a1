#pragma once
// Everything of the toolbar button that is not pixels or toolkit: its properties with their
// defaults, the mouse state machine, the latching of toggle and sticky buttons, and the events it
// raises to its host. tsButton feeds it the platform's mouse and paint events; tests drive it
// directly. Painting is ButtonPainter's, through a DrawingSurface.

#include "Appearance.h"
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
    /// BorderStyle: a rounded rectangle also rounds the background; the side lines are one
    /// vertical line at the left edge and one at the right, over the whole control height.
    enum class Border : int { None = 0, Rectangle = 1, RoundedRectangle = 2, SideLines = 3 };
    /// CaptionAlign and IconAlign, across the face.
    enum class Align : int { Centre = 0, Left = 1, Right = 2 };
    /// CaptionPlacement and IconPlacement, down the face. BelowFace is a caption's only: the
    /// face loses one text line and the caption takes it.
    enum class Placement : int { Centre = 0, Top = 1, Bottom = 2, BelowFace = 3 };
    /// MenuStyle: the indicator drawn right of the caption. The button opens no menu itself.
    enum class MenuIndicator : int {
        None = 0,
        TriangleDown = 1,
        ChevronDown = 2,
        TriangleRight = 3
    };
    // Any other value of these codes is kept and painted as the painting rules say for one
    // they do not name.

    ButtonModel() = default;
    virtual ~ButtonModel() = default;
    ButtonModel(const ButtonModel&) = delete;
    ButtonModel& operator=(const ButtonModel&) = delete;

    // Stored properties. Setting one does not repaint by itself.
    std::int64_t ArcSize = 0;
    bool AutoTextColor = false;
    Color BackgroundColor = Palette::buttonFace.light;
    Color BackgroundColorDk = Palette::buttonFace.dark;
    Color BackgroundColorHover = Palette::buttonFaceHover.light;
    Color BackgroundColorHoverDk = Palette::buttonFaceHover.dark;
    Color BackgroundColorPressed = Palette::buttonFacePressed.light;
    Color BackgroundColorPressedDk = Palette::buttonFacePressed.dark;
    Color BackgroundColorToggle = Palette::buttonFaceLatched.light;
    Color BackgroundColorToggleDk = Palette::buttonFaceLatched.dark;
    bool Bold = false;
    Color BorderColor = Palette::buttonBorder.light;
    Color BorderColorDk = Palette::buttonBorder.dark;
    Color BorderColorHover = Palette::buttonBorder.light;
    Color BorderColorHoverDk = Palette::buttonBorder.dark;
    Color BorderColorPressed = Palette::buttonBorderPressed.light;
    Color BorderColorPressedDk = Palette::buttonBorderPressed.dark;
    Border BorderStyle = Border::None;
    Type ButtonType = Type::Normal;
    Align CaptionAlign = Align::Right;
    int CaptionDeltaX = 0;
    int CaptionDeltaY = 0;
    Placement CaptionPlacement = Placement::Centre;
    bool HasBackgroundColor = false;
    Align IconAlign = Align::Left;
    int IconDeltaX = 0;
    int IconDeltaY = 0;
    Placement IconPlacement = Placement::Centre;
    /// The colour of the last background fill; painting writes it, AutoTextColor reads it.
    Color mCurrentBackgroundColor = 0x000000;
    MenuIndicator MenuStyle = MenuIndicator::None;
    int PercentOfButtonHeight = 75;
    bool ScaleIcon = false;
    Color TextColor = Palette::buttonCaption.light;
    Color TextColorDk = Palette::buttonCaption.dark;
    Color TextColorPressed = Palette::buttonCaption.light;
    Color TextColorPressedDk = Palette::buttonCaption.dark;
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
