#pragma once
// Undo in the editor page belongs to CKEditor, which keeps its own history (its Ctrl+Z does
// not use the engine's). In source mode CKEditor's history is off and the source text area
// keeps the engine's own. These scripts run in the page's top frame.

#include <string_view>

namespace EditorUndo {
/// Evaluates to true when there is something to undo.
inline constexpr std::string_view canUndoExpression =
    "(typeof myCKE.mode === 'undefined') ? false : myCKE.mode === 'wysiwyg' ? "
    "!!(myCKE.undoManager && myCKE.undoManager.undoable()) : "
    "document.queryCommandEnabled('undo')";
/// Undoes the last change as the editor's own shortcut does.
inline constexpr std::string_view undoScript =
    "if (myCKE.mode === 'wysiwyg') { myCKE.execCommand('undo'); } "
    "else { document.execCommand('undo'); }";
} // namespace EditorUndo
