#pragma once
// The launcher's last choices, kept in the user's settings folder between runs: the display mode,
// anti-aliasing, aspect, fullscreen and vsync, one "name=value" line each.
#include <optional>
#include <string>

struct DisplaySettings;

// The file's text for `settings`.
std::string settings_file_text(const DisplaySettings& settings);

// Takes every setting of `text` into `settings`; a text with anything else in it (an unknown
// name, a value the launcher could not offer, no setting at all) changes nothing and is described
// ("line 3: unknown setting 'colour'").
std::optional<std::string> read_settings_file_text(const std::string& text, DisplaySettings& settings);

// "$XDG_CONFIG_HOME/tarvolin/settings"; empty when the user's settings folder is unknown.
std::string settings_file_path();

// Each returns the one line to tell the user when something went wrong, else nothing: the file at
// `path` that cannot be read or is damaged (ignored), cannot be written, or cannot be removed.
std::optional<std::string> load_remembered_settings(const std::string& path, DisplaySettings& settings);
std::optional<std::string> remember_settings(const std::string& path, const DisplaySettings& settings);
std::optional<std::string> forget_settings(const std::string& path);
