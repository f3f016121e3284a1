#include "EditorAssets.h"

#include "AppPaths.h"
#include "EditorText.h"
#include "ProgramFile.h"
#include "editor_texts.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool itemExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isWritable(const fs::path& p) {
    return ::access(p.c_str(), W_OK) == 0;
}

std::optional<std::string> readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

EditorAssets::EditorAssets(EditorProcess& process, const EditorEvents& events)
    : process_(process), events_(events) {}

void EditorAssets::checkFolders() {
    fs::path f = AppPaths::resourcesDir() / "ckeditor";
    if (!itemExists(f))
        f = AppPaths::executableDir() / "ckeditor";
    if (!isFolder(f)) {
        events_.raiseError("'ckeditor' subfolder not found in application folder",
                           "The editor cannot start: its CKEditor folder (\"ckeditor\") is "
                           "missing from the program's folder and from its resources folder.\n\n"
                           "Install HTML Editor again. A program built from its sources gets "
                           "the folder when it is built again.");
        return;
    }
    ckFolder_ = f;
    const fs::path s = f / "skins";
    if (isFolder(s))
        ckSkinsFolder_ = s;
    else
        events_.raiseError("'skins' subfolder not found in 'ckeditor' folder",
                           "The editor cannot show itself: the \"skins\" folder is missing from "
                           "its CKEditor folder (" +
                               f.native() +
                               ").\n\nInstall HTML Editor again. A program built from its "
                               "sources gets the folder when it is built again.");
    initialized_ = true;
}

std::string EditorAssets::loadSkin(std::string& ckSkin) const {
    if (ckSkin.empty())
        ckSkin = "moono-lisa";
    ckSkin = EditorText::asciiLower(ckSkin);
    if (!ckSkinsFolder_) {
        events_.raiseError("Error processing CKEditor skin");
        return "";
    }
    // A skin is a folder name; a path would lead the lookup out of the skins folder.
    const bool plainName = ckSkin.find('/') == std::string::npos && ckSkin != "." && ckSkin != "..";
    std::error_code ec;
    const auto status = fs::status(*ckSkinsFolder_ / ckSkin, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        events_.raiseError("Error processing CKEditor skin");
        return "";
    }
    if (plainName && fs::is_directory(status))
        return "skin: '" + EditorText::jsStringBody(ckSkin) + "', ";
    events_.raiseError("'" + ckSkin + "' subfolder not found in 'skins' folder");
    return "";
}

std::string EditorAssets::toolbarConfig(const std::string& name) const {
    if (name.empty())
        return std::string(editor_texts::toolbar_js());
    std::optional<fs::path> file;
    if (ckFolder_ && itemExists(ckFolder_->parent_path() / name))
        file = ckFolder_->parent_path() / name;
    else if (itemExists(AppPaths::executableDir() / name))
        file = AppPaths::executableDir() / name;
    if (file) {
        if (auto text = readWhole(*file))
            return std::move(*text);
    }
    events_.raiseError(file ? "Toolbar File " + name + " could not be read, default used !"
                            : "Toolbar File " + name + " not found, default used !");
    return std::string(editor_texts::toolbar_js());
}

void EditorAssets::patchCK() {
    if (process_.printPatchAttempted)
        return;
    const fs::path r = AppPaths::resourcesDir() / "ckeditor";
    if (!itemExists(r) || !isWritable(r))
        return;
    const fs::path j = r / "ckeditor.js";
    if (!itemExists(j) || !isWritable(j))
        return;
    process_.printPatchAttempted = true;
    auto text = readWhole(j);
    if (!text)
        return;
    // A file patched by an earlier run no longer holds the stock command and is left alone. A
    // failed write leaves the stock file; CKEditor then prints by itself, which is no reason to
    // trouble the user.
    if (EditorText::replaceFirst(*text, editor_texts::print_stock_js(),
                                 editor_texts::print_request_js()))
        ProgramFile::writeWhole(j, *text);
}
