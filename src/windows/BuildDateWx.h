#pragma once
// The version record's build date as the toolkit's date, for the windows and the application
// object that show or hand it on.

#include "AppVersion.h"

#include <wx/datetime.h>

inline wxDateTime buildDateWx() {
    const AppVersion::DateTime& d = AppVersion::buildDate;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.day),
                      static_cast<wxDateTime::Month>(wxDateTime::Jan + d.month - 1), d.year,
                      static_cast<wxDateTime::wxDateTime_t>(d.hour),
                      static_cast<wxDateTime::wxDateTime_t>(d.minute),
                      static_cast<wxDateTime::wxDateTime_t>(d.second));
}
