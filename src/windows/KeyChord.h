#pragma once
// A key with its modifiers, as a command's keys are written for the user ("Ctrl+Shift+O",
// "F1"), so the command table names its keys in the same words its tooltips show, and the
// window matches a key press against them.

#include <optional>
#include <string_view>

struct KeyChord {
    bool control = false;
    bool shift = false;
    bool alt = false;
    /// An upper-case letter or a digit; 0 for a function key.
    char key = 0;
    /// 1 to 24 for F1 to F24; 0 for a letter or digit.
    int function = 0;

    bool operator==(const KeyChord&) const = default;

    /// "Ctrl", "Shift" and "Alt" joined by "+" before one letter, digit or function key;
    /// nothing for any other text.
    static std::optional<KeyChord> parse(std::string_view text);
};
