#pragma once
// The controls of a window that the Edit menu can act on: a text field, a web view showing a
// page (the preview), and the editor's web view with CKEditor in it.

#include "EditRouting.h"

#include <memory>

class wxWindow;

/// The control inside `window` that has the keyboard focus, as an Edit target; nullptr when
/// the focus is on none of those controls, or the control is hidden.
///
/// The focus is read from the toolkit's window, which keeps its focused control while a menu
/// is open and while another window is active; wx's own focus tracking does not see into web
/// views.
std::shared_ptr<EditTarget> focusedEditTarget(wxWindow* window);
