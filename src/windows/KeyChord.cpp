#include "KeyChord.h"

#include <charconv>

std::optional<KeyChord> KeyChord::parse(std::string_view text) {
    KeyChord chord;
    for (;;) {
        const auto plus = text.find('+');
        // A lone "+" is no key this program uses; it would end the modifiers here.
        if (plus == std::string_view::npos || plus + 1 == text.size())
            break;
        const std::string_view modifier = text.substr(0, plus);
        if (modifier == "Ctrl")
            chord.control = true;
        else if (modifier == "Shift")
            chord.shift = true;
        else if (modifier == "Alt")
            chord.alt = true;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    if (text.size() == 1 &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        chord.key = text[0];
        return chord;
    }
    if (text.size() >= 2 && text[0] == 'F') {
        int number = 0;
        const auto [end, error] =
            std::from_chars(text.data() + 1, text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && number >= 1 &&
            number <= 24 && text[1] != '0') {
            chord.function = number;
            return chord;
        }
    }
    return std::nullopt;
}
