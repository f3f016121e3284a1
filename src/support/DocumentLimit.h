#pragma once
// The largest document the program handles, in bytes: the editor's channel takes nothing
// longer from the page, so a file above it is refused before it is read, and a larger old
// file is not kept in memory while a save rewrites it. One number for every side.

#include <cstddef>
#include <string>

namespace DocumentLimit {

inline constexpr size_t maxBytes = size_t{64} << 20;

/// The limit as the user reads it ("64 MiB").
inline std::string text() {
    constexpr size_t mib = size_t{1} << 20;
    if (maxBytes % mib == 0)
        return std::to_string(maxBytes / mib) + " MiB";
    return std::to_string(maxBytes) + " bytes";
}

} // namespace DocumentLimit
