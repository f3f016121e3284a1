#include "TestFiles.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string percentEncoded(std::string_view text, std::string_view kept) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace testing_support
