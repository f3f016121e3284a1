#pragma once
// An opaque RGB colour, written 0xRRGGBB. Converts implicitly from that number so that
// properties read like their design values: `button.BackgroundColor = 0xEFEFEF;`.

#include <cstdint>

struct Color {
    std::uint32_t rgb = 0;

    constexpr Color() = default;
    constexpr Color(std::uint32_t value) : rgb(value & 0xFFFFFFu) {}

    constexpr int red() const { return static_cast<int>((rgb >> 16) & 0xFF); }
    constexpr int green() const { return static_cast<int>((rgb >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>(rgb & 0xFF); }

    static constexpr Color fromRgb(int r, int g, int b) {
        return Color((static_cast<std::uint32_t>(r & 0xFF) << 16) |
                     (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                     static_cast<std::uint32_t>(b & 0xFF));
    }

    friend constexpr bool operator==(Color a, Color b) { return a.rgb == b.rgb; }
};
