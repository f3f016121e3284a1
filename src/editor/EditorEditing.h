#pragma once
// Editing the page's document from outside the keyboard. Undo belongs to CKEditor, which
// keeps its own history (its Ctrl+Z does not use the engine's); in source mode CKEditor's
// history is off and the source text area keeps the engine's own. A change that the engine
// makes on its own (cut, delete) is taken into CKEditor's history by a snapshot on either
// side, which also makes CKEditor report the changed document. These scripts run in the
// page's top frame.

#include <string_view>

namespace EditorEditing {
/// Evaluates to true when there is something to undo.
inline constexpr std::string_view canUndoExpression =
    "(typeof myCKE.mode === 'undefined') ? false : myCKE.mode === 'wysiwyg' ? "
    "!!(myCKE.undoManager && myCKE.undoManager.undoable()) : "
    "document.queryCommandEnabled('undo')";
/// Undoes the last change as the editor's own shortcut does.
inline constexpr std::string_view undoScript =
    "if (myCKE.mode === 'wysiwyg') { myCKE.execCommand('undo'); } "
    "else { document.execCommand('undo'); }";
/// Records the document as it stands in CKEditor's history; reports it when it changed.
inline constexpr std::string_view snapshotScript =
    "if (myCKE.mode === 'wysiwyg') { myCKE.fire('saveSnapshot'); }";
} // namespace EditorEditing
