/*
 * Runs a two-target feedback simulation: the constructor loads four programs sharing one vertex
 * shader, the spark texture and two cleared targets, and each step flips current, then draws the
 * previous target through the mode's program into the other one. current therefore names the
 * latest state, which draw shows tinted by color and render_to_texture returns; render is a step
 * followed by draw. set_mode picks which program later steps use.
 */
#include "effects/firesl/firesl.h"

#include <GL/glew.h>

#include <new>

#include "util/error/error.h"
#include "util/fbo/fbo.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/texture/texture.h"
#include "util/timer/pass_timing.h"

namespace Effects {

namespace {

constexpr int FIRE_TARGET_SIZE = 512;
constexpr int FIRE_TARGET_TYPE = 5;  // one RGBA8 texture without mipmaps
constexpr const char* FIRE_VERTEX = "data/effects/firesl/firesl.vert";
// Units 1 and 2, because unit 0 takes the previous state when that target is drawn.
constexpr int IMAGE_UNIT = 1;
constexpr int SPARK_UNIT = 2;

}  // namespace

Fire::Fire() {
    ShaderProgram* fireshader =
        new (std::nothrow) ShaderProgram(FIRE_VERTEX, "data/effects/firesl/firesl.frag");
    // The nothrow new yields null instead of throwing when allocation fails; this turns that into
    // a fatal report before ownership passes to the unique_ptr.
    fatal_null_check(fireshader);
    fire_shader.reset(fireshader);
    ShaderProgram* smokeshader =
        new (std::nothrow) ShaderProgram(FIRE_VERTEX, "data/effects/firesl/smokesl.frag");
    fatal_null_check(smokeshader);
    smoke_shader.reset(smokeshader);
    ShaderProgram* milkshader =
        new (std::nothrow) ShaderProgram(FIRE_VERTEX, "data/effects/firesl/milk.frag");
    fatal_null_check(milkshader);
    milk_shader.reset(milkshader);
    ShaderProgram* grayshader =
        new (std::nothrow) ShaderProgram(FIRE_VERTEX, "data/effects/firesl/gray.frag");
    fatal_null_check(grayshader);
    gray_shader.reset(grayshader);

    spark_texture.reset(new (std::nothrow)
                            Texture("data/effects/firesl/flames.jpg", false, true, GL_LINEAR, GL_LINEAR));
    fatal_null_check(spark_texture);

    for (auto& target : targets) {
        target = std::make_unique<FBO>(FIRE_TARGET_SIZE, FIRE_TARGET_SIZE, FIRE_TARGET_TYPE);
        // A new texture's contents are undefined; the simulation has to start from black.
        target->bind(true);
        target->unbind();
    }
}

Fire::~Fire() {
    // The body runs before the member unique_ptrs delete their objects, so destroy reaches the
    // texture while it still exists.
    if (spark_texture) spark_texture->destroy();
}

void Fire::set_mode(int m) {
    if (m < FIRE_MODE_FIRE || m > FIRE_MODE_GRAY) report_fatal_error("Invalid fire mode " << m);
    mode = m;
}

const ShaderProgram& Fire::mode_program() const {
    // The default is reached only when mode was written directly, bypassing set_mode's check.
    switch (mode) {
    case FIRE_MODE_FIRE:
        return *fire_shader;
    case FIRE_MODE_SMOKE:
        return *smoke_shader;
    case FIRE_MODE_MILK:
        return *milk_shader;
    case FIRE_MODE_GRAY:
        return *gray_shader;
    default:
        report_fatal_error("Invalid fire mode!");
    }
}

void Fire::step(float time) {
    pass_timing::Scope timed("fire step");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1, 1, 1, 1);

    // Flipping first: with current 0 the step writes targets[1] from targets[0], and afterwards
    // current is 1, the target that draw and render_to_texture use.
    current = 1 - current;
    const ShaderProgram& program = mode_program();
    FBO& next = *targets[size_t(current)];
    const FBO& previous = *targets[size_t(1 - current)];

    next.bind(false);  // what the target held stays under the new state
    program.bind();
    program.set_float("time", time);
    program.set_float("image_factor", image_factor);
    program.set_float("image_shinethrough", image_shinethrough);
    program.set_float("spark_pct", spark_pct);
    program.set_int("texPrevious", 0);
    program.set_int("texImage", IMAGE_UNIT);
    program.set_int("texSpark", SPARK_UNIT);
    // Without an image nothing is bound to the image unit here.
    if (image != nullptr) image->bind(IMAGE_UNIT);
    spark_texture->bind(SPARK_UNIT);

    previous.draw();  // binds the previous state on unit 0
    next.unbind();

    Texture::unbind(IMAGE_UNIT);
    Texture::unbind(SPARK_UNIT);
}

void Fire::render(float time) {
    step(time);
    draw();
}

void Fire::draw() const {
    pass_timing::Scope timed("fire picture");
    ShaderProgram::unbind();
    glColor4fv(color.data());
    targets[size_t(current)]->draw();
}

Texture* Fire::render_to_texture(float time) {
    step(time);
    return targets[size_t(current)]->get_texture(0);
}

}  // namespace Effects
