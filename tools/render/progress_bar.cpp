/*
 * Builds the progress line: the figures are formatted first, then a bar sized to the room they
 * leave is put in front, or left out.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

std::string clock_text(double seconds) {
    // Rounded to the nearest second: 3725.4 s gives "1:02:05", 65 s gives "1:05".
    const long total = long(seconds + 0.5);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace

std::string progress_line(int done, int total, double elapsed_seconds, int columns) {
    total = std::max(total, 1);
    done = std::clamp(done, 0, total);
    char figures[96];
    if (done > 0 && elapsed_seconds > 0) {
        const double rate = done / elapsed_seconds;
        std::snprintf(figures, sizeof figures, " %d/%d frames  %.1f fps  %s left", done, total, rate,
                      clock_text((total - done) / rate).c_str());
    } else {
        std::snprintf(figures, sizeof figures, " %d/%d frames  -- fps  --:-- left", done, total);
    }
    const std::string text = figures;
    // The room left after the figures and the two brackets, capped at 40: with 80 columns and 40
    // characters of figures the bar gets 38.
    const int bar_width = std::min(40, columns - 2 - int(text.size()));
    if (bar_width < 4) return text.substr(1, size_t(std::max(columns, 1)));  // no room for a bar
    // The 64-bit product keeps large totals from overflowing: 38 * 120 / 3180 fills 1.
    const int filled = int(int64_t(bar_width) * done / total);
    return "[" + std::string(size_t(filled), '#') + std::string(size_t(bar_width - filled), '-') + "]" + text;
}
