// Writing the program's own files whole: new files, replaced files, and failures that must
// leave the target as it was.

#include "ProgramFile.h"

#include "TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readBytes;

namespace {

class ProgramFileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("program-file-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        ::chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
    }
    /// Everything in the folder but `keep`.
    std::vector<fs::path> strays(const fs::path& keep) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != keep)
                found.push_back(entry.path());
        return found;
    }
    fs::path folder;
};

TEST_F(ProgramFileWrite, aNewFileGetsTheWholeTextAndNothingElseIsLeftBeside) {
    const fs::path target = folder / "page.html";
    const std::string text = std::string("line one\nGrüße\0zero", 20) + std::string(1 << 20, 'x');
    EXPECT_EQ(ProgramFile::writeWhole(target, text), std::nullopt);
    EXPECT_EQ(readBytes(target), text);
    EXPECT_TRUE(strays(target).empty());
    EXPECT_EQ(ProgramFile::writeWhole(folder / "empty", ""), std::nullopt);
    EXPECT_EQ(fs::file_size(folder / "empty"), 0u);
}

TEST_F(ProgramFileWrite, aReplacedFileKeepsItsPermissionsAndAnOpenReaderKeepsTheOldText) {
    const fs::path target = folder / "ckeditor.js";
    std::ofstream(target) << "old text";
    ::chmod(target.c_str(), 0640);
    std::ifstream reader(target, std::ios::binary);
    EXPECT_EQ(ProgramFile::writeWhole(target, "new text"), std::nullopt);
    std::ostringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), "old text");
    EXPECT_EQ(readBytes(target), "new text");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_TRUE(strays(target).empty());
}

TEST_F(ProgramFileWrite, aFailureSaysWhyAndLeavesTheTargetAsItWas) {
    // A folder in the target's place cannot be replaced by a file.
    const fs::path inTheWay = folder / "taken";
    fs::create_directory(inTheWay);
    const auto failure = ProgramFile::writeWhole(inTheWay, "text");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    EXPECT_TRUE(fs::is_directory(inTheWay));
    EXPECT_TRUE(strays(inTheWay).empty());

    // No folder at all.
    EXPECT_TRUE(ProgramFile::writeWhole(folder / "missing" / "file", "text").has_value());

    // A folder that takes no new file (unless the test runs as root, who may write anyway).
    const fs::path kept = folder / "kept";
    std::ofstream(kept) << "as it was";
    ::chmod(folder.c_str(), 0555);
    if (::access(folder.c_str(), W_OK) != 0) {
        EXPECT_TRUE(ProgramFile::writeWhole(kept, "new").has_value());
        EXPECT_EQ(readBytes(kept), "as it was");
    }
}

} // namespace
