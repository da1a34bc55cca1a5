#include "main/command_line.h"

std::variant<ShowCommand, std::string> parse_show_command(int argc, const char* const* argv) {
    if (argc <= 1) return ShowCommand::RUN;
    const std::string option = argv[1];
    if (argc > 2) return "one option at a time";
    if (option == "--help" || option == "-h") return ShowCommand::HELP;
    if (option == "--version") return ShowCommand::VERSION;
    return "unknown option '" + option + "'";
}

std::string show_usage() {
    return "Usage: tarvolin [--help | --version]\n"
           "Plays the Tarvolin Moth System demo: a launcher asks for the display mode, anti-aliasing,\n"
           "aspect ratio, fullscreen and vsync, then the show runs until the music ends.\n"
           "Escape or the window's close box ends it; F12 locks the mouse pointer to the window.\n"
           "\n"
           "The show reads data.trv from the current folder, else from beside the program, else\n"
           "from the installed share/tarvolin folder. tarvolin-render renders it to a video.\n"
           "\n"
           "  --help      this text\n"
           "  --version   the version\n";
}

std::string version_line() { return std::string("Tarvolin Moth System ") + TMS_VERSION; }
