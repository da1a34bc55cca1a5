#pragma once
// Diagnostic lines on standard output, each stamped with the local time:
// "YYYY-MM-DD HH:MM:SS:mmm " followed by the text verbatim (which carries its own line feed).
#include <string>

#include "platform/clock.h"

std::string format_log_line(const platform::LocalTime& time, const std::string& text);

void write_log_line(const std::string& text);
