#pragma once
// Ending the program on SIGTERM (a session that logs out), SIGINT (a terminal) and SIGHUP
// (a closed terminal), wherever it is: with a file dialog, a message box or a menu open too.
// The signal arrives as a main-loop callback, which nested loops run as well: it starts keeping
// what must survive (which may wait a little for an answer), ends every modal dialog and menu,
// and quits once that is kept and the program is back in its main loop, so the normal way out
// (page folder removed) runs.

#include <functional>

namespace SignalEnding {

/// From now on the three signals run `keep` at once, and `quit` back in the main loop once
/// `keep` has called the function it is given.
void install(std::function<void(std::function<void()> kept)> keep, std::function<void()> quit);

/// Ends every modal dialog (wx's and GTK's own) and every open menu, as if cancelled.
void endModalLoops();

} // namespace SignalEnding
