/*
 * Small text checks for command-line values, each returning none instead of a partial or clamped
 * result.
 */
#include "main/command_values.h"

#include <cmath>
#include <cstdlib>

namespace {
// Nine digits reach at most 999999999, under the 2147483647 limit of a 32-bit int.
constexpr size_t MAX_DIGITS = 9;  // stays inside a 32-bit int
constexpr double MAX_SECONDS = 24 * 3600;
}  // namespace

std::optional<std::string> take_inline_value(std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || argument.rfind("--", 0) != 0) return std::nullopt;
    std::string value = argument.substr(equals + 1);
    argument.resize(equals);
    return value;
}

std::optional<long> parse_whole_number(const std::string& text) {
    if (text.empty() || text.size() > MAX_DIGITS) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::strtol(text.c_str(), nullptr, 10);
}

std::optional<double> parse_seconds(const std::string& text) {
    // A leading sign is refused here because strtod would accept it; trailing text, infinity, NaN
    // and more than a day (86400 seconds) are refused below.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || value > MAX_SECONDS) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> parse_size(const std::string& text, int max_side) {
    // Splits at the first x: "640x480x2" gives height text "480x2", which fails the digit check.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = parse_whole_number(text.substr(0, x));
    const auto height = parse_whole_number(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > max_side || *height > max_side)
        return std::nullopt;
    return std::make_pair(int(*width), int(*height));
}
