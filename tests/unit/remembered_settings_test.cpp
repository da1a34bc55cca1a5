// The launcher's last choices kept between runs: the file's text both ways, a damaged or foreign
// file ignored, a folder that cannot be written, forgetting, and where the file lives.
#include "main/remembered_settings.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "main/display_settings.h"
#include "temp_folder.h"

namespace {

// Sets only the seven fields the settings file holds; any other field keeps its DisplaySettings
// default. fullscreen becomes SDL_FULLSCREEN in video_flags (or 0), and vsync becomes 1 or 0.
DisplaySettings chosen(int width, int height, int samples, int numerator, int denominator, bool fullscreen,
                       bool vsync) {
    DisplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.antialias_samples = samples;
    settings.aspect_numerator = numerator;
    settings.aspect_denominator = denominator;
    settings.video_flags = fullscreen ? SDL_FULLSCREEN : 0;
    settings.vsync = vsync ? 1 : 0;
    return settings;
}

// Flattens those seven fields into one string, so a mismatch prints readably and fields outside
// the file are not compared. chosen(1280, 720, 4, 16, 9, false, true) gives "1280x720 4 16:9 0 1".
std::string described(const DisplaySettings& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " " +
           std::to_string(s.antialias_samples) + " " + std::to_string(s.aspect_numerator) + ":" +
           std::to_string(s.aspect_denominator) + " " + std::to_string(s.video_flags) + " " +
           std::to_string(s.vsync);
}

// Names starting with '.' are skipped, which drops "." and "..". A folder that cannot be opened
// gives an empty list. readdir order is unspecified, so the tests compare only lists of at most
// one name.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

std::string text_of(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Each choice written as text and read back must report no problem (nullopt) and give the same
// seven fields.
TEST(RememberedSettings, EveryChoiceTheLauncherOffersComesBack) {
    for (const DisplaySettings& settings :
         {chosen(1280, 720, 4, 16, 9, true, true), chosen(640, 480, 0, 4, 3, false, false),
          chosen(1600, 1200, 16, 16, 10, false, true), chosen(800, 600, 2, 16, 9, true, false)}) {
        DisplaySettings read;
        EXPECT_EQ(read_settings_file_text(settings_file_text(settings), read), std::nullopt);
        EXPECT_EQ(described(read), described(settings));
    }
}

TEST(RememberedSettings, ADamagedOrForeignTextChangesNothingAndSaysWhere) {
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"size=1280x720\ncolour=blue\n", "line 2: 'colour=blue' is not a setting"},
        {"samples=3\n", "line 1: 'samples=3' is not a setting"},
        {"aspect=21:9\n", "line 1: 'aspect=21:9' is not a setting"},
        {"size=0x720\n", "line 1: 'size=0x720' is not a setting"},
        {"size=1280x720x3\n", "line 1: 'size=1280x720x3' is not a setting"},
        {"fullscreen=maybe\n", "line 1: 'fullscreen=maybe' is not a setting"},
        {"# comment\n\nvsync\n", "line 3: 'vsync' is not a setting"},
        {"\x01\x02"
         "ELF\x7f\n",
         "line 1: '??ELF?' is not a setting"},
        {"", "no setting in it"},
        {"# only a comment\n", "no setting in it"},
    };
    // Each case starts from this value, and it must survive unchanged, even when earlier lines
    // such as size=1280x720 were valid. So a rejected text applies nothing at all.
    const DisplaySettings before = chosen(1024, 768, 8, 4, 3, false, true);
    for (const auto& c : cases) {
        DisplaySettings settings = before;
        EXPECT_EQ(read_settings_file_text(c.text, settings), c.problem) << c.text;
        EXPECT_EQ(described(settings), described(before)) << c.text;
    }
}

TEST(RememberedSettings, AFileWrittenAtStartIsWhatTheNextStartReads) {
    TempFolder home;
    // The folders in this path are missing, so remember_settings must create them. It must also
    // leave only the final file, with no temporary file beside it.
    const std::string path = home.path("config/tarvolin/settings");  // folders not there yet
    EXPECT_EQ(remember_settings(path, chosen(1280, 800, 8, 16, 10, false, false)), std::nullopt);
    EXPECT_EQ(names_in(home.path("config/tarvolin")),
              std::vector<std::string>{"settings"});  // nothing left over

    DisplaySettings next;
    EXPECT_EQ(load_remembered_settings(path, next), std::nullopt);
    EXPECT_EQ(described(next), described(chosen(1280, 800, 8, 16, 10, false, false)));

    // Written again, it is replaced whole.
    EXPECT_EQ(remember_settings(path, chosen(640, 480, 0, 4, 3, true, true)), std::nullopt);
    // The second write's text must equal exactly what settings_file_text gives, with nothing kept
    // from the first.
    EXPECT_EQ(text_of(path), settings_file_text(chosen(640, 480, 0, 4, 3, true, true)));
}

