// HTML Editor: the toolkit's runtime starts, then App::OnInit opens the main window.
#include "App.h"

wxIMPLEMENT_APP(App);
