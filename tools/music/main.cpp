// generate_music --speech-program PATH [--seconds N] OUTPUT_FOLDER
//
// Writes the show's score, sound track and music description documents into OUTPUT_FOLDER.
// --seconds renders only the first N seconds of the track (for quick listening).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "generator.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: generate_music --speech-program PATH [--seconds N] OUTPUT_FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string speech_program, folder;
    double seconds = song_seconds();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--speech-program" && i + 1 < argc)
            speech_program = argv[++i];
        else if (argument == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (folder.empty() && argument.rfind("--", 0) != 0)
            folder = argument;
        else
            return usage();
    }
    if (speech_program.empty() || folder.empty() || seconds <= 0) return usage();
    // Checked first: rendering takes a while.
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "generate_music: no folder %s\n", folder.c_str());
        return 1;
    }
    try {
        const GeneratedMusic music = generate_music(speech_program, seconds);
        write_music_files(music, folder);
        std::printf("Music: %.2f s, peak %.2f dBFS, limiter down to %.2f dB\n", seconds,
                    20.0 * std::log10(music.peak), 20.0 * std::log10(music.limiter_gain));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "generate_music: %s\n", failure.what());
        return 1;
    }
    return 0;
}
