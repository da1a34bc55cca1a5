// Prints the audio layer's figures; see CMakeLists.txt beside it.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio_fixtures.h"
#include "platform/audio.h"
#include "platform/clock.h"

namespace {

namespace audio = platform::audio;

constexpr double TRACK_SECONDS = 100.0;
constexpr int REPEATS = 5;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double JITTER_SECONDS = 10.0;

double now_seconds() { return double(platform::performance_counter()) * 1e-9; }

double fastest_of(int repeats, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const double start = now_seconds();
        run();
        best = std::min(best, now_seconds() - start);
    }
    return best;
}

long peak_kilobytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// What the music does when it is built: both streams, then the whole track as floats.
void construct_like_the_music(const audio_fixtures::Bytes& mp3, std::vector<float>& floats) {
    audio::open_output(44100, audio::OutputChoice::Silent);
    const audio::Stream play = audio::create_stream(mp3.data(), mp3.size(), audio::StreamKind::Play, true);
    const audio::Stream decode =
        audio::create_stream(mp3.data(), mp3.size(), audio::StreamKind::DecodeOnly, false);
    audio::StreamInfo info{};
    audio::get_info(decode, info);
    const uint32_t samples = uint32_t(audio::length_bytes(decode)) / 2;
    floats.assign(samples, 0.0f);
    const size_t got = audio::decode_float(decode, floats.data(), floats.size() * sizeof(float));
    if (play == audio::NO_STREAM || got != floats.size() * sizeof(float)) {
        std::fprintf(stderr, "construction failed: %s\n", audio::last_error().c_str());
        std::exit(1);
    }
    audio::free_stream(decode);
    audio::close_output();
}

// Reads the position once per 60 Hz frame while playing. Prints the largest distance of a
// reading from the straight line fitted through them all, and the largest difference between
// the position's advance and the clock's from one reading to the next (a step of a device
// buffer would show here as some 23 ms).
void measure_position_jitter(const char* label, audio::OutputChoice choice,
                             const audio_fixtures::Bytes& mp3) {
    if (!audio::open_output(44100, choice)) return;
    const bool silent = audio::output_is_silent();
    const audio::Stream stream = audio::create_stream(mp3.data(), mp3.size(), audio::StreamKind::Play, false);
    audio::play(stream);
    std::vector<double> times, positions;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < int(JITTER_SECONDS / FRAME_SECONDS); ++frame) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * FRAME_SECONDS));
        const double before = now_seconds();
        const uint64_t bytes = audio::position_bytes(stream);
        const double after = now_seconds();
        times.push_back((before + after) / 2);
        positions.push_back(double(bytes) / (44100.0 * 4));
    }
    audio::close_output();

    // Readings before the first sound is heard (a device's latency) sit at 0; the rest count.
    size_t first = 0;
    while (first < positions.size() && positions[first] == 0) ++first;
    const size_t n = positions.size() - first;
    double mean_t = 0, mean_p = 0;
    for (size_t i = first; i < positions.size(); ++i) {
        mean_t += times[i] / double(n);
        mean_p += positions[i] / double(n);
    }
    double covariance = 0, variance = 0;
    for (size_t i = first; i < positions.size(); ++i) {
        covariance += (times[i] - mean_t) * (positions[i] - mean_p);
        variance += (times[i] - mean_t) * (times[i] - mean_t);
    }
    const double slope = covariance / variance;
    double worst_line = 0, worst_step = 0;
    bool went_back = false;
    for (size_t i = first; i < positions.size(); ++i) {
        worst_line = std::max(worst_line, std::fabs(positions[i] - (mean_p + slope * (times[i] - mean_t))));
        if (i == first) continue;
        went_back |= positions[i] < positions[i - 1];
        const double advance = positions[i] - positions[i - 1];
        worst_step = std::max(worst_step, std::fabs(advance - slope * (times[i] - times[i - 1])));
    }
    std::printf(
        "position, %s output, %s: %zu readings; largest deviation from a straight line %.3f ms; "
        "largest error of one frame's advance %.3f ms; rate %.5f x the clock; %s\n",
        silent ? "silent" : "device", label, n, worst_line * 1e3, worst_step * 1e3, slope,
        went_back ? "WENT BACK" : "never went back");
}

// The track is encoded in a child process, so that this one's peak memory is the construction's.
int encode_track(const char* path) {
    const auto signal = audio_fixtures::music_like(44100, 2, TRACK_SECONDS);
    audio_fixtures::write_file(path, audio_fixtures::encode_mp3(signal, 192));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--encode") return encode_track(argv[2]);
    audio_fixtures::TempFolder folder;
    const std::string path = folder.path("track.mp3");
    std::printf("encoding %.0f s of 44.1 kHz stereo to MP3 at 192 kbit/s...\n", TRACK_SECONDS);
    if (std::system((std::string("'") + argv[0] + "' --encode '" + path + "'").c_str()) != 0) return 1;
    const audio_fixtures::Bytes mp3 = audio_fixtures::read_file(path);
    std::printf("MP3: %.2f MB\n", double(mp3.size()) / 1e6);

    const long peak_before = peak_kilobytes(RUSAGE_SELF);
    std::vector<float> floats;
    const double construct = fastest_of(REPEATS, [&] { construct_like_the_music(mp3, floats); });
    const long peak_after = peak_kilobytes(RUSAGE_SELF);
    const std::string command = audio_fixtures::mpg123_discard_command(path);
    const double reference = fastest_of(REPEATS, [&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "mpg123 failed\n");
    });

    std::printf("music construction (both streams, whole track to float): %.1f ms (fastest of %d)\n",
                construct * 1e3, REPEATS);
    std::printf("mpg123 -s to raw 16-bit:                                 %.1f ms (fastest of %d)\n",
                reference * 1e3, REPEATS);
    std::printf("ratio: %.2f (goal at most 1.5)\n", construct / reference);
    std::printf(
        "peak memory (getrusage): %.1f MB before construction, %.1f MB after; the float track is %.1f MB\n",
        double(peak_before) / 1024, double(peak_after) / 1024, double(floats.size() * sizeof(float)) / 1e6);

    measure_position_jitter("10 s read at 60 Hz", audio::OutputChoice::Silent, mp3);
    // SDL's file-writing driver stands in for a device where there is no sound hardware. It takes
    // buffers at the pace of its own sleeps, which wander; the position follows them, so its
    // straight-line figure measures that driver, while the per-frame figure measures smoothing.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", folder.path("device.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1);
    measure_position_jitter("10 s read at 60 Hz, SDL's disk writer as the device",
                            audio::OutputChoice::DeviceOrSilent, mp3);
    return 0;
}
