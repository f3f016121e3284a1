#include "ButtonModel.h"

#include "ButtonPainter.h"
#include "DebugLog.h"

void ButtonModel::BorderWidth(int v) {
    mBorderWidth = v;
    requestRepaint();
}

void ButtonModel::Caption(const std::string& v) {
    mCaption = v;
    requestRepaint();
}

void ButtonModel::DarkModeSupport(Mode v) {
    mDarkModeSupport = v;
    requestRepaint();
}

void ButtonModel::IconData_x1(const std::string& base64) {
    mIconData_x1 = base64;
    BuildIconsFromData();
    requestRepaint();
}

void ButtonModel::IconData_x1Dk(const std::string& base64) {
    mIconData_x1Dk = base64;
    BuildIconsFromData();
    requestRepaint();
}

void ButtonModel::IconData_x2(const std::string& base64) {
    mIconData_x2 = base64;
    BuildIconsFromData();
    requestRepaint();
}

void ButtonModel::IconData_x2Dk(const std::string& base64) {
    mIconData_x2Dk = base64;
    BuildIconsFromData();
    requestRepaint();
}

void ButtonModel::Visible(bool v) {
    mVisible = v;
    requestRepaint();
}

void ButtonModel::Pressed(bool v) {
    if (!v) {
        mStickyOnce = false;
        // A programmatic toggle change announces itself before the state moves, unlike a click.
        if (ButtonType == Type::Toggle && mPressed)
            raise(Action);
        mPressed = false;
        requestRepaint();
        return;
    }
    switch (ButtonType) {
    case Type::Normal:
        raise(Action);
        break;
    case Type::Toggle:
        if (!mPressed) {
            raise(Action);
            mPressed = true;
        }
        break;
    case Type::Sticky:
        mPressed = true;
        if (!mStickyOnce) {
            mStickyOnce = true;
            raise(Action);
        }
        break;
    default:
        break;
    }
    requestRepaint();
}

void ButtonModel::ResetButton() {
    mMouseOver = false;
    mMouseDown = false;
    raise(MouseExit);
    requestRepaint();
}

Color ButtonModel::ContrastColor(Color c) const {
    if (!HasBackgroundColor)
        return Palette::buttonCaption.in(isDark());
    // Summed in this order in double precision: a grey of 128 lands just below 128 and reads
    // as dark, which is what the design expects.
    double l = 0.299 * c.red();
    l += 0.587 * c.green();
    l += 0.114 * c.blue();
    const auto luminance = static_cast<std::int64_t>(l);
    return luminance > 127 ? Palette::captionOnLight : Palette::captionOnDark;
}

PicturePtr ButtonModel::FadeIcon(const PicturePtr& p, int amount) const {
    if (!p)
        return nullptr;
    return p->faded(amount);
}

void ButtonModel::DrawMenuIndicator(DrawingSurface& g) {
    ButtonPainter::drawMenuIndicator(g, MenuStyle, mBorderWidth);
}

bool ButtonModel::isActive() const {
    return controlEnabled() && ButtonType != Type::DisplayOnly;
}

bool ButtonModel::isDark() const {
    return mDarkModeSupport == Mode::Dark || (mDarkModeSupport == Mode::Auto && desktopIsDark());
}

bool ButtonModel::handleMouseDown(int x, int y) {
    if (!isActive())
        return false;
    mMouseDown = true;
    mMouseOver = false;
    requestRepaint();
    if (MouseDown)
        MouseDown(x, y);
    return true;
}

void ButtonModel::handleMouseEnter() {
    if (!isActive())
        return;
    mMouseOver = true;
    mMouseDown = false;
    raise(MouseEnter);
    requestRepaint();
}

void ButtonModel::handleMouseExit() {
    if (!isActive())
        return;
    mMouseOver = false;
    mMouseDown = false;
    raise(MouseExit);
    requestRepaint();
}

void ButtonModel::handleMouseMove() {
    if (!isActive())
        return;
    mMouseOver = true;
    requestRepaint();
}

void ButtonModel::handleMouseUp(int x, int y) {
    if (!isActive() || !mMouseDown)
        return;
    if (ButtonType == Type::Toggle)
        mPressed = !mPressed;
    else if (ButtonType == Type::Sticky)
        mPressed = true;
    mMouseDown = false;
    mMouseOver = true;
    requestRepaint();
    if (MouseUp)
        MouseUp(x, y);
    if (ButtonType != Type::Sticky) {
        raise(Action);
    } else if (!mStickyOnce) {
        mStickyOnce = true;
        raise(Action);
    }
}

void ButtonModel::handleOpening() {
    BuildIconsFromData();
    mMouseOver = false;
    mMouseDown = false;
    raise(Open);
}

void ButtonModel::handlePaint(DrawingSurface& g) {
    if (mVisible)
        ButtonPainter(*this, g).paint();
    else
        DebugLog::write("Not Visible");
    if (Paint)
        Paint(g);
}
