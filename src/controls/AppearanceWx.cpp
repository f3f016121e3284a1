#include "AppearanceWx.h"

#include <wx/settings.h>

namespace Appearance {
namespace {
std::optional<bool>& darkOverride() {
    static std::optional<bool> value;
    return value;
}
} // namespace

bool isDark() {
    if (darkOverride())
        return *darkOverride();
    return wxSystemSettings::GetAppearance().IsDark();
}

void overrideForTesting(std::optional<bool> dark) {
    darkOverride() = dark;
}

wxColour toWx(Color c, unsigned char alpha) {
    return wxColour(c.red(), c.green(), c.blue(), alpha);
}

wxColour toWx(const ColourPair& pair) {
    return toWx(pair.in(isDark()));
}

} // namespace Appearance
