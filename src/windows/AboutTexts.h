#pragma once
// The About window's texts and colours, without the toolkit: what each label says and how
// the window looks in the light and the dark appearance.

#include "Color.h"

#include <string>
#include <string_view>

namespace AboutTexts {

inline constexpr std::string_view title = "About HTML Editor";
inline constexpr std::string_view productName = "HTML Editor";
inline constexpr std::string_view productLine = "Veltrane's Zelmora HTML Editor";
inline constexpr std::string_view makerAddress = "https://veltrane.example/";

/// "Version " directly followed by the version text.
std::string versionLine(std::string_view versionText);
/// The line naming the maker and the year the program was built.
std::string copyrightLine(int buildYear);
/// The build date line, the copyright line, an empty line and the editor's version, joined
/// with line feeds; `longBuildDate` is the date as the user's locale writes it in full.
std::string details(std::string_view longBuildDate, int buildYear, std::string_view ckVersion);

struct Colours {
    Color canvas;
    Color heading; // Label1, Label2 and Label_Version
    Color details; // Label3
    Color link;    // LinkLabel1, at rest and hovered alike
};

/// Black headings would vanish on the dark fill, and the link's blue is too dim there to read
/// comfortably, so the dark set lightens both.
Colours colours(bool dark);

} // namespace AboutTexts
