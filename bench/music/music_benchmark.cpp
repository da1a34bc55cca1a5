// Figures of the show's music as the build made it: constructing the Music from its description
// (score, modulators and the whole track decoded to float) beside the mpg123 program decoding
// the same MP3, peak memory, and the smoothness of get_beat read once per 60 Hz frame.
// Run from the build folder, where data/ is:  bench/music/music_benchmark
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "util/data/data.h"
#include "util/music/music.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const DESCRIPTION = "data/common/music/ss12.xml";
const char* const TRACK = "data/common/music/ss12.mp3";

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

template <typename Work>
double fastest_of(int runs, Work work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, seconds_since(start));
    }
    return best;
}

// Reads the beat once per 16.7 ms frame for `seconds` and fits a straight line through the
// readings; returns the largest deviation from it in milliseconds of music.
double beat_jitter_ms(Music& music, double seconds, bool& went_back) {
    std::vector<double> times, beats;
    const Clock::time_point start = Clock::now();
    const auto frame = std::chrono::microseconds(16667);
    for (int n = 0; seconds_since(start) < seconds; ++n) {
        std::this_thread::sleep_until(start + frame * n);
        times.push_back(seconds_since(start));
        beats.push_back(music.get_beat());
    }
    went_back = false;
    for (size_t i = 1; i < beats.size(); ++i) went_back |= beats[i] < beats[i - 1];
    const double n = double(times.size());
    double st = 0, sb = 0, stt = 0, stb = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        st += times[i];
        sb += beats[i];
        stt += times[i] * times[i];
        stb += times[i] * beats[i];
    }
    const double slope = (n * stb - st * sb) / (n * stt - st * st);
    const double intercept = (sb - slope * st) / n;
    double worst = 0;
    for (size_t i = 0; i < times.size(); ++i)
        worst = std::max(worst, std::fabs(beats[i] - (slope * times[i] + intercept)));
    return worst / music.bpm * 60.0 * 1000.0;
}

}  // namespace

int main() {
    // A fatal report ends the run with its text on stderr; no box waits.
    platform::set_message_box_responder(
        [](const std::string&, const std::string&, unsigned) { return IDOK; });
    setenv("SDL_AUDIODRIVER", "none-for-benchmark", 1);  // keep time on the silent output
    set_datafile_mode(DATAFILE_MODE_NONE);

    const double peak_before = peak_megabytes();
    const double construct = fastest_of(5, [] { Music music(DESCRIPTION, 145.0f, 0.0294f, false); });
    const double peak_after = peak_megabytes();
    const std::string command = std::string("mpg123 -q -s '") + TRACK + "' > /dev/null";
    const double reference = fastest_of(5, [&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "mpg123 failed\n");
    });
    std::printf("Music from %s, fastest of 5: %.1f ms\n", DESCRIPTION, construct * 1000);
    std::printf("mpg123 -s of the same track, fastest of 5: %.1f ms\n", reference * 1000);
    std::printf("ratio: %.2f (goal at most 1.5)\n", construct / reference);
    std::printf("peak memory: %.1f MB before, %.1f MB after construction\n", peak_before, peak_after);

    Music music(DESCRIPTION, 145.0f, 0.0294f, false);
    music.start();
    bool went_back = false;
    const double jitter = beat_jitter_ms(music, 10.0, went_back);
    std::printf(
        "get_beat at 60 Hz for 10 s: largest deviation from a straight line %.3f ms (goal below 1 ms)%s\n",
        jitter, went_back ? "; WENT BACKWARDS" : "");
    return 0;
}
