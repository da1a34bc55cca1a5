#include "util/data/log_line.h"

#include <cstdio>

std::string format_log_line(const platform::LocalTime& time, const std::string& text) {
    char stamp[96];  // room for any int in every field
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d:%03d ", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.millisecond);
    return stamp + text;
}

void write_log_line(const std::string& text) {
    const std::string line = format_log_line(platform::local_time(), text);
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Keeps the console order right when a fatal report follows on stderr.
    std::fflush(stdout);
}
