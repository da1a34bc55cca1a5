// The show's command line: no arguments run the show, --help and --version print, anything else
// is a one-line problem.
#include "main/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::variant<ShowCommand, std::string> parsed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tarvolin");
    return parse_show_command(int(arguments.size()), arguments.data());
}

TEST(ShowCommandLine, CommandsAndProblems) {
    const struct {
        std::vector<const char*> arguments;
        std::variant<ShowCommand, std::string> expected;
    } cases[] = {
        {{}, ShowCommand::RUN},
        {{"--help"}, ShowCommand::HELP},
        {{"-h"}, ShowCommand::HELP},
        {{"--version"}, ShowCommand::VERSION},
        {{"--fullscreen"}, std::string("unknown option '--fullscreen'")},
        {{"data.trv"}, std::string("unknown option 'data.trv'")},
        {{"--help", "--version"}, std::string("one option at a time")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.arguments), c.expected) << testing::PrintToString(c.arguments);
}

TEST(ShowCommandLine, TheVersionNamesTheShow) {
    EXPECT_EQ(version_line().rfind("Tarvolin Moth System ", 0), 0u);
    EXPECT_GT(version_line().size(), std::string("Tarvolin Moth System ").size());
    EXPECT_NE(show_usage().find("--version"), std::string::npos);
}

}  // namespace
