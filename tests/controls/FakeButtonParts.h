#pragma once
// Test doubles for the button's core: a model whose host is simulated, a picture with a size,
// and a drawing surface that records every call.

#include "ButtonModel.h"
#include "DrawingSurface.h"

#include <memory>
#include <string>
#include <vector>

class FakePicture : public Picture {
public:
    FakePicture(double w, double h, int fade = 0) : w_(w), h_(h), fade_(fade) {}
    double width() const override { return w_; }
    double height() const override { return h_; }
    int fade() const { return fade_; }
    PicturePtr faded(int transparencyPercent) const override {
        return std::make_shared<FakePicture>(w_, h_, transparencyPercent);
    }

private:
    double w_;
    double h_;
    int fade_;
};

/// A model with its host simulated: enabled and dark are plain flags, repaints are counted.
class HostedButton : public ButtonModel {
public:
    bool enabled = true;
    bool desktopDark = false;
    int repaints = 0;
    int iconBuilds = 0;
    PicturePtr icon;
    PicturePtr iconDk;

    bool controlEnabled() const override { return enabled; }
    bool desktopIsDark() const override { return desktopDark; }
    PicturePtr lightIcon() const override { return icon; }
    PicturePtr darkIcon() const override { return iconDk; }

protected:
    void requestRepaint() override { ++repaints; }
    void BuildIconsFromData() override { ++iconBuilds; }
};

struct DrawOp {
    std::string
        kind; // fillRect, fillRoundRect, strokeRect, strokeRoundRect, line, text, picture, figure
    Color color;
    double penSize = 0;
    RectD rect;
    double arc = 0;
    PointD from;
    PointD to;
    std::string text;
    const Picture* picture = nullptr; // only for pictures that outlive the paint
    int pictureFade = -1;
    Figure figure;
    bool antialias = false;
};

/// Text metrics are fixed so geometry can be computed by hand: every character is 7 points
/// wide, a line is 16 high with an ascent of 12.
class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(double w, double h) : w_(w), h_(h) {}

    std::vector<DrawOp> ops;
    std::string fontName;
    double fontSize = -1;
    bool fontBold = false;
    bool aa = false;

    std::vector<DrawOp> opsOfKind(const std::string& kind) const {
        std::vector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setColor(Color c) override { color_ = c; }
    Color color() const override { return color_; }
    void setPenSize(double size) override { pen_ = size; }
    bool antialias() const override { return aa; }
    void setAntialias(bool on) override { aa = on; }
    void setFont(const std::string& name, double size, bool bold) override {
        fontName = name;
        fontSize = size;
        fontBold = bold;
    }
    double lineHeight() const override { return 16; }
    double fontAscent() const override { return 12; }
    double textWidth(const std::string& text) const override { return 7.0 * text.size(); }
    double textBlockHeight(const std::string&, double) const override { return 16; }
    void fillRect(const RectD& r) override { push("fillRect", r); }
    void fillRoundRect(const RectD& r, double aw, double) override {
        push("fillRoundRect", r).arc = aw;
    }
    void strokeRect(const RectD& r) override { push("strokeRect", r); }
    void strokeRoundRect(const RectD& r, double aw, double) override {
        push("strokeRoundRect", r).arc = aw;
    }
    void drawLine(PointD from, PointD to) override {
        DrawOp& op = push("line", {});
        op.from = from;
        op.to = to;
    }
    void drawText(const std::string& text, PointD baseline) override {
        DrawOp& op = push("text", {});
        op.text = text;
        op.from = baseline;
    }
    void drawPicture(const Picture& p, const RectD&, const RectD& dest) override {
        DrawOp& op = push("picture", dest);
        op.picture = &p;
        if (const auto* fake = dynamic_cast<const FakePicture*>(&p))
            op.pictureFade = fake->fade();
    }
    void drawFigure(const Figure& f, PointD origin) override {
        DrawOp& op = push("figure", {});
        op.figure = f;
        op.from = origin;
    }

private:
    DrawOp& push(const std::string& kind, const RectD& r) {
        DrawOp op;
        op.kind = kind;
        op.color = color_;
        op.penSize = pen_;
        op.rect = r;
        op.antialias = aa;
        ops.push_back(op);
        return ops.back();
    }

    double w_;
    double h_;
    Color color_;
    double pen_ = 1;
};
