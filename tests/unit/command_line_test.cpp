// The show's command line: the launcher's settings as options, --from and --seed, --help and
// --version; anything the launcher could not offer is a one-line problem.
#include "main/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/display_modes.h"
#include "main/display_settings.h"

namespace {

// Prepends a program name as argv[0], as a real command line has, and returns either the parsed
// options or the one-line problem.
std::variant<ShowOptions, std::string> parsed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tarvolin");
    return parse_show_options(int(arguments.size()), arguments.data());
}

// What a set of options leaves in the display settings, as "WxH samples a:b full vsync".
std::string settings_after(const ShowOptions& options, DisplaySettings settings = {}) {
    // apply_to changes only the settings an option was given for, so the rest of the string shows
    // the starting settings unchanged.
    options.apply_to(settings);
    return std::to_string(settings.width) + "x" + std::to_string(settings.height) + " " +
           std::to_string(settings.antialias_samples) + " " + std::to_string(settings.aspect_numerator) +
           ":" + std::to_string(settings.aspect_denominator) + (settings.video_flags ? " full" : " window") +
           (settings.vsync ? " vsync" : " free");
}

// A default DisplaySettings reads as -1x-1 4 16:9 full vsync. Each case shows which parts one
// option changes, and for opposite flags such as --windowed then --fullscreen the later one wins.
TEST(ShowCommandLine, AcceptedOptionsReachTheDisplaySettings) {
    const struct {
        std::vector<const char*> arguments;
        std::string settings;
    } cases[] = {
        {{}, "-1x-1 4 16:9 full vsync"},
        {{"--size", "1280x720"}, "1280x720 4 16:9 full vsync"},
        {{"--size=800x600", "--windowed"}, "800x600 4 16:9 window vsync"},
        {{"--samples", "0"}, "-1x-1 0 16:9 full vsync"},
        {{"--samples=16"}, "-1x-1 16 16:9 full vsync"},
        {{"--aspect", "4:3"}, "-1x-1 4 4:3 full vsync"},
        {{"--aspect=16:10", "--no-vsync"}, "-1x-1 4 16:10 full free"},
        {{"--windowed", "--fullscreen"}, "-1x-1 4 16:9 full vsync"},  // the last one counts
        {{"--no-vsync", "--vsync"}, "-1x-1 4 16:9 full vsync"},
    };
    for (const auto& c : cases) {
        const auto result = parsed(c.arguments);
        // On a refusal the problem text is printed with the arguments, so a failing case names
        // itself.
        ASSERT_TRUE(std::holds_alternative<ShowOptions>(result))
            << testing::PrintToString(c.arguments) << ": " << std::get<std::string>(result);
        EXPECT_EQ(settings_after(std::get<ShowOptions>(result)), c.settings)
            << testing::PrintToString(c.arguments);
    }
}

// Starting from remembered settings, only --samples changes anything: 8 becomes 2 while size,
// aspect, window mode and vsync stay as they were.
TEST(ShowCommandLine, OptionsNotGivenKeepTheRememberedValues) {
    DisplaySettings remembered;
    remembered.width = 1024;
    remembered.height = 768;
    remembered.antialias_samples = 8;
    remembered.aspect_numerator = 4;
    remembered.aspect_denominator = 3;
    remembered.video_flags = 0;
    remembered.vsync = 0;
    const auto options = std::get<ShowOptions>(parsed({"--samples", "2"}));
    EXPECT_EQ(settings_after(options, remembered), "1024x768 2 4:3 window free");
}

TEST(ShowCommandLine, StartAndRunOptions) {
    // With no arguments every flag is off, --from is 0 seconds and no seed is set.
    const auto defaults = std::get<ShowOptions>(parsed({}));
    EXPECT_FALSE(defaults.no_launcher || defaults.reset || defaults.help || defaults.version);
    EXPECT_EQ(defaults.from_seconds, 0.0);
    EXPECT_FALSE(defaults.seed.has_value());

    // Both the separate-value form and the --name=value form are accepted, and the seed comes back
    // as an optional holding 42.
    const auto given =
        std::get<ShowOptions>(parsed({"--no-launcher", "--reset", "--from", "70.5", "--seed=42"}));
    EXPECT_TRUE(given.no_launcher);
    EXPECT_TRUE(given.reset);
    EXPECT_EQ(given.from_seconds, 70.5);
    EXPECT_EQ(given.seed, 42u);

    EXPECT_TRUE(std::get<ShowOptions>(parsed({"-h"})).help);
    EXPECT_TRUE(std::get<ShowOptions>(parsed({"--help"})).help);
    EXPECT_TRUE(std::get<ShowOptions>(parsed({"--version"})).version);
}

