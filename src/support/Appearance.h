#pragma once
// The appearance's toolkit-free half: every colour the program paints with, named once with
// its light and its dark value, and the editor skin that goes with each appearance. Whether
// the desktop is dark now is the toolkit's to say (AppearanceWx.h in controls/), which also
// turns these colours into the toolkit's.

#include "Color.h"

#include <string_view>

/// One named colour in both appearances.
struct ColourPair {
    Color light;
    Color dark;
    constexpr Color in(bool darkAppearance) const { return darkAppearance ? dark : light; }
};

namespace Palette {

// The main window's strips and the toolbar buttons on them. An idle button takes the strip's
// fill and rule, so only its icon and caption stand out.
inline constexpr ColourPair stripFill{0xEFEFEF, 0x1B1B1B};
inline constexpr ColourPair stripRule{0xD8D8D8, 0x2A2A2A};
inline constexpr ColourPair toolbarCaption{0x636363, 0xE4E4E4};
inline constexpr ColourPair toolbarFaceHover{0xF4F4F4, 0x000000};
inline constexpr ColourPair toolbarFacePressed{0xFFFFFF, 0x3D3D3D};
/// The footer's version line keeps its grey in both appearances.
inline constexpr ColourPair versionLine{0x636363, 0x636363};
/// Behind the editor view while its page loads; the page itself is transparent.
inline constexpr ColourPair editorBackground{0xA38585, 0xA38585};
/// The plain-text page is paper-like in both appearances.
inline constexpr ColourPair textAreaFill{0xFFFFFF, 0xFFFFFF};
inline constexpr ColourPair textAreaText{0x000000, 0x000000};

// The About window's upper area. Black headings would vanish on the dark fill, and the
// link's blue is too dim there to read comfortably, so the dark set lightens both.
inline constexpr ColourPair aboutCanvas{0xFEFEFE, 0x161616};
inline constexpr ColourPair aboutHeading{0x000000, 0xE4E4E4};
inline constexpr ColourPair aboutDetails{0x969696, 0x969696};
inline constexpr ColourPair aboutLink{0x006BFF, 0x3D8BFF};

// A toolbar button's own defaults, before its host gives it colours of its own.
inline constexpr ColourPair buttonFace{0xFFFFFF, 0x4C4C4C};
inline constexpr ColourPair buttonFaceHover{0xD7D7D7, 0x2D2D2D};
inline constexpr ColourPair buttonFacePressed{0x215BE5, 0x215BE5};
inline constexpr ColourPair buttonFaceLatched{0x7591A2, 0x7591A2};
inline constexpr ColourPair buttonBorder{0xB2B2B2, 0x5E5E5E};
inline constexpr ColourPair buttonBorderPressed{0xB2B2B2, 0xB2B2B2};
inline constexpr ColourPair buttonCaption{0x000000, 0xEEEEEE};
inline constexpr ColourPair buttonCaptionDisabled{0x909090, 0x7E7E7E};
/// The two captions a button picks between for contrast with its face.
inline constexpr Color captionOnLight = 0x000000;
inline constexpr Color captionOnDark = 0xFFFFFF;

// A link label's defaults.
inline constexpr Color linkDefault = 0x0000FF;
inline constexpr Color linkHighlightDefault = 0xFF0000;

} // namespace Palette

namespace Appearance {

/// The CKEditor skin for the appearance: "moono-dark" for dark, else "moono-lisa".
std::string_view editorSkin(bool dark);

} // namespace Appearance
