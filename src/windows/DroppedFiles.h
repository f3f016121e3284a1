#pragma once
// What a drop of files from another program does: the files are read from the drop's
// text/uri-list; a picture dropped into the editor goes into the document as a picture, any
// other file (or a picture dropped elsewhere on the window) opens as Open, From File would.
// Addresses that are not local files are left to whoever would have had them.

#include <filesystem>
#include <string>
#include <vector>

class DroppedFiles {
public:
    enum class Action { None, Open, InsertPictures };
    struct Plan {
        Action action = Action::None;
        std::vector<std::filesystem::path> files;
        bool operator==(const Plan&) const = default;
    };

    /// The local files a text/uri-list names, in order; other schemes, comments and
    /// addresses that do not decode are skipped.
    static std::vector<std::filesystem::path> localFiles(const std::string& uriList);
    /// A picture by its name's extension, as the picture dialog lists them.
    static bool isPicture(const std::filesystem::path& file);
    /// What dropping `files` does; `intoEditor` when they land on the editing page.
    static Plan plan(const std::vector<std::filesystem::path>& files, bool intoEditor);
    /// The element that shows `picture` in the document, addressed as the picture dialog
    /// addresses the files it picks.
    static std::string pictureElement(const std::filesystem::path& picture);
};
