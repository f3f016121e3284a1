// HTML Editor: the command line is read first, so --help and --version answer without a
// display; then the toolkit's runtime starts, and App::OnInit opens the main window.
#include "App.h"
#include "CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv) {
    const std::string program = "html-editor";
    const CommandLine::Parsed parsed =
        CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(CommandLine::usage(program).c_str(), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::fputs(CommandLine::versionLine(program, std::string(AppVersion::text)).c_str(),
                   stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.c_str(),
                     parsed.error.c_str(), program.c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    App::startFiles = parsed.files;
    // The toolkit sees the program's name only: the arguments are read, and GTK or wx must
    // not take a file name for an option of their own.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
