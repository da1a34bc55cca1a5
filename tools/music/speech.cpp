/*
 * Produces voice clips by running the speech program as a child process, reading the WAV it writes
 * to standard output, resampling it to SAMPLE_RATE and trimming it. run_program spawns the program
 * without a shell and collects everything from the pipe. speak builds the program's arguments,
 * then parses, resamples and trims its output. speak_within calls speak at rising paces until the
 * trimmed speech fits.
 */
#include "speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "audio_buffer.h"
#include "resampler.h"
#include "wav_reader.h"

extern char** environ;

namespace {

// Speech is what lies above this fraction of the clip's peak (-34 dB).
constexpr float SPEECH_THRESHOLD = 0.02f;
constexpr double FADE_IN_SECONDS = 0.008;
constexpr double FADE_OUT_SECONDS = 0.04;

// Cuts the clip to its speech with short fades either side, and scales its peak to full scale.
VoiceClip trim(std::vector<float> samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    // A clip with no nonzero sample has no speech to find and no peak to scale by, so it throws.
    if (peak == 0.0f) throw std::runtime_error("the speech program produced silence");
    const auto audible = [&](float sample) { return std::fabs(sample) > SPEECH_THRESHOLD * peak; };
    // `onset` is the first sample above the threshold and `last` is the final one. Both always
    // exist, because the peak sample itself exceeds 0.02 × peak.
    const size_t onset = size_t(std::find_if(samples.begin(), samples.end(), audible) - samples.begin());
    const size_t last = samples.size() - 1 -
                        size_t(std::find_if(samples.rbegin(), samples.rend(), audible) - samples.rbegin());
    // The fades take at most 0.008 s before the speech and 0.04 s after it, or less if the clip
    // begins or ends sooner.
    const size_t lead_in = std::min(onset, seconds_to_frames(FADE_IN_SECONDS));
    const size_t tail = std::min(samples.size() - 1 - last, seconds_to_frames(FADE_OUT_SECONDS));

    // The kept range runs from lead_in frames before the onset to tail frames after the last
    // audible sample.
    VoiceClip clip{
        std::vector<float>(samples.begin() + long(onset - lead_in), samples.begin() + long(last + tail + 1)),
        lead_in, last - onset + 1};
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float gain = 1.0f / peak;
        // Both fades are linear and reach zero at the clip's ends. With a lead_in or tail of 0 the
        // condition never holds, so there is no division by zero.
        if (i < lead_in) gain *= float(i) / float(lead_in);
        const size_t from_end = clip.samples.size() - 1 - i;
        if (from_end < tail) gain *= float(from_end) / float(tail);
        clip.samples[i] *= gain;
    }
    return clip;
}

}  // namespace

SpeechSettings default_speech_settings(const std::string& program) {
    return {program, "en-029+m3", 30, 140, 320};
}

std::vector<unsigned char> run_program(const std::string& program,
                                       const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("cannot make a pipe for " + program);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write end becomes standard output and both original ends are closed, so the
    // child holds no stray copy of the read end.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);

    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; otherwise read would never see end of file after
    // the child exits.
    close(pipe_ends[1]);
    if (spawned != 0) {
        close(pipe_ends[0]);
        throw std::runtime_error("cannot run " + program);
    }

    std::vector<unsigned char> output;
    unsigned char block[65536];
    // Reads until end of file, retrying reads interrupted by a signal; any other read error ends
    // the loop. All output is drained before waiting, so the child cannot block on a full pipe.
    for (;;) {
        const ssize_t count = read(pipe_ends[0], block, sizeof block);
        if (count > 0)
            output.insert(output.end(), block, block + count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(pipe_ends[0]);
    int status = 0;
    // waitpid is retried when interrupted; only a normal exit with code 0 counts as success.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");
    return output;
}

VoiceClip speak(const SpeechSettings& settings, const std::string& text, int words_per_minute) {
    const std::vector<unsigned char> wav =
        run_program(settings.program, {"--stdout", "-v", settings.voice, "-p", std::to_string(settings.pitch),
                                       "-s", std::to_string(words_per_minute), "--", text});
    const PcmAudio audio = parse_wav(std::vector<uint8_t>(wav.begin(), wav.end()));
    return trim(resample(audio.samples, audio.sample_rate, SAMPLE_RATE));
}

VoiceClip speak_within(const SpeechSettings& settings, const std::string& text, double seconds) {
    // The pace rises by 10 words per minute from the slowest; with the defaults of 140 to 320 that
    // is at most 19 runs of the program. Only speech_frames is compared, so the fades are not
    // counted against `seconds`.
    for (int pace = settings.slowest_words_per_minute; pace <= settings.fastest_words_per_minute;
         pace += 10) {
        VoiceClip clip = speak(settings, text, pace);
        if (clip.speech_frames <= seconds_to_frames(seconds)) return clip;
    }
    throw std::runtime_error("\"" + text + "\" does not fit in " + std::to_string(seconds) + " s");
}
