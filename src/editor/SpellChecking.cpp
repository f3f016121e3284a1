#include "SpellChecking.h"

#include <algorithm>
#include <filesystem>
#include <glib.h>
#include <webkit2/webkit2.h>

namespace SpellChecking {

std::vector<std::string>
languagesFor(const std::vector<std::string>& localeNames,
             const std::function<bool(const std::string&)>& hasDictionary) {
    std::vector<std::string> languages;
    for (std::string name : localeNames) {
        // "sr_RS.UTF-8@latin": the dictionaries are named by language and country only.
        name = name.substr(0, name.find_first_of(".@"));
        if (name.empty() || name == "C" || name == "POSIX")
            continue;
        if (std::find(languages.begin(), languages.end(), name) != languages.end())
            continue;
        if (hasDictionary(name))
            languages.push_back(name);
    }
    if (languages.empty())
        languages.push_back(fallbackLanguage);
    return languages;
}

bool hasInstalledDictionary(const std::string& language) {
    // Where Debian's hunspell-* packages put them, and the older myspell folder.
    for (const char* folder :
         {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(folder) / (language + ".dic"), error))
            return true;
    }
    return false;
}

void enable(void* context) {
    auto* webContext = static_cast<WebKitWebContext*>(context);
    std::vector<std::string> names;
    for (const gchar* const* name = g_get_language_names(); *name; ++name)
        names.emplace_back(*name);
    const std::vector<std::string> languages = languagesFor(names, hasInstalledDictionary);
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(webContext, list.data());
    webkit_web_context_set_spell_checking_enabled(webContext, TRUE);
}

} // namespace SpellChecking
