/*
 * Builds the subtitle lists from the voice phrase table at init, then each frame prints the phrase
 * heard at the music's current second and lets the fader darken the screen by the music's beat
 * over the final beats.
 */
#include "scenes/scene_mothtext/scene_mothtext.h"

#include "scenes/scene_mothtext/subtitles.h"
#include "util/music/music.h"
#include "util/music/voice_phrases.h"

namespace {

const char* const FONT = "data/common/fonts/dreadlox-rasta.ttf";
constexpr int FONT_SIZE = 56;
constexpr float FADE_BEATS = 8.0f;
constexpr float LIFT_FRACTION = 1.0f / 15.0f;  // of the viewport height
constexpr float SHADOW_OFFSET = 3.0f;
constexpr float TEXT_COLOR[4] = {0.76171875f, 0.578125f, 0.18359375f, 1.0f};
constexpr float SHADOW_COLOR[4] = {0.578125f * 0.5f, 0.44140625f * 0.5f, 0.13671875f * 0.5f, 0.5f};

}  // namespace

void MothText::init() {
    // Fades from transparent to opaque black over [end_beat - 8, end_beat], so end_beat must hold
    // its value before init runs.
    fader = std::make_unique<Effects::Fader>(end_beat - FADE_BEATS, end_beat, Effects::Rgba{0, 0, 0, 0},
                                             Effects::Rgba{0, 0, 0, 1});
    text = std::make_unique<Text>(FONT, FONT_SIZE);
    // The sound track speaks the same table: each line shows while its phrase is heard.
    for (const VoicePhrase& phrase : VOICE_PHRASES) {
        lines.emplace_back(phrase.text);
        start_times.push_back(phrase.start_seconds);
        durations.push_back(phrase.duration_seconds);
    }
}

void MothText::reshape(int width, int height) {
    Scene::reshape(width, height);
    text->Reshape(width, height);
}

void MothText::render() {
    text->set_gl_state();
    // Lifts the baseline off the bottom edge: on a 720-pixel viewport, 48 pixels up.
    glTranslatef(0, float(viewport_height) * LIFT_FRACTION, 0);
    const float now = subtitle_clock(music->get_seconds());
    if (const std::optional<std::size_t> k = subtitle_at(start_times, durations, now))
        text->print(true, SHADOW_OFFSET, TEXT_COLOR, SHADOW_COLOR, 1.0f, "%s", lines[*k].c_str());
    // After the text, so the fade covers the subtitle too.
    fader->render(music->get_beat());
}
