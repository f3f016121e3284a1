// The command line: what each argument list asks for, and the real program's answers to
// --help, --version and an unknown option, given without any display to show a window on.

#include "CommandLine.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using CommandLine::Action;

struct ParseCase {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
};

TEST(CommandLine, eachArgumentListAsksForItsAction) {
    const std::vector<ParseCase> cases = {
        {{}, Action::Run, {}},
        {{"notes.html"}, Action::Run, {"notes.html"}},
        {{"/home/u/a b.html", "c.xhtml"}, Action::Run, {"/home/u/a b.html", "c.xhtml"}},
        {{"--help"}, Action::ShowHelp, {}},
        {{"-h"}, Action::ShowHelp, {}},
        {{"--version"}, Action::ShowVersion, {}},
        {{"-V"}, Action::ShowVersion, {}},
        {{"notes.html", "--help"}, Action::ShowHelp, {"notes.html"}},
        {{"--version", "--help"}, Action::ShowVersion, {}},
        // After "--" everything is a file, even a name that looks like an option.
        {{"--", "--help", "-x.html"}, Action::Run, {"--help", "-x.html"}},
        // A lone dash is a file name, not an option.
        {{"-"}, Action::Run, {"-"}},
    };
    for (const auto& c : cases) {
        const CommandLine::Parsed parsed = CommandLine::parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.files, c.files) << testing::PrintToString(c.arguments);
        EXPECT_TRUE(parsed.error.empty());
    }
}

TEST(CommandLine, anUnknownOptionIsRefusedByName) {
    for (const std::string option : {"--frobnicate", "-x", "--help=yes", "--display=:0"}) {
        const CommandLine::Parsed parsed = CommandLine::parse({"notes.html", option, "--help"});
        EXPECT_EQ(parsed.action, Action::Refuse) << option;
        EXPECT_NE(parsed.error.find("'" + option + "'"), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, moreThanOneFileIsSaidWithEveryName) {
    EXPECT_EQ(CommandLine::tooManyFilesMessage({}), "");
    EXPECT_EQ(CommandLine::tooManyFilesMessage({"a.html"}), "");
    EXPECT_EQ(CommandLine::tooManyFilesMessage({"a.html", "b c.html", "/d.xhtml"}),
              "HTML Editor opens one file at a time and was given 3:\na.html\nb c.html\n"
              "/d.xhtml\nOpen one of them with Open, From File.");
}

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real program with no display in its environment and collects both streams.
ProgramRun runWithoutDisplay(const std::vector<std::string>& arguments) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]})
            close(fd);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv{const_cast<char*>(HTMLED_PROGRAM)};
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(HTMLED_PROGRAM, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    // Small answers: reading one stream to its end before the other cannot block the child.
    for (auto [fd, text] : {std::pair{out[0], &run.out}, std::pair{err[0], &run.err}}) {
        std::array<char, 4096> buf;
        ssize_t n;
        while ((n = read(fd, buf.data(), buf.size())) > 0)
            text->append(buf.data(), size_t(n));
        close(fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgramCommandLine, helpAndVersionAnswerOnStandardOutputWithoutADisplay) {
    const ProgramRun help = runWithoutDisplay({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: html-editor [FILE]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ProgramRun version = runWithoutDisplay({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "html-editor 1.0.0 (Beta 1)\n");
    EXPECT_EQ(version.err, "");
}

TEST(ProgramCommandLine, anUnknownOptionExitsWithStatusTwoAndSaysWhy) {
    const ProgramRun run = runWithoutDisplay({"--frobnicate", "notes.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option '--frobnicate'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("html-editor --help"), std::string::npos) << run.err;
}

} // namespace
