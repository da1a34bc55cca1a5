#pragma once
// The show's command line: the launcher's settings as options, where the show starts, --help and
// --version. Parsing is pure, so it is tested alone.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

struct DisplaySettings;

struct ShowOptions {
    bool help = false;
    bool version = false;
    // Unset: the remembered or default value (or the launcher's choice) stays.
    std::optional<std::pair<int, int>> size;
    std::optional<int> samples;
    std::optional<std::pair<int, int>> aspect;  // numerator, denominator
    std::optional<bool> fullscreen;
    std::optional<bool> vsync;
    bool no_launcher = false;  // start at once with the settings as they stand
    bool reset = false;        // forget the remembered settings
    double from_seconds = 0.0;
    std::optional<uint32_t> seed;  // unset: the clock seeds the show's random numbers

    // Writes the values given on the command line into `settings`.
    void apply_to(DisplaySettings& settings) const;
};

// The options, or a one-line description of what is wrong with them.
std::variant<ShowOptions, std::string> parse_show_options(int argc, const char* const* argv);

// The text of --help.
std::string show_usage();

// "Tarvolin Moth System 1.0.0": the name and the version both programs print for --version.
std::string version_line();
