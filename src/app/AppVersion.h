#pragma once
// The program's version record and build date, readable without the application object so the
// windows can show them in tests that run without it.

#include <string_view>
#include <wx/datetime.h>

struct AppVersion {
    static constexpr int majorVersion = 1;
    static constexpr int minorVersion = 0;
    static constexpr int bugVersion = 0;
    /// 0 development, 1 alpha, 2 beta, 3 final.
    static constexpr int stageCode = 2;
    static constexpr int nonReleaseVersion = 1;
    static constexpr std::string_view text = "1.0.0 (Beta 1)";
    /// Metadata handed to the toolkit with the record; nothing reads them back.
    static constexpr std::string_view shortText = "";
    static constexpr std::string_view displayName = "HTML Editor";

    /// 1 February 2023 10:24:53 (3758091893 seconds after 1 January 1904); a new object per call.
    static wxDateTime BuildDate() { return wxDateTime(1, wxDateTime::Feb, 2023, 10, 24, 53); }
};
