#include "ToolbarIcons.h"

#include <AppPaths.h>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace {
int loads = 0;
}

std::filesystem::path ToolbarIcons::fileFor(std::string_view name) {
    const std::string file = std::string(name) + ".svg";
    for (const auto& folder : {AppPaths::resourcesDir(), AppPaths::executableDir()}) {
        const auto candidate = folder / "toolbar" / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

int ToolbarIcons::sizeFor(std::string_view name) {
    const auto underscore = name.rfind('_');
    int size = 16;
    if (underscore != std::string_view::npos)
        std::from_chars(name.data() + underscore + 1, name.data() + name.size(), size);
    return size;
}

int ToolbarIcons::loadCount() {
    return loads;
}

wxBitmapBundle ToolbarIcons::load(std::string_view name) {
    ++loads;
    const auto file = fileFor(name);
    if (file.empty())
        return {};
    const int size = sizeFor(name);
    return wxBitmapBundle::FromSVGFile(wxString::FromUTF8(file.string()), wxSize(size, size));
}

// One function-local static per name: loaded on first use, the same object ever after.
#define HTMLED_TOOLBAR_ICON(name)                                                                  \
    const wxBitmapBundle& ToolbarIcons::name() {                                                   \
        static const wxBitmapBundle icon = load(#name);                                            \
        return icon;                                                                               \
    }
HTMLED_TOOLBAR_ICON(open_16)
HTMLED_TOOLBAR_ICON(Editor_16)
HTMLED_TOOLBAR_ICON(preview_18)
HTMLED_TOOLBAR_ICON(save_16)
HTMLED_TOOLBAR_ICON(print_16)
HTMLED_TOOLBAR_ICON(clear_16)
HTMLED_TOOLBAR_ICON(help_16)
#undef HTMLED_TOOLBAR_ICON

const wxBitmapBundle& ToolbarIcons::named(std::string_view name) {
    static const std::pair<std::string_view, const wxBitmapBundle& (*)()> pictures[] = {
        {"open_16", &open_16}, {"Editor_16", &Editor_16}, {"preview_18", &preview_18},
        {"save_16", &save_16}, {"print_16", &print_16},   {"clear_16", &clear_16},
        {"help_16", &help_16},
    };
    for (const auto& [pictureName, picture] : pictures)
        if (pictureName == name)
            return picture();
    static const wxBitmapBundle none;
    return none;
}
