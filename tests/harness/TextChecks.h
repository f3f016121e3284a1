#pragma once
// The one text check nearly every test makes.

#include <string_view>

namespace testing_support {

/// Whether `part` stands anywhere in `text`.
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace testing_support
