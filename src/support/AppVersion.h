#pragma once
// The program's version record and build date. Plain values, so every layer can read them
// without the application object or the toolkit; the windows turn the date into the
// toolkit's date type where they format it.

#include <string_view>

struct AppVersion {
    static constexpr int majorVersion = 1;
    static constexpr int minorVersion = 0;
    static constexpr int bugVersion = 0;
    /// The release stage, in the record's own numbering.
    enum class Stage : int { Development = 0, Alpha = 1, Beta = 2, Final = 3 };
    static constexpr Stage stageCode = Stage::Beta;
    static constexpr int nonReleaseVersion = 1;
    static constexpr std::string_view text = "1.0.0 (Beta 1)";
    /// Metadata handed to the toolkit with the record; nothing reads them back.
    static constexpr std::string_view shortText = "";
    static constexpr std::string_view displayName = "HTML Editor";

    /// A calendar date and a time of day, local time; month 1 is January.
    struct DateTime {
        int year, month, day, hour, minute, second;
        friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    };
    /// 1 February 2023 10:24:53 (3758091893 seconds after 1 January 1904).
    static constexpr DateTime buildDate{2023, 2, 1, 10, 24, 53};
};
