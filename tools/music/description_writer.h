#pragma once
// The music description document, which names the sound track and the score and attaches
// modulators to tracks of the score, and the controller template document its LFOs use. Paths
// in both are relative to the documents' own folder.
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Named by the build (tools/music/CMakeLists.txt), which lists the files as its outputs.
constexpr const char* MUSIC_STREAM_FILE = MUSIC_STREAM_NAME;
constexpr const char* MUSIC_SCORE_FILE = MUSIC_SCORE_NAME;
constexpr const char* MUSIC_DESCRIPTION_FILE = MUSIC_DESCRIPTION_NAME;
constexpr const char* MUSIC_LFO_TEMPLATE_FILE = MUSIC_LFO_TEMPLATE_NAME;

// A note length as the documents write it: numerator / denominator of a whole note, a "t" after
// the denominator for a triplet.
struct NoteLength {
    int numerator;
    const char* denominator;
};

struct LfoDescription {
    const char* wave;  // "sine" or "saw"
    NoteLength period;
    int controller;
};

struct EnvelopeStage {
    float seconds;
    const char* slope;  // "linear", "exp" or "exp_inv"
};

struct EnvelopeDescription {
    EnvelopeStage attack, decay;
    float sustain_percent;
    EnvelopeStage release;
};

struct ArpDescription {
    const char* pattern;  // "updown", "up" or "down"
    int octaves;
    NoteLength step;
};

struct ModulatorDescription {
    const char* association;  // the score track it is attached to
    std::variant<LfoDescription, EnvelopeDescription, ArpDescription> modulator;
    std::optional<float> intensity;
};

// The modulators of the description, in document order.
const std::vector<ModulatorDescription>& music_modulators();

// The controller template's ranges: controller values min..max select a note length.
struct TemplateRange {
    int min;
    int max;
    NoteLength length;
};

const std::vector<TemplateRange>& lfo_template_ranges();

std::string write_music_description();
std::string write_lfo_template();
