#pragma once
// The About window's texts, without the toolkit: what each label says. Its colours are the
// palette's about* pairs (Appearance.h).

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

} // namespace AboutTexts
