/*
 * Saves and restores the launcher's choices as a small text file. settings_file_text writes a
 * header line and one name=value line per setting. read_settings_file_text parses such text into a
 * copy of the settings and keeps it only when every line is blank, a comment or a known setting,
 * and at least one setting was read. The load, remember and forget functions wrap the platform's
 * file calls and turn each failure into a single line for the user.
 */
#include "main/remembered_settings.h"

#include <SDL/SDL.h>

#include <sstream>

#include "main/command_values.h"
#include "main/display_choices.h"
#include "main/display_settings.h"
#include "platform/user_files.h"

namespace {

constexpr size_t MAX_FILE_BYTES = 4096;  // a few short lines; anything larger is not ours
// A size with either side above this is refused when read back.
constexpr int MAX_SIDE = 8192;
const char* const HEADER = "# Tarvolin Moth System: the launcher's last choices\n";

std::optional<bool> yes_or_no(const std::string& value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// Takes one "name=value" into `settings`; false when the name is unknown or the value one the
// launcher could not offer.
bool take_setting(const std::string& name, const std::string& value, DisplaySettings& settings) {
    // "size=1280x720" sets 1280 by 720; "size=0x720" and "size=9000x720" are refused.
    if (name == "size") {
        const auto size = parse_size(value, MAX_SIDE);
        if (!size) return false;
        settings.width = size->first;
        settings.height = size->second;
        return true;
    }
    if (name == "samples") {
        // Only counts the launcher lists (0, 2, 4, 8 or 16) are accepted: "samples=4" is taken and
        // "samples=3" refused.
        const SamplesChoice* choice = samples_choice(value);
        if (choice) settings.antialias_samples = choice->samples;
        return choice != nullptr;
    }
    if (name == "aspect") {
        const AspectChoice* choice = aspect_choice(value);
        if (!choice) return false;
        settings.aspect_numerator = choice->numerator;
        settings.aspect_denominator = choice->denominator;
        return true;
    }
    // Every other name takes only "yes" or "no". The value is checked before the name, so an
    // unknown name is refused whatever its value.
    const auto flag = yes_or_no(value);
    if (!flag) return false;
    if (name == "fullscreen")
        settings.video_flags = *flag ? SDL_FULLSCREEN : 0;
    else if (name == "vsync")
        settings.vsync = *flag ? 1 : 0;
    else
        return false;
    return true;
}

// The start of a line as it can be shown on one line of a terminal.
std::string shown(const std::string& line) {
    constexpr size_t SHOWN_BYTES = 40;
    // Keeps only the first 40 bytes and turns each control byte, DEL included, into '?', so a line
    // break in the file cannot split the message.
    std::string text = line.substr(0, SHOWN_BYTES);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return text;
}

}  // namespace

std::string settings_file_text(const DisplaySettings& settings) {
    std::ostringstream text;
    text << HEADER;
    // The size line is left out while no mode has been chosen (-1), so reading the file back keeps
    // the size unset.
    if (settings.width > 0 && settings.height > 0)
        text << "size=" << settings.width << 'x' << settings.height << '\n';
    // samples is written as a bare count such as 4 and aspect as "16:9", the forms samples_choice
    // and aspect_choice accept, so a written file reads back.
    text << "samples=" << settings.antialias_samples << '\n'
         << "aspect=" << settings.aspect_numerator << ':' << settings.aspect_denominator << '\n'
         << "fullscreen=" << (settings.video_flags != 0 ? "yes" : "no") << '\n'
         << "vsync=" << (settings.vsync != 0 ? "yes" : "no") << '\n';
    return text.str();
}

std::optional<std::string> read_settings_file_text(const std::string& text, DisplaySettings& settings) {
    // Parsing into a copy means a refused file leaves settings untouched, even when its earlier
    // lines were good.
    DisplaySettings read = settings;
    std::istringstream lines(text);
    std::string line;
    int number = 0, taken = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Blank lines and '#' lines, the header among them, are skipped but still counted toward
        // the line number.
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (equals == std::string::npos || !take_setting(name, value, read))
            return "line " + std::to_string(number) + ": '" + shown(line) + "' is not a setting";
        ++taken;
    }
    // A file of only comments and blank lines is refused, so an emptied file is reported rather
    // than taken as valid.
    if (taken == 0) return std::string("no setting in it");
    settings = read;
    return std::nullopt;
}

std::string settings_file_path() {
    const std::string folder = platform::config_home();
    // With no config folder there is no path; "$HOME/.config" gives
    // "$HOME/.config/tarvolin/settings".
    return folder.empty() ? std::string() : folder + "/tarvolin/settings";
}

std::optional<std::string> load_remembered_settings(const std::string& path, DisplaySettings& settings) {
    const platform::SmallFile file = platform::read_small_file(path, MAX_FILE_BYTES);
    // A file that does not exist is not reported. Otherwise the read's failure (file.why) or the
    // parser's complaint becomes the message.
    if (file.missing) return std::nullopt;
    std::optional<std::string> damage =
        file.content ? read_settings_file_text(*file.content, settings) : file.why;
    if (!damage) return std::nullopt;
    return "ignoring the remembered settings in " + path + ": " + *damage;
}

std::optional<std::string> remember_settings(const std::string& path, const DisplaySettings& settings) {
    std::string why;
    // On failure replace_file leaves its reason in why.
    if (platform::replace_file(path, settings_file_text(settings), why)) return std::nullopt;
    return "cannot remember the settings: " + why;
}

std::optional<std::string> forget_settings(const std::string& path) {
    std::string why;
    if (platform::remove_user_file(path, why)) return std::nullopt;
    return "cannot forget the remembered settings: " + why;
}
