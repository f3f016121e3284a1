#include "PageFolder.h"

#include <stdlib.h>
#include <string>
#include <system_error>

namespace {

struct Holder {
    std::optional<std::filesystem::path> folder;
    // Runs at normal process exit, after every view has already deleted its own page.
    ~Holder() { PageFolder::remove(); }
};

Holder& holder() {
    static Holder h;
    return h;
}

} // namespace

std::optional<std::filesystem::path> PageFolder::path() {
    auto& h = holder();
    if (h.folder)
        return h.folder;
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        return std::nullopt;
    // mkdtemp picks an unused name and creates the folder with mode 0700 in one step.
    std::string pattern = (temp / "html-editor-XXXXXX").native();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    h.folder = std::filesystem::path(pattern);
    return h.folder;
}

void PageFolder::remove() {
    auto& h = holder();
    if (!h.folder)
        return;
    std::error_code ec;
    std::filesystem::remove_all(*h.folder, ec);
    h.folder.reset();
}
