#include "PageFolder.h"

#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

struct Holder {
    std::optional<std::filesystem::path> folder;
    // A forked child inherits the holder but not the folder: only the maker removes it.
    pid_t maker = 0;
    void removeFolder() {
        if (!folder)
            return;
        std::error_code ec;
        if (maker == getpid())
            std::filesystem::remove_all(*folder, ec);
        folder.reset();
    }
    // Runs at normal process exit, after every view has already deleted its own page.
    ~Holder() { removeFolder(); }
};

Holder& holder() {
    static Holder h;
    return h;
}

} // namespace

std::optional<std::filesystem::path> PageFolder::path() {
    auto& h = holder();
    if (h.folder && h.maker == getpid())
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
    h.maker = getpid();
    return h.folder;
}

void PageFolder::remove() {
    holder().removeFolder();
}
