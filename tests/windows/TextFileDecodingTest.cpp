#include "TextFileDecoding.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using TextFileDecoding::decode;
using TextFileDecoding::ReadStatus;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> expected;
};

std::string bytes(std::initializer_list<unsigned char> list) {
    return {list.begin(), list.end()};
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, decodesTextAndRefusesWhatIsNotText) {
    const auto& c = GetParam();
    EXPECT_EQ(decode(c.bytes), c.expected);
}

const std::string euro = "\xE2\x82\xAC"; // U+20AC in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTable,
    ::testing::Values(
        DecodeCase{"empty", "", std::string()},
        DecodeCase{"ascii", "<p>Hi</p>\n", std::string("<p>Hi</p>\n")},
        DecodeCase{"utf8", "<p>" + euro + "</p>", "<p>" + euro + "</p>"},
        DecodeCase{"utf8WithBom", "\xEF\xBB\xBF<p>x</p>", std::string("<p>x</p>")},
        DecodeCase{"onlyBom", "\xEF\xBB\xBF", std::string()},
        DecodeCase{"latin1", "caf\xE9", std::nullopt},
        DecodeCase{"truncatedSequence", "ab\xE2\x82", std::nullopt},
        DecodeCase{"overlongSlash", "\xC0\xAF", std::nullopt},
        DecodeCase{"encodedSurrogate", "\xED\xA0\x80", std::nullopt},
        DecodeCase{"nulByte", std::string("ab\0cd", 5), std::nullopt},
        DecodeCase{"pngHeader", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}),
                   std::nullopt},
        DecodeCase{"utf16le", bytes({0xFF, 0xFE, 'h', 0, 'i', 0, 0xAC, 0x20}), "hi" + euro},
        DecodeCase{"utf16be", bytes({0xFE, 0xFF, 0, 'h', 0, 'i', 0x20, 0xAC}), "hi" + euro},
        DecodeCase{"utf16leOnlyBom", bytes({0xFF, 0xFE}), std::string()},
        DecodeCase{"utf16leSurrogatePair", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}),
                   std::string("\xF0\x9F\x98\x80")},
        DecodeCase{"utf16leOddLength", bytes({0xFF, 0xFE, 'h', 0, 'i'}), std::nullopt},
        DecodeCase{"utf16leLoneSurrogate", bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), std::nullopt},
        DecodeCase{"utf16leNulCharacter", bytes({0xFF, 0xFE, 'a', 0, 0, 0}), std::nullopt},
        DecodeCase{"utf16WithoutBomIsBinary", bytes({'h', 0, 'i', 0}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadFile : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("textfile-test-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path make(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    }
};

TEST_F(ReadFile, readsAWholeUtf8FileWithoutItsBom) {
    const auto r = TextFileDecoding::readFile(make("a.html", "\xEF\xBB\xBF<b>" + euro + "</b>\n"));
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.text, "<b>" + euro + "</b>\n");
}

TEST_F(ReadFile, readsAFileLargerThanOneReadChunk) {
    std::string big(3 * 1024 * 1024 + 17, 'x');
    big[12345] = '\n';
    const auto r = TextFileDecoding::readFile(make("big.txt", big));
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.text, big);
}

TEST_F(ReadFile, tellsAMissingFileAFolderAndABinaryFileApart) {
    EXPECT_EQ(TextFileDecoding::readFile(dir / "missing.txt").status, ReadStatus::CannotOpen);
    EXPECT_EQ(TextFileDecoding::readFile(dir).status, ReadStatus::CannotOpen);
    EXPECT_EQ(TextFileDecoding::readFile(make("bin", std::string("\x7F"
                                                                 "ELF\0\0",
                                                                 6)))
                  .status,
              ReadStatus::NotText);
}

} // namespace
