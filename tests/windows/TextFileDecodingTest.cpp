#include "TextFileDecoding.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using TextFileDecoding::decode;
using TextFileDecoding::ReadStatus;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> expected;
    std::string legacyEncoding = {};
};

std::string bytes(std::initializer_list<unsigned char> list) {
    return {list.begin(), list.end()};
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, decodesTextAndRefusesWhatIsNotText) {
    const auto& c = GetParam();
    const auto decoded = decode(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.expected.has_value());
    if (!decoded)
        return;
    EXPECT_EQ(decoded->text, *c.expected);
    EXPECT_EQ(decoded->legacyEncoding, c.legacyEncoding);
}

const std::string euro = "\xE2\x82\xAC";                            // U+20AC in UTF-8
const std::string eAcute = "\xC3\xA9";                              // U+00E9
const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTable,
    ::testing::Values(
        DecodeCase{"empty", "", std::string()},
        DecodeCase{"ascii", "<p>Hi</p>\n", std::string("<p>Hi</p>\n")},
        DecodeCase{"utf8", "<p>" + euro + "</p>", "<p>" + euro + "</p>"},
        // A UTF-8 file keeps whatever it declares: its text passes through unchanged.
        DecodeCase{"utf8DeclaringLatin1", "<meta charset=\"iso-8859-1\"><p>" + euro + "</p>",
                   "<meta charset=\"iso-8859-1\"><p>" + euro + "</p>"},
        DecodeCase{"utf8WithBom", "\xEF\xBB\xBF<p>x</p>", std::string("<p>x</p>")},
        DecodeCase{"onlyBom", "\xEF\xBB\xBF", std::string()},
        // Bytes that are not UTF-8 and declare nothing are 8-bit text in Windows-1252...
        DecodeCase{"truncatedSequence", "ab\xE2\x82", std::string("ab\xC3\xA2\xE2\x80\x9A"),
                   "Windows-1252"},
        DecodeCase{"overlongSlash", "\xC0\xAF", std::string("\xC3\x80\xC2\xAF"), "Windows-1252"},
        DecodeCase{"encodedSurrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0" + euro, "Windows-1252"},
        // ...unless they also hold UTF-8 characters: then they are damaged UTF-8.
        DecodeCase{"damagedUtf8", "<p>" + euro + " caf\xE9</p>", std::nullopt},
        DecodeCase{"nulByte", std::string("ab\0cd", 5), std::nullopt},
        DecodeCase{"nulByteInLatin1", std::string("caf\xE9\0", 5), std::nullopt},
        DecodeCase{"pngHeader", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}),
                   std::nullopt},
        DecodeCase{"controlBytesInLatin1", "caf\xE9\x01\x02\x03", std::nullopt},
        DecodeCase{"utf16le", bytes({0xFF, 0xFE, 'h', 0, 'i', 0, 0xAC, 0x20}), "hi" + euro},
        DecodeCase{"utf16be", bytes({0xFE, 0xFF, 0, 'h', 0, 'i', 0x20, 0xAC}), "hi" + euro},
        DecodeCase{"utf16leOnlyBom", bytes({0xFF, 0xFE}), std::string()},
        DecodeCase{"utf16leSurrogatePair", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}),
                   std::string("\xF0\x9F\x98\x80")},
        DecodeCase{"utf16leOddLength", bytes({0xFF, 0xFE, 'h', 0, 'i'}), std::nullopt},
        DecodeCase{"utf16leLoneSurrogate", bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), std::nullopt},
        DecodeCase{"utf16leNulCharacter", bytes({0xFF, 0xFE, 'a', 0, 0, 0}), std::nullopt},
        DecodeCase{"utf16WithoutBomIsBinary", bytes({'h', 0, 'i', 0}), std::nullopt},
        // Legacy encodings: decoded from the declared charset, read as browsers read it
        // (ISO-8859-1 as Windows-1252), with the declaration rewritten to utf-8.
        DecodeCase{"latin1WithMetaCharset",
                   "<html><head><meta charset=\"iso-8859-1\"><title>Caf\xE9</title></head>"
                   "<body><p>\x93na\xEFve\x94</p></body></html>",
                   "<html><head><meta charset=\"utf-8\"><title>Caf" + eAcute +
                       "</title></head><body><p>\xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D</p></body>"
                       "</html>",
                   "ISO-8859-1"},
        DecodeCase{"latin1WithHttpEquiv",
                   "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=ISO-8859-1'>"
                   "<p>caf\xE9</p>",
                   "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=utf-8'><p>caf" +
                       eAcute + "</p>",
                   "ISO-8859-1"},
        DecodeCase{"latin1InXmlDeclaration",
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html><p>\xE9</p></html>",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html><p>" + eAcute + "</p></html>",
                   "ISO-8859-1"},
        DecodeCase{"windows1252Undeclared", "<p>\x80 5, caf\xE9</p>",
                   "<p>" + euro + " 5, caf" + eAcute + "</p>", "Windows-1252"},
        DecodeCase{"latin1WordWithoutDeclaration", "caf\xE9", "caf" + eAcute, "Windows-1252"},
        DecodeCase{"declarationInACommentIsNoDeclaration",
                   "<!-- <meta charset=\"shift_jis\"> --><p>caf\xE9</p>",
                   "<!-- <meta charset=\"shift_jis\"> --><p>caf" + eAcute + "</p>", "Windows-1252"},
        DecodeCase{"shiftJisDeclared", "<meta charset=Shift_JIS><p>\x93\xFA\x96\x7B\x8C\xEA</p>",
                   "<meta charset=utf-8><p>" + nihongo + "</p>", "SHIFT_JIS"},
        DecodeCase{"undefinedWindows1252Byte", "caf\x81", std::nullopt},
        DecodeCase{"declaredUtf8ButNot", "<meta charset=\"utf-8\"><p>caf\xE9</p>", std::nullopt},
        DecodeCase{"unknownCharset", "<meta charset=\"no-such-set\"><p>caf\xE9</p>", std::nullopt},
        DecodeCase{"bomThenLatin1", "\xEF\xBB\xBF<p>caf\xE9</p>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset counts from the file's first byte, byte-order mark included.
TEST(InvalidUtf8Offset, namesTheFirstWrongByteOfWhatIsMeantAsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<size_t> offset;
    };
    const Case cases[] = {
        {"valid", "<p>" + euro + "</p>", std::nullopt},
        {"bomThenLatin1", "\xEF\xBB\xBF<p>caf\xE9</p>", 9},
        {"declaredUtf8ButLatin1", "<meta charset=\"utf-8\"><p>caf\xE9</p>", 28},
        {"damagedUtf8", "<p>" + euro + " caf\xE9</p>", 10},
        {"truncatedAtTheEnd", "<p>" + euro + "</p>\xE2\x82", 10},
        // Not meant as UTF-8: legacy text, or binary.
        {"latin1", "<p>caf\xE9</p>", std::nullopt},
        {"nul", std::string("<p>\0", 4) + euro + "\xE9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextFileDecoding::invalidUtf8Offset(c.bytes), c.offset);
    }
}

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

TEST_F(ReadFile, tellsAMissingFileAFolderAndABinaryFileApartWithTheSystemsReason) {
    struct Case {
        std::filesystem::path file;
        ReadStatus status;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing.txt", ReadStatus::CannotOpen,
         "The file \u201Cmissing.txt\u201D could not be opened: No such file or directory."},
        {dir, ReadStatus::CannotOpen,
         "The file \u201C" + dir.filename().string() +
             "\u201D could not be opened: Is a "
             "directory."},
        {make("bin", std::string("\x7F"
                                 "ELF\0\0",
                                 6)),
         ReadStatus::NotText, "The selected file is not a text file."},
        {make("plain.html", "<p>plain</p>"), ReadStatus::Ok, ""},
        {make("old.html", "<meta charset=\"iso-8859-1\"><p>caf\xE9</p>"), ReadStatus::Ok,
         "\u201Cold.html\u201D was written in ISO-8859-1. It will be saved as UTF-8."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = TextFileDecoding::readFile(c.file);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(TextFileDecoding::messageFor(result, c.file), c.message);
    }
}

// Root reads any file, so the refusal is checked in a child process that gives up root.
TEST_F(ReadFile, aFileTheUserMayNotReadSaysSo) {
    const auto file = make("secret.html", "<p>secret</p>");
    ::chmod(file.c_str(), 0000);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        const auto result = TextFileDecoding::readFile(file);
        const std::string message = TextFileDecoding::messageFor(result, file);
        ::_exit(::write(out[1], message.data(), message.size()) < 0 ? 1 : 0);
    }
    ::close(out[1]);
    std::string message;
    char buffer[1024];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(message, "The file \u201Csecret.html\u201D could not be opened: Permission denied.");
}

} // namespace
