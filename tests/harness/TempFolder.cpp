#include "TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace testing_support {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).native();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder for " + prefix);
    path_ = pattern;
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
