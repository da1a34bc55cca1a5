#pragma once
// Values of command-line options, shared by the show and the capture runner: strict parsers that
// take the whole text or nothing.
#include <optional>
#include <string>
#include <utility>

// "--name=value": takes the value off `argument` (which keeps "--name"); nothing for any other form.
std::optional<std::string> take_inline_value(std::string& argument);

// Decimal digits only, 0 to 999999999.
std::optional<long> parse_whole_number(const std::string& text);

// Seconds of music: a decimal number, 0 to 24 hours, without a sign.
std::optional<double> parse_seconds(const std::string& text);

// "WIDTHxHEIGHT", each side 1 to `max_side`.
std::optional<std::pair<int, int>> parse_size(const std::string& text, int max_side);
