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
// showDocument shows a document's HTML as a browser opening its file shows it: at the file's
// own address under the program's scheme (DocumentAddress), so its relative pictures, style
// sheets and fonts load, and nothing else of the disk can be read; a document without a file
// resolves nothing. The document comes with a content security policy that lets no script of it
// run and lets it connect nowhere.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class wxWebView;

void useEphemeralWebData();

/// Whether a clicked link's address may go to the desktop's browser.
bool opensInBrowser(const std::string& url);

/// Shows `html` in the view, as the document read from or saved to `file` when there is one.
void showDocument(wxWebView& view, const std::string& html,
                  const std::optional<std::filesystem::path>& file);

/// Lets the web views of `view`'s process read what documents show through the program's
/// scheme. showDocument does it; an editor view whose documents resolve against the scheme
/// does it before its first page.
void serveDocumentFiles(wxWebView& view);

void keepOnDocument(wxWebView& view, std::function<void(const std::string& url)> openLink);

/// Must run before the process's first web view is made: the views then repaint whatever a
/// menu or a dialog covered as soon as it closes, on an X server without a compositor as
/// well. The engine draws without accelerated compositing, whose frames such a server leaves
/// unpainted when they are uncovered until the page itself changes.
void repaintWhenUncovered();
