#include "CommandLine.h"

namespace CommandLine {

Parsed parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            // The first answer wins, as with most programs; the rest is not looked at.
            if (parsed.action == Action::Run)
                parsed.action = Action::ShowHelp;
        } else if (options && (argument == "--version" || argument == "-V")) {
            if (parsed.action == Action::Run)
                parsed.action = Action::ShowVersion;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return {Action::Refuse, {}, "unknown option '" + argument + "'"};
        } else {
            parsed.files.push_back(argument);
        }
    }
    return parsed;
}

std::string usage(const std::string& programName) {
    return "Usage: " + programName +
           " [FILE]\n"
           "Edit an HTML document as it will look. With FILE, the editor opens that file.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

std::string versionLine(const std::string& programName, const std::string& versionText) {
    return programName + " " + versionText + "\n";
}

std::string tooManyFilesMessage(const std::vector<std::string>& files) {
    if (files.size() < 2)
        return {};
    std::string message =
        "HTML Editor opens one file at a time and was given " + std::to_string(files.size()) + ":";
    for (const std::string& file : files)
        message += "\n" + file;
    return message + "\nOpen one of them with Open, From File.";
}

} // namespace CommandLine
