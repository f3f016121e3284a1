#pragma once
// What a document shown in one of the program's web views may not do: keep website data
// beyond the process, or take the view elsewhere.
//
// useEphemeralWebData must run before the process's first web view is made: every WebKit web
// context made afterwards, the default one that wx's views share among them, keeps local
// storage, IndexedDB, cookies and the HTTP cache in memory only, so a run writes nothing into
// the user's data and cache folders and a later run reads nothing a document stored.
//
// keepOnDocument runs none of a document's own scripts in the view, and lets it load the pages
// the program gives it (HTML set as its page, shown
// as about:blank, or given to showDocument) and refuses every other navigation of its frames:
// link clicks, refreshes, scripts setting the location, dropped addresses, form submissions and
// new windows, whether asked for by a link or by a script's window.open. A link the user clicks
// goes to `openLink` instead when its address is http, https or mailto.
//
// showDocument loads a document's HTML as a browser shows the same text: images and other
// resources given by an absolute file:// address load, while relative references resolve
// against nothing, since the document has no folder.

#include <functional>
#include <string>

class wxWebView;

void useEphemeralWebData();

/// Whether a clicked link's address may go to the desktop's browser.
bool opensInBrowser(const std::string& url);

/// The address of a document given to showDocument: a scheme of the program's own, marked as
/// local so its documents may show local files, with no path for a relative reference to
/// resolve against.
inline constexpr const char* documentAddress = "htmled-document:";

void showDocument(wxWebView& view, const std::string& html);

void keepOnDocument(wxWebView& view, std::function<void(const std::string& url)> openLink);

/// Must run before the process's first web view is made: the views then repaint whatever a
/// menu or a dialog covered as soon as it closes, on an X server without a compositor as
/// well. The engine draws without accelerated compositing, whose frames such a server leaves
/// unpainted when they are uncovered until the page itself changes.
void repaintWhenUncovered();
