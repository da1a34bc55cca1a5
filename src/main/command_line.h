#pragma once
// The show's command line: nothing (the launcher opens), --help or --version. Parsing is pure, so
// it is tested alone.
#include <string>
#include <variant>

enum class ShowCommand { RUN, HELP, VERSION };

// What to do, or a one-line description of what is wrong with the arguments.
std::variant<ShowCommand, std::string> parse_show_command(int argc, const char* const* argv);

// The text of --help.
std::string show_usage();

// "Tarvolin Moth System 1.0.0": the name and the version both programs print for --version.
std::string version_line();
