// Saves one text through FileSaving in a process of its own, so a test can run the save as
// another user or inside a file system of its own, and reports what it saw:
//   save_probe TARGET TEXT [TIMES]
// writes TEXT (TIMES times over) to TARGET, then prints "saved" or "failed" and the message on
// the first line, the names in TARGET's folder on the second, and TARGET's content after that.

#include "FileSaving.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::filesystem::path target = argv[1];
    std::string text;
    for (int i = 0, times = argc > 3 ? std::stoi(argv[3]) : 1; i < times; ++i)
        text += argv[2];
    const auto failure = FileSaving::save(target, text);
    std::cout << (failure ? "failed " + *failure : std::string("saved")) << '\n';
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
        std::cout << name << ' ';
    std::cout << '\n';
    std::ifstream in(target, std::ios::binary);
    std::cout << in.rdbuf();
    return 0;
}
