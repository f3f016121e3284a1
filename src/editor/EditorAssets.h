#pragma once
// CKEditor's files as the editor uses them: the `ckeditor` folder and its skins, the toolbar
// configuration (the built-in one or a file the owner names), and the one-time print patch
// that makes CKEditor's print command ask the host instead of printing.
//
// The `ckeditor` folder is looked for in the program's resources folder, then beside the
// program; only the resources copy is ever patched. Failures go to `EditorEvents::raiseError`
// (the editor core's convention, EditorCore.h).

#include "EditorCore.h"

#include <filesystem>
#include <optional>
#include <string>

class EditorAssets {
public:
    /// Reports to `events`, records the patch in `process`; both outlive the assets.
    EditorAssets(EditorProcess& process, const EditorEvents& events);

    /// Finds the `ckeditor` folder and its `skins` folder. Once the `ckeditor` folder has been
    /// found it is not looked for again, even if it goes.
    void checkFolders();
    bool initialized() const { return initialized_; }
    /// The `ckeditor` folder, once found.
    const std::optional<std::filesystem::path>& ckFolder() const { return ckFolder_; }

    /// The skin entry of the creation script ("skin: 'name', ") for `ckSkin`, which is first
    /// defaulted to "moono-lisa" and lower-cased in place; empty when there is no such skin.
    std::string loadSkin(std::string& ckSkin) const;

    /// The configuration text that holds the toolbar: the built-in one for an empty `name`,
    /// else the file `name` beside the `ckeditor` folder or beside the program (the built-in
    /// one, with a report, when it cannot be had).
    std::string toolbarConfig(const std::string& name) const;

    /// Rewrites CKEditor's print command in the resources copy of ckeditor.js, once per
    /// process. A folder or file that is missing or not writable leaves the patch to the next
    /// view; a copy patched by an earlier run is left alone. The file is replaced whole, never
    /// rewritten in place, so a page loading it meanwhile reads one version or the other.
    void patchCK();

private:
    EditorProcess& process_;
    const EditorEvents& events_;
    std::optional<std::filesystem::path> ckFolder_;
    std::optional<std::filesystem::path> ckSkinsFolder_;
    bool initialized_ = false;
};
