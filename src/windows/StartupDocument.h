#pragma once
// The document the program was started with (from a file manager's "Open With" or a shell):
// opened into the main window exactly as Open, From File would open it, but only once the
// editor has reported ready, since a document handed over earlier would be replaced by the
// editor's own first page.

#include <string>
#include <vector>

class DocumentWindow;

namespace StartupDocument {

/// Opens the one file of `files` in `window` when its editor is next ready and the drafts of
/// earlier sessions have been answered. Nothing happens
/// for an empty list. A file that cannot be read is reported as Open, From File reports it;
/// more than one file is reported too, and none is opened; the editor stays empty.
void openWhenReady(DocumentWindow& window, std::vector<std::string> files);

} // namespace StartupDocument
