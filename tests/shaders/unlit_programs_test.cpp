// The programs of the passes that take no light: the shadow render's ambient pass, the glow and
// the depth pass, each against what the fixed-function pipeline draws for the same quad.
#include <array>
#include <cmath>
#include <vector>

#include "shader_render_fixture.h"

namespace {

struct UnlitCase {
    const char* program;
    GLint texture_env;   // how fixed function combines the texture on unit 0; 0: no texture
    bool scene_ambient;  // the light model's ambient light counts (ambient pass) or not (glow)
};

class UnlitProgramTest : public ShaderRenderTest, public testing::WithParamInterface<UnlitCase> {
protected:
    static constexpr float SCENE_AMBIENT[4] = {0.6f, 0.5f, 0.3f, 1.0f};

    void TearDown() override {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, DEFAULT_SCENE_AMBIENT);
        glDisable(GL_LIGHT0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ShaderRenderTest::TearDown();
    }

private:
    static constexpr float DEFAULT_SCENE_AMBIENT[4] = {0.2f, 0.2f, 0.2f, 1.0f};
};

// Fixed function without lights computes emission plus material ambient times the scene's ambient
// light, with the diffuse alpha: the ambient pass. Without the scene's ambient light it is the
// emission alone: the glow. The programs draw in the show's state instead, with a light on, the
// scene's ambient light and texturing off, where fixed function would draw something else.
TEST_P(UnlitProgramTest, MatchesFixedFunctionWithoutLights) {
    const UnlitCase& c = GetParam();
    const float material_ambient[4] = {0.5f, 0.3f, 0.6f, 1.0f};
    const float material_diffuse[4] = {0.9f, 0.2f, 0.1f, 0.8f};
    const float material_specular[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const float material_emission[4] = {0.5f, 0.3f, 0.1f, 1.0f};
    const float light_position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float light_colour[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material_ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material_diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material_specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material_emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light_colour);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light_colour);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light_colour);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    const GLuint texture = c.texture_env != 0 ? quadrant_texture() : 0;

    const float no_light[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c.scene_ambient ? SCENE_AMBIENT : no_light);
    glDisable(GL_LIGHT0);
    if (texture != 0) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.texture_env);
        glEnable(GL_TEXTURE_2D);
    }
    ShaderProgram::unbind();
    blend_over_background();
    draw_quad();
    const Grid fixed_function = probe_grid();

    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, SCENE_AMBIENT);
    glEnable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    blend_over_background();
    const ShaderProgram& program = *library->get(c.program);
    program.bind();
    ASSERT_EQ(current_program(), program.program);
    program.set_int("texture", 0);
    draw_quad();
    const Grid shaded = probe_grid();

    if (texture != 0) glDeleteTextures(1, &texture);
    expect_same_grid(shaded, fixed_function, 2, texture != 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, UnlitProgramTest,
                         testing::Values(UnlitCase{"shadow_ambient", 0, true},
                                         UnlitCase{"shadow_ambient_tex", GL_MODULATE, true},
                                         UnlitCase{"none_material_notex", 0, false},
                                         UnlitCase{"none_material_tex", GL_ADD, false}),
                         [](const testing::TestParamInfo<UnlitCase>& info) { return info.param.program; });

using DepthPassTest = ShaderRenderTest;

// A quad turned 30 degrees about the vertical axis, 3 units in front of an orthographic camera
// with near 1 and far 5: at x in normalised device coordinates its eye depth is -3 - x tan 30,
// which the projection maps to window depth 1/2 + x tan 30 / 4.
TEST_F(DepthPassTest, ShadowDepthwriteWritesTheQuadsDepth) {
    constexpr float TURN_DEGREES = 30.0f;
    const auto expected_depth = [&](int x) {
        const double x_ndc = (x + 0.5) / (WIDTH / 2.0) - 1.0;
        return 0.5 + x_ndc * std::tan(TURN_DEGREES * M_PI / 180.0) / 4.0;
    };
    const auto read_depth = [](int x, int y) {
        float depth = 0.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    };
    // Within the quad (it spans x from -cos 30 to cos 30), and outside it on the left.
    const int inside[] = {8, 20, 32, 44, 56};
    const int outside = 1;

    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, 1, 5);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -3);
    glRotatef(TURN_DEGREES, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    std::vector<float> fixed_function, shaded;
    ShaderProgram::unbind();
    draw_quad();
    for (int x : inside) fixed_function.push_back(read_depth(x, 32));

    glClear(GL_DEPTH_BUFFER_BIT);
    const ShaderProgram& program = *library->get("shadow_depthwrite");
    program.bind();
    ASSERT_EQ(current_program(), program.program);
    draw_quad();
    for (int x : inside) shaded.push_back(read_depth(x, 32));
    const float outside_depth = read_depth(outside, 32);
    glDisable(GL_DEPTH_TEST);

    for (size_t i = 0; i < shaded.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "x " << inside[i]);
        // Fixed function agrees with the arithmetic, so the arithmetic describes this quad.
        EXPECT_NEAR(fixed_function[i], expected_depth(inside[i]), 1e-3);
        EXPECT_NEAR(shaded[i], expected_depth(inside[i]), 1e-3);
    }
    EXPECT_EQ(outside_depth, 1.0f) << "the depth pass wrote beyond the quad";
}

}  // namespace