// Each refusal quotes the value as given, even an empty one, and lists what the option accepts.
// 0x720 and 9000x720 show that each side must be 1 to 8192. A missing value, a value on a flag, a
// bare word and an unknown name each get their own message.
TEST(ShowCommandLine, ValuesTheLauncherCouldNotOfferAreRefusedNamingTheAllowedOnes) {
    const struct {
        std::vector<const char*> arguments;
        std::string problem;
    } cases[] = {
        {{"--samples", "3"}, "bad value '3' for --samples (expected 0, 2, 4, 8, 16)"},
        {{"--samples="}, "bad value '' for --samples (expected 0, 2, 4, 8, 16)"},
        {{"--aspect", "21:9"}, "bad value '21:9' for --aspect (expected 4:3, 16:9, 16:10)"},
        {{"--size", "1280"}, "bad value '1280' for --size (expected WIDTHxHEIGHT, 1 to 8192 each)"},
        {{"--size", "0x720"}, "bad value '0x720' for --size (expected WIDTHxHEIGHT, 1 to 8192 each)"},
        {{"--size", "9000x720"}, "bad value '9000x720' for --size (expected WIDTHxHEIGHT, 1 to 8192 each)"},
        {{"--from", "-3"}, "bad value '-3' for --from (expected seconds of music, 0 or more)"},
        {{"--seed", "x"}, "bad value 'x' for --seed (expected a whole number, 0 to 999999999)"},
        {{"--size"}, "--size needs a value"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--fullscreen", "data.trv"}, "unknown option 'data.trv'"},
        {{"--antialias", "4"}, "unknown option '--antialias'"},
    };
    for (const auto& c : cases) {
        const auto result = parsed(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << testing::PrintToString(c.arguments);
        EXPECT_EQ(std::get<std::string>(result), c.problem);
    }
}

TEST(ShowCommandLine, TheHelpNamesEveryOptionAndKey) {
    const std::string usage = show_usage();
    // The usage text must mention every option, the keys used during the show and the settings
    // file path, and each missing name is reported on its own.
    for (const char* name :
         {"--size",  "--samples",  "--aspect",      "--fullscreen", "--windowed",
          "--vsync", "--no-vsync", "--no-launcher", "--reset",      "--from",
          "--seed",  "-h, --help", "--version",     "Space",        "Left",
          "Right",   "Home",       "Escape",        "F12",          "$XDG_CONFIG_HOME/tarvolin/settings"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(ShowCommandLine, TheVersionNamesTheShow) {
    // rfind at position 0 checks that the line begins with the show's name, and the size check
    // requires something after it.
    EXPECT_EQ(version_line().rfind("Tarvolin Moth System ", 0), 0u);
    EXPECT_GT(version_line().size(), std::string("Tarvolin Moth System ").size());
}

TEST(DisplayModes, WhatTheDisplayOffersAndWhatIsPreselected) {
    // With the second member false, only the listed sizes are offered, the first listed is
    // preselected and describe joins them with commas.
    const DisplayModes listed{{{1920, 1080}, {1280, 720}, {800, 600}}, false};
    EXPECT_TRUE(listed.offers(1280, 720));
    EXPECT_FALSE(listed.offers(1280, 721));
    EXPECT_EQ(listed.preselected(), std::make_pair(1920, 1080));
    EXPECT_EQ(listed.describe(), "1920x1080, 1280x720, 800x600");

    // With the flag true, any size is offered, nothing is listed and 640x480 is preselected.
    const DisplayModes any{{}, true};
    EXPECT_TRUE(any.offers(333, 222));
    EXPECT_EQ(any.preselected(), std::make_pair(640, 480));
    EXPECT_EQ(any.describe(), "any size");
}

}  // namespace
