#include "TempFolder.h"

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

TempFolder::TempFolder(const std::string& prefix) {
    // Named by this process and a count, not by random letters: some tests type the folder's
    // name with keys that give lower-case letters and digits only.
    static int made = 0;
    const auto base = std::filesystem::temp_directory_path();
    const std::string stem = prefix + "-" + std::to_string(::getpid()) + "-";
    for (int tries = 0; tries < 1000; ++tries) {
        path_ = base / (stem + std::to_string(++made));
        std::error_code error;
        // False when it is there already: one a process of the same number left behind.
        if (std::filesystem::create_directory(path_, error))
            return;
    }
    throw std::runtime_error("no temporary folder for " + prefix);
}

TempFolder::~TempFolder() {
    // A test may have taken the write permission away to make a save fail; it comes back so
    // that everything inside can go.
    std::error_code error;
    ::chmod(path_.c_str(), 0755);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            ::chmod(it->path().c_str(), 0755);
    std::filesystem::remove_all(path_, error);
}

} // namespace testing_support
