/*
 * Draws the centred picture each frame, then prints the greeting the music beat selects, in that
 * beat's colour with a half-shade shadow, at a fixed place; before and after the greetings only
 * the picture shows. The colours are widened to RGBA once, at init.
 */
#include "scenes/scene_mothtro/scene_mothtro.h"

#include "scenes/scene_mothtro/greetings.h"
#include "util/music/music.h"

namespace {

const char* const PICTURE_IMAGE = "data/mothtro/piece.png";
const char* const FONT = "data/common/fonts/dreadlox-rasta.ttf";
constexpr int FONT_SIZE = 80;
// Where the greeting is centred: left of the middle, low on the screen, in viewport fractions.
constexpr float TEXT_CENTRE_X = 0.225f;
constexpr float TEXT_BASELINE_Y = 0.155f;
constexpr float SHADOW_OFFSET = 5.0f;
constexpr float SHADOW_SHADE = 0.5f;

}  // namespace

void Mothtro::init() {
    picture.load(PICTURE_IMAGE, false, false);
    text = std::make_unique<Text>(FONT, FONT_SIZE);
    greetings.assign(GREETINGS.begin(), GREETINGS.end());
    for (const auto& rgb : GREETING_COLORS) colors.push_back({rgb[0], rgb[1], rgb[2], 1.0f});
}

void Mothtro::reshape(int width, int height) {
    Scene::reshape(width, height);
    text->Reshape(width, height);
}

void Mothtro::render() {
    glEnable(GL_BLEND);
    const float t = music->get_beat();
    picture.draw_centered(1, aspect);
    // For a 1280-pixel width: (0.225 - 0.5) * 1280 = -352.
    const float x = (TEXT_CENTRE_X - 0.5f) * float(viewport_width);
    const float y = TEXT_BASELINE_Y * float(viewport_height);
    // Cleared after the picture so the text is drawn whatever depth the picture left.
    glClear(GL_DEPTH_BUFFER_BIT);

    const std::optional<std::size_t> n = greeting_index(t, greetings.size());
    if (!n) return;
    text->set_gl_state();
    const std::array<float, 4>& color = colors[greeting_color_index(t)];
    // Alpha is halved too, so the shadow is half transparent.
    const std::array<float, 4> shadow = {color[0] * SHADOW_SHADE, color[1] * SHADOW_SHADE,
                                         color[2] * SHADOW_SHADE, color[3] * SHADOW_SHADE};
    glTranslatef(x, y, 0);
    // The name is data, never a format: a '%' in it prints as itself.
    text->print(true, SHADOW_OFFSET, color.data(), shadow.data(), 1.0f, "%s", greetings[*n].c_str());
}
