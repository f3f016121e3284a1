#pragma once
// Files dropped on the main window from another program (a file manager, a desktop): a drop
// on the strips opens the file as Open, From File would (the unsaved-changes question
// included); a drop on the editor or the preview is taken before the web engine would write
// the file's address into the page, and does what DroppedFiles plans: a picture dropped into
// the editor goes in as a picture. Drags of text and markup, and drags inside the page, stay
// with the engine.

class Window_Main;
class wxWebView;

namespace FileDropping {

/// Lets the window's strips and buttons take dropped files, and the editor's engine.
void attach(Window_Main& window);
/// Takes dropped files before `view`'s engine does; `editor` when it shows the editing page.
void watchEngine(Window_Main& window, wxWebView& view, bool editor);

} // namespace FileDropping
