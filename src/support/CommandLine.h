#pragma once
// What the program was asked to do from its command line, worked out before the toolkit
// starts: --help and --version answer on standard output without a display, and a file
// handed over by a file manager or a shell is opened once the editor is ready. Plain C++, no
// toolkit, so tests run it on argument lists.

#include <string>
#include <vector>

namespace CommandLine {

enum class Action {
    Run,         ///< start the editor (with `files`, possibly none)
    ShowHelp,    ///< print `usage()` on standard output, exit 0
    ShowVersion, ///< print `versionLine()` on standard output, exit 0
    Refuse,      ///< print `error` and the usage hint on standard error, exit 2
};

struct Parsed {
    Action action = Action::Run;
    /// The file arguments in their order; the editor opens one, and none when there are more.
    std::vector<std::string> files;
    /// Why the arguments were refused (Refuse only).
    std::string error;
};

/// Reads the arguments after the program's name. "--" ends the options, so a file whose
/// name starts with "-" can still be named; a lone "-" is a file name too.
Parsed parse(const std::vector<std::string>& arguments);

/// The help text, ending with a line feed.
std::string usage(const std::string& programName);
/// The program's name, its version text and a line feed.
std::string versionLine(const std::string& programName, const std::string& versionText);

/// What the user is told when the program was given more than one file: none is opened,
/// since which one was meant cannot be told, and all are named. Empty for one file or none.
std::string tooManyFilesMessage(const std::vector<std::string>& files);

} // namespace CommandLine