TEST(RememberedSettings, MissingDamagedAndOversizedFiles) {
    TempFolder home;
    const DisplaySettings before = chosen(1024, 768, 8, 4, 3, false, true);

    DisplaySettings settings = before;
    // A missing file is not a problem; settings keep their value.
    EXPECT_EQ(load_remembered_settings(home.path("none"), settings), std::nullopt);  // a first start
    EXPECT_EQ(described(settings), described(before));

    const std::string damaged = home.write("damaged", "size=1280x720\nsamples=five\n");
    EXPECT_EQ(load_remembered_settings(damaged, settings),
              "ignoring the remembered settings in " + damaged + ": line 2: 'samples=five' is not a setting");
    EXPECT_EQ(described(settings), described(before));

    // 5000 '#' would otherwise parse as a comment-only text, so getting the size message shows the
    // 4096-byte limit is checked before parsing.
    const std::string large = home.write("large", std::string(5000, '#'));
    EXPECT_EQ(load_remembered_settings(large, settings),
              "ignoring the remembered settings in " + large + ": larger than 4096 bytes");

    const std::string folder = home.path("folder");
    // Writing folder/x creates "folder", so the loaded path names a directory that cannot be read
    // as a file.
    home.write("folder/x", "");
    const auto unreadable = load_remembered_settings(folder, settings);
    ASSERT_TRUE(unreadable.has_value());
    // Only the prefix is checked, since the rest is the system's reason for the failure.
    EXPECT_EQ(unreadable->rfind("ignoring the remembered settings in " + folder + ": ", 0), 0u)
        << *unreadable;
    EXPECT_EQ(described(settings), described(before));
}

TEST(RememberedSettings, AFolderThatCannotBeWrittenCostsOneLine) {
    TempFolder home;
    // A file where the settings folder should be: no user, root included, can write into it.
    const std::string blocker = home.write("config", "not a folder");
    // Creating config/tarvolin fails because config is a file.
    const auto problem = remember_settings(home.path("config/tarvolin/settings"), DisplaySettings{});
    ASSERT_TRUE(problem.has_value());
    // The reason is the system's text for ENOTDIR, after the path of the file in the way.
    EXPECT_EQ(*problem, "cannot remember the settings: " + blocker + ": Not a directory");
    EXPECT_EQ(problem->find('\n'), std::string::npos);
    // The failed attempt must leave nothing behind beside the blocker.
    EXPECT_EQ(names_in(home.path()), std::vector<std::string>{"config"});
}

TEST(RememberedSettings, ForgettingRemovesTheFile) {
    TempFolder home;
    const std::string path = home.write("tarvolin/settings", settings_file_text(DisplaySettings{}));
    EXPECT_EQ(forget_settings(path), std::nullopt);
    EXPECT_TRUE(names_in(home.path("tarvolin")).empty());
    // Forgetting removes only the file and leaves its folder. Forgetting again, with nothing
    // there, is still nullopt.
    EXPECT_EQ(forget_settings(path), std::nullopt);  // nothing to forget is no problem
}

TEST(RememberedSettings, TheFileLivesInTheUsersSettingsFolder) {
    const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied into strings now, because a later setenv may overwrite what getenv's pointers point
    // to; the copies let the environment be restored.
    const std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";
    const struct {
        const char* xdg;
        const char* home;
        std::string path;
    } cases[] = {
        {"/x/config", "/home/a", "/x/config/tarvolin/settings"},
        {nullptr, "/home/a", "/home/a/.config/tarvolin/settings"},
        {"relative/config", "/home/a", "/home/a/.config/tarvolin/settings"},  // only an absolute one counts
        {"", "/home/a", "/home/a/.config/tarvolin/settings"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(settings_file_path(), c.path) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment is shared by the whole test process, so both variables are put back, or
    // unset if they were unset before.
    saved_xdg ? setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    saved_home ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
