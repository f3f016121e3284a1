#pragma once
// The toolbar pictures, SVG files loaded by name on first use and kept for the life of the
// process. Looked for in the resources folder's toolbar/ first, then in toolbar/ beside the
// program. A missing file gives an empty bundle (the button then shows no icon).

#include <filesystem>
#include <string_view>
#include <wx/bmpbndl.h>

class ToolbarIcons {
public:
    static const wxBitmapBundle& open_16();
    static const wxBitmapBundle& Editor_16();
    static const wxBitmapBundle& preview_18();
    static const wxBitmapBundle& save_16();
    static const wxBitmapBundle& print_16();
    static const wxBitmapBundle& clear_16();
    static const wxBitmapBundle& help_16();
    /// The picture of that name among the above; an empty bundle for any other name.
    static const wxBitmapBundle& named(std::string_view name);

    /// Where the picture `name` is read from; empty when neither folder has it.
    static std::filesystem::path fileFor(std::string_view name);
    /// Its size in points: the number after the last underscore of its name, as a square.
    static int sizeFor(std::string_view name);
    /// How many pictures have been read from disk in this process.
    static int loadCount();

private:
    static wxBitmapBundle load(std::string_view name);
};
