#pragma once
// The appearance's toolkit half: the one question "is the program dark now?" that every
// window and control asks at paint time, and the one conversion of our colours into wx's.

#include "Appearance.h"

#include <optional>
#include <wx/colour.h>

namespace Appearance {

/// Whether to paint dark now: the test override when one is set, else the desktop's
/// appearance as wx sees it. Asked afresh at every call; nothing is cached.
bool isDark();
/// Tests force the appearance with true or false; std::nullopt returns to the desktop's.
void overrideForTesting(std::optional<bool> dark);

wxColour toWx(Color c, unsigned char alpha = wxALPHA_OPAQUE);
/// The colour of the pair for the appearance now.
wxColour toWx(const ColourPair& pair);

} // namespace Appearance
