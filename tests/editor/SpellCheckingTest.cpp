// Which languages the web engine checks in: the user's own, as GLib lists them, where a
// dictionary is installed, and English otherwise.

#include "SpellChecking.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct LanguageCase {
    std::vector<std::string> localeNames;
    std::set<std::string> installed;
    std::vector<std::string> expected;
};

TEST(SpellChecking, theUsersLanguagesWithADictionaryComeFirstAndEnglishOtherwise) {
    const std::vector<LanguageCase> cases = {
        // What GLib gives for LANG=de_DE.UTF-8.
        {{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}, {"de_DE", "en_US"}, {"de_DE"}},
        // LANGUAGE=fr_CA:de_AT: both, in the user's order.
        {{"fr_CA", "fr", "de_AT", "de", "C"}, {"de_AT", "fr_CA", "fr"}, {"fr_CA", "fr", "de_AT"}},
        // A modifier does not name another dictionary.
        {{"sr_RS.UTF-8@latin", "sr_RS@latin", "sr_RS", "sr", "C"}, {"sr_RS"}, {"sr_RS"}},
        // No dictionary for the user's language, and the C locale of a bare session.
        {{"ga_IE.UTF-8", "ga_IE", "ga", "C"}, {"en_US"}, {SpellChecking::fallbackLanguage}},
        {{"C"}, {}, {"en_US"}},
        {{"POSIX"}, {"POSIX"}, {"en_US"}},
    };
    for (const auto& c : cases) {
        const auto languages = SpellChecking::languagesFor(
            c.localeNames, [&](const std::string& name) { return c.installed.count(name) > 0; });
        EXPECT_EQ(languages, c.expected) << testing::PrintToString(c.localeNames);
    }
}

TEST(SpellChecking, theEnglishDictionaryThePackageRecommendsIsFound) {
    // scripts/setup.sh installs it; the program falls back to it.
    EXPECT_TRUE(SpellChecking::hasInstalledDictionary("en_US"));
    EXPECT_FALSE(SpellChecking::hasInstalledDictionary("xx_NOWHERE"));
}

} // namespace
