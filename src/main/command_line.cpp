/*
 * Turns argv into ShowOptions in one left-to-right pass: an argument found in the flag table sets
 * a field, one of five named options takes a value inline after '=' or from the next argument and
 * is checked by set_value, and the first problem ends the pass with a one-line message. apply_to
 * later copies only the fields that were given into the display settings. Repeated options
 * overwrite, so with --fullscreen --windowed the last wins.
 */
#include "main/command_line.h"

#include <SDL/SDL.h>

#include <functional>
#include <map>

#include "main/command_values.h"
#include "main/display_choices.h"
#include "main/display_settings.h"

namespace {

constexpr int MAX_SIDE = 8192;

// Options without a value, and what each sets.
const std::map<std::string, std::function<void(ShowOptions&)>>& flags() {
    // Built once on first use; both the lookup and the end comparison in parse_show_options use
    // this same static map.
    static const std::map<std::string, std::function<void(ShowOptions&)>> table = {
        {"-h", [](ShowOptions& o) { o.help = true; }},
        {"--help", [](ShowOptions& o) { o.help = true; }},
        {"--version", [](ShowOptions& o) { o.version = true; }},
        {"--fullscreen", [](ShowOptions& o) { o.fullscreen = true; }},
        {"--windowed", [](ShowOptions& o) { o.fullscreen = false; }},
        {"--vsync", [](ShowOptions& o) { o.vsync = true; }},
        {"--no-vsync", [](ShowOptions& o) { o.vsync = false; }},
        {"--no-launcher", [](ShowOptions& o) { o.no_launcher = true; }},
        {"--reset", [](ShowOptions& o) { o.reset = true; }},
    };
    return table;
}

template <typename Choices, typename Text>
std::string choice_list(const Choices& choices, Text text) {
    std::string list;
    // Joins with a comma and a space: choices 0, 2 and 4 give "0, 2, 4".
    for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + text(choice);
    return list;
}

// An empty string when the value is taken, else what was expected.
std::string set_value(ShowOptions& options, const std::string& name, const std::string& value) {
    if (name == "--size") {
        const auto size = parse_size(value, MAX_SIDE);
        // parse_size rejects, for example, 0x480, 640x or 9000x480, and the message states the
        // accepted range.
        if (!size) return "WIDTHxHEIGHT, 1 to 8192 each";
        options.size = *size;
    } else if (name == "--samples") {
        const SamplesChoice* choice = samples_choice(value);
        if (!choice)
            return choice_list(ANTIALIAS_CHOICES,
                               [](const SamplesChoice& c) { return std::to_string(c.samples); });
        options.samples = choice->samples;
    } else if (name == "--aspect") {
        const AspectChoice* choice = aspect_choice(value);
        if (!choice)
            return choice_list(ASPECT_CHOICES, [](const AspectChoice& c) { return std::string(c.text); });
        options.aspect = std::make_pair(choice->numerator, choice->denominator);
    } else if (name == "--from") {
        const auto seconds = parse_seconds(value);
        if (!seconds) return "seconds of music, 0 or more";
        options.from_seconds = *seconds;
    } else {
        const auto seed = parse_whole_number(value);
        if (!seed) return "a whole number, 0 to 999999999";
        // At most nine digits, so the value fits both long and uint32_t.
        options.seed = uint32_t(*seed);
    }
    return {};
}

}  // namespace

void ShowOptions::apply_to(DisplaySettings& settings) const {
    if (size) {
        settings.width = size->first;
        settings.height = size->second;
    }
    if (samples) settings.antialias_samples = *samples;
    if (aspect) {
        settings.aspect_numerator = aspect->first;
        settings.aspect_denominator = aspect->second;
    }
    // The bool picks SDL_FULLSCREEN or no flags; an unset optional leaves the flags untouched.
    if (fullscreen) settings.video_flags = *fullscreen ? SDL_FULLSCREEN : 0;
    if (vsync) settings.vsync = *vsync ? 1 : 0;
}

std::variant<ShowOptions, std::string> parse_show_options(int argc, const char* const* argv) {
    ShowOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Only "--" arguments are split: "--size=640x480" leaves name "--size" with value
        // "640x480", while "-h=1" stays whole and fails as unknown.
        std::optional<std::string> value = take_inline_value(name);
        if (const auto flag = flags().find(name); flag != flags().end()) {
            // So "--vsync=1" is an error rather than a silently ignored value.
            if (value) return name + " takes no value";
            flag->second(options);
            continue;
        }
        if (name != "--size" && name != "--samples" && name != "--aspect" && name != "--from" &&
            name != "--seed")
            return "unknown option '" + name + "'";
        // The next argument is taken as the value whatever it looks like: "--size --windowed"
        // fails as a bad size, not as a missing value.
        if (!value) {
            // A valued option as the last argument has nothing to take.
            if (i + 1 >= argc) return name + " needs a value";
            value = argv[++i];
        }
        const std::string expected = set_value(options, name, *value);
        if (!expected.empty())
            return "bad value '" + *value + "' for " + name + " (expected " + expected + ")";
    }
    // No arguments at all give the defaults: no help, the launcher shown, from_seconds 0.
    return options;
}

std::string show_usage() {
    // Text only; the option and key lists here are not derived from the flag table, so changing an
    // option means changing both.
    return "Usage: tarvolin [options]\n"
           "Plays the Tarvolin Moth System demo: a launcher asks for the display mode, anti-aliasing,\n"
           "aspect ratio, fullscreen and vsync, then the show runs until the music ends. The last\n"
           "choices are remembered in $XDG_CONFIG_HOME/tarvolin/settings (~/.config/tarvolin/settings)\n"
           "and preselected at the next start; options given here take their place.\n"
           "\n"
           "  --size WxH             display mode (fullscreen: one the display offers)\n"
           "  --samples 0|2|4|8|16   anti-aliasing samples (0: none)\n"
           "  --aspect 4:3|16:9|16:10  picture aspect\n"
           "  --fullscreen, --windowed\n"
           "  --vsync, --no-vsync\n"
           "  --no-launcher          start at once with these settings (the remembered or default\n"
           "                         values for the rest)\n"
           "  --reset                forget the remembered settings\n"
           "  --from S               start the show at S seconds of music\n"
           "  --seed N               seed of the show's random numbers (default: the clock), as\n"
           "                         tarvolin-render's --seed\n"
           "  -h, --help             this text\n"
           "  --version              the version\n"
           "\n"
           "While the show plays: Space pauses and resumes, Left and Right seek 5 seconds back and\n"
           "forward, Home goes back to the start, F12 locks the mouse pointer to the window, Escape\n"
           "or the window's close box ends the show.\n"
           "\n"
           "The show reads data.trv from the current folder, else from beside the program, else\n"
           "from the installed share/tarvolin folder. tarvolin-render renders it to a video.\n";
}

std::string version_line() { return std::string("Tarvolin Moth System ") + TMS_VERSION; }
