#pragma once
// A folder of a test's own under the system's temporary folder: new and empty when made,
// removed with everything in it when the object goes, also when the test stopped early.

#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
public:
    /// A fresh folder whose name starts with `prefix`, then holds this process and a count;
    /// no other folder has its name.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }
    std::string string() const { return path_.string(); }
    const std::string& native() const { return path_.native(); }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
