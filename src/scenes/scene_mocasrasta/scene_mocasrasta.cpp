#include "scenes/scene_mocasrasta/scene_mocasrasta.h"

#include <optional>

#include "scenes/scene_mocasrasta/credits.h"
#include "scenes/scene_mocasrasta/schedule.h"
#include "util/music/music.h"
#include "util/timer/pass_timing.h"

namespace {

const char* const FONT = "data/common/fonts/dreadlox-rasta.ttf";
constexpr int FONT_SIZE = 100;
const char* const PICTURE_IMAGE = "data/mocasrasta/mocasrasta.png";
const char* const GLOW_VERTEX = "data/mocasrasta/simple.vert";
const char* const GLOW_FRAGMENT = "data/mocasrasta/jointshader.frag";

// The picture is half the viewport wide, standing on the bottom edge.
constexpr float PICTURE_WIDTH = 0.5f;
// The smoke column and the flame, in viewport units, over the pipe's bowl once the picture is in.
constexpr float COLUMN_X = 0.4685f, COLUMN_Y = 0.188f, COLUMN_WIDTH = 0.02f, COLUMN_HEIGHT = 0.8625f;
constexpr float FLAME_X = 0.466f, FLAME_Y = 0.1855f, FLAME_WIDTH = 0.0245f, FLAME_HEIGHT = 0.0670006f;
constexpr float SMOKE_SPARK_PCT = 0.2f;

// The credits: the first line 0.14 of the viewport height below 95 % of it, at 62.5 % of its
// width, each further line 0.14 lower.
constexpr float CREDITS_X = 0.625f, CREDITS_TOP = 0.95f, CREDIT_LINE_STEP = 0.14f;
constexpr float CREDIT_SHADOW_OFFSET = 5.0f;
constexpr float CREDIT_COLOR[4] = {0.9609375f, 0.9609375f, 0.9609375f, 1.0f};
constexpr float CREDIT_SHADOW_COLOR[4] = {0.48046875f, 0.48046875f, 0.48046875f, 1.0f};

// The texture to draw this frame: a fresh step of `effect`, the one it last gave, or none.
Texture* next_texture(TextureStep step, Effects::Fire& effect, float time, Texture* last) {
    switch (step) {
    case TextureStep::Advance:
        return effect.render_to_texture(time);
    case TextureStep::Keep:
        return last;
    case TextureStep::Clear:
        break;
    }
    return nullptr;
}

}  // namespace

std::uint8_t MocasRasta::frame_counter = 0;

void MocasRasta::init() {
    text = std::make_unique<Text>(FONT, FONT_SIZE);
    credits.assign(CREDITS.begin(), CREDITS.end());
    picture.load(PICTURE_IMAGE, false, false);
    joint_shader = std::make_unique<ShaderProgram>(GLOW_VERTEX, GLOW_FRAGMENT);
    smoke.set_mode(Effects::FIRE_MODE_SMOKE);
    fire.set_mode(Effects::FIRE_MODE_FIRE);
    smoke_texture = nullptr;
    fire_texture = nullptr;
}

void MocasRasta::reshape(int width, int height) {
    Scene::reshape(width, height);
    text->Reshape(width, height);
}

void MocasRasta::render() {
    const float lt = local_time();
    glEnable(GL_BLEND);
    {
        pass_timing::Scope timed("picture");
        picture.draw_with_width(picture_slide_x(lt), 0, PICTURE_WIDTH, aspect);
    }

    step_at(lt);

    std::optional<pass_timing::Scope> column(std::in_place, "flame and column");
    glBlendFunc(GL_ONE, GL_ONE);
    ShaderProgram::unbind();
    joint_shader->bind();
    glColor4f(1, 1, 1, 1);
    if (smoke_texture != nullptr) smoke_texture->draw(COLUMN_X, COLUMN_Y, COLUMN_WIDTH, COLUMN_HEIGHT);
    if (fire_texture != nullptr) fire_texture->draw(FLAME_X, FLAME_Y, FLAME_WIDTH, FLAME_HEIGHT);
    glClear(GL_DEPTH_BUFFER_BIT);
    column.reset();

    pass_timing::Scope timed("credits");
    draw_credits(music->get_beat());
}

void MocasRasta::step() { step_at(local_time()); }

void MocasRasta::step_at(float lt) {
    ++frame_counter;
    fire_texture = next_texture(flame_step(lt, frame_counter), fire, lt, fire_texture);
    // The spark share is the smoke's state too: set before its step, so that a replay, which only
    // steps, steps it as the show does.
    smoke.set_spark_pct(SMOKE_SPARK_PCT);
    // The smoke runs on negated time: its swirls never line up with the flame's.
    smoke_texture = next_texture(smoke_step(lt, frame_counter), smoke, -lt, smoke_texture);
}

void MocasRasta::draw_credits(float beat) {
    const int lines = credit_line_count(beat);
    if (lines == 0) return;
    text->set_gl_state();
    glTranslatef(float(viewport_width) * CREDITS_X, float(viewport_height) * CREDITS_TOP, 0);
    for (int j = 0; j < lines && j < int(credits.size()); ++j) {
        glTranslatef(0, -float(viewport_height) * CREDIT_LINE_STEP, 0);
        // The line is data, never a format: a '%' in it prints as itself.
        text->print(false, CREDIT_SHADOW_OFFSET, CREDIT_COLOR, CREDIT_SHADOW_COLOR, 1.0f, "%s",
                    credits[size_t(j)].c_str());
    }
}
