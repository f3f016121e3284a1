// Not a test program: compiled by the no_toolkit_in_* tests with a library's own flags, which
// must fail for a toolkit-free library.
#include <wx/string.h>

wxString probe() {
    return wxString("probe");
}
