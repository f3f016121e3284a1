#pragma once
// Spell checking in the editing area by the web engine itself: WebKitGTK checks editable
// text through Enchant with the dictionaries installed on this machine, so no text leaves it.
// CKEditor's cloud checker is left out of the page, and its switch-off of the engine's
// checking is undone there.

#include <functional>
#include <string>
#include <vector>

namespace SpellChecking {

/// The language used when none of the user's own has a dictionary.
inline const std::string fallbackLanguage = "en_US";

/// The dictionary names for the user's languages, most preferred first: `localeNames` as GLib
/// lists them ("de_DE.UTF-8", "de_DE", "de", "C"), without encodings and modifiers, the C
/// locale, repeats and names `hasDictionary` does not know. The fallback when none is left.
std::vector<std::string> languagesFor(const std::vector<std::string>& localeNames,
                                      const std::function<bool(const std::string&)>& hasDictionary);

/// Whether a Hunspell dictionary for `language` is installed in the system's folders.
bool hasInstalledDictionary(const std::string& language);

/// Turns checking on for every view of the web context `context` (a WebKitWebContext), in the
/// user's languages.
void enable(void* context);

} // namespace SpellChecking
