#include <array>
#include <vector>

#include "shader_render_fixture.h"

namespace {

TEST_F(ShaderRenderTest, NolightTexDrawsTheTextureTintedByTheCurrentColour) {
    const GLuint texture = quadrant_texture();

    const ShaderProgram& program = *library->get("nolight_tex");
    program.bind();
    program.set_int("texture", 0);
    glColor4f(0.5f, 1.0f, 0.25f, 1.0f);
    draw_quad();

    struct Probe {
        int x, y;
        int texel;
    };
    const Probe probes[] = {{8, 8, 0}, {WIDTH - 8, 8, 1}, {8, HEIGHT - 8, 2}, {WIDTH - 8, HEIGHT - 8, 3}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.texel);
        const unsigned char* t = QUADRANT_TEXELS[probe.texel];
        EXPECT_TRUE(rgb_near(read_pixel(probe.x, probe.y), {t[0] / 2, t[1], t[2] / 4, 255}, 1));
    }
    glDeleteTextures(1, &texture);
}

struct LightSetup {
    const char* label;
    std::array<float, 4> position;  // eye space (the modelview is the identity)
    float linear_attenuation;
    int lights;  // light 0, or lights 0 and 1
};

// The same quad lit by the fixed-function pipeline and by multi_material_notex or
// multi_material_tex.
class MaterialLightingTest : public ShaderRenderTest, public testing::WithParamInterface<LightSetup> {
protected:
    // A tilted normal, so diffuse and specular both lie strictly between their extremes.
    static constexpr float NORMAL[3] = {0.3f, 0.2f, 0.93f};

    // Light 0 as the setup places it (and light 1 beside it when asked) on a material with every
    // term; lighting on.
    static void light_the_scene(const LightSetup& setup) {
        const float light_ambient[4] = {0.1f, 0.05f, 0.0f, 1.0f};
        const float light_diffuse[4] = {0.8f, 0.7f, 0.6f, 1.0f};
        const float light_specular[4] = {0.5f, 0.5f, 0.4f, 1.0f};
        const float second_position[4] = {-0.5f, 0.2f, 1.0f, 0.0f};
        const float second_diffuse[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        const float material_ambient[4] = {0.2f, 0.3f, 0.4f, 1.0f};
        // The alpha shows only where a test blends.
        const float material_diffuse[4] = {0.6f, 0.5f, 0.4f, 0.8f};
        const float material_specular[4] = {0.7f, 0.6f, 0.5f, 1.0f};
        const float material_emission[4] = {0.05f, 0.0f, 0.02f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, setup.position.data());
        glLightfv(GL_LIGHT0, GL_AMBIENT, light_ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, light_diffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, light_specular);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, setup.linear_attenuation);
        glLightfv(GL_LIGHT1, GL_POSITION, second_position);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, second_diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material_ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material_diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material_specular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material_emission);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12.0f);
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        if (setup.lights > 1)
            glEnable(GL_LIGHT1);
        else
            glDisable(GL_LIGHT1);
    }

    static void put_out_the_lights() {
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    }
};

TEST_P(MaterialLightingTest, MultiMaterialNotexMatchesFixedFunction) {
    const LightSetup& setup = GetParam();
    light_the_scene(setup);

    ShaderProgram::unbind();
    draw_quad(NORMAL);
    const auto fixed_function = probe_grid();

    glClear(GL_COLOR_BUFFER_BIT);
    const ShaderProgram& program = *library->get("multi_material_notex");
    program.bind();
    program.set_int("num_lights", setup.lights);
    draw_quad(NORMAL);
    const auto shaded = probe_grid();

    put_out_the_lights();
    ASSERT_EQ(shaded.size(), fixed_function.size());
    bool lit = false;
    for (size_t i = 0; i < shaded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rgb_near(shaded[i], fixed_function[i], 3));
        lit = lit || fixed_function[i][0] > 40;
    }
    EXPECT_TRUE(lit) << "the fixed-function quad came out dark; the comparison proves nothing";
}

// With a texture the lit colour (specular included) is modulated by the texel, as GL_MODULATE
// does with one colour sum; blending shows the alpha, diffuse alpha times texel alpha.
TEST_P(MaterialLightingTest, MultiMaterialTexMatchesFixedFunctionModulate) {
    const LightSetup& setup = GetParam();
    light_the_scene(setup);
    const GLuint texture = quadrant_texture();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);

    ShaderProgram::unbind();
    blend_over_background();
    draw_quad(NORMAL);
    const Grid fixed_function = probe_grid();

    // Texturing off: the program samples unit 0 by itself.
    glDisable(GL_TEXTURE_2D);
    blend_over_background();
    const ShaderProgram& program = *library->get("multi_material_tex");
    program.bind();
    ASSERT_EQ(current_program(), program.program);
    program.set_int("num_lights", setup.lights);
    program.set_int("texture", 0);
    draw_quad(NORMAL);
    const Grid shaded = probe_grid();

    put_out_the_lights();
    glDeleteTextures(1, &texture);
    expect_same_grid(shaded, fixed_function, 3, true);
}

INSTANTIATE_TEST_SUITE_P(Lights, MaterialLightingTest,
                         testing::Values(LightSetup{"directional", {0.3f, 0.5f, 1.0f, 0.0f}, 0.0f, 1},
                                         LightSetup{"distant_point", {2.0f, 3.0f, 40.0f, 1.0f}, 0.02f, 1},
                                         LightSetup{"two_lights", {0.3f, 0.5f, 1.0f, 0.0f}, 0.0f, 2}),
                         [](const testing::TestParamInfo<LightSetup>& info) { return info.param.label; });

// The glow composite binds blur over a texture: a uniform image stays the same colour.
TEST_F(ShaderRenderTest, BlurKeepsAUniformImage) {
    std::vector<unsigned char> texels(16 * 16 * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = 90;
        texels[i + 1] = 180;
        texels[i + 2] = 30;
        texels[i + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    library->get("blur")->bind();
    glColor4f(1, 1, 1, 1);
    draw_quad();
    EXPECT_TRUE(rgb_near(read_pixel(WIDTH / 2, HEIGHT / 2), {90, 180, 30, 255}, 1));
    glDeleteTextures(1, &texture);
}

// A hard-edged corner under blur with its own defaults (texels of a 512x512 target, taps two
// texels apart). The texture matrix puts one texel under each pixel and the texture is sampled
// nearest, so without the taps the edges would stay hard.
TEST_F(ShaderRenderTest, BlurSoftensAHardEdgeOverItsTaps) {
    constexpr int SIZE = 512, EDGE = 32;  // texels x >= EDGE and y >= EDGE are lit
    const int lit[3] = {240, 120, 40};
    std::vector<unsigned char> texels(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            unsigned char* t = &texels[(size_t(y) * SIZE + x) * 4];
            for (int c = 0; c < 3; ++c) t[c] = x >= EDGE && y >= EDGE ? lit[c] : 0;
            t[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(float(WIDTH) / SIZE, float(HEIGHT) / SIZE, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    library->get("blur")->bind();
    glColor4f(1, 1, 1, 1);
    draw_quad();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    // Along each axis a pixel takes 1/4 of the texel two before, 1/2 of its own, 1/4 of the one
    // two after: lit in 0, 1, 3 or 4 quarters.
    const auto quarters = [&](int pixel) {
        return (pixel + 2 >= EDGE) + 2 * (pixel >= EDGE) + (pixel - 2 >= EDGE);
    };
    struct Probe {
        int x, y;
        bool softened;  // within two texels of an edge
    };
    const Probe probes[] = {// across the vertical edge, then the horizontal one, then at the corner
                            {EDGE - 2, 50, true},
                            {EDGE - 1, 50, true},
                            {EDGE, 50, true},
                            {EDGE + 1, 50, true},
                            {50, EDGE - 2, true},
                            {50, EDGE - 1, true},
                            {50, EDGE, true},
                            {50, EDGE + 1, true},
                            {EDGE, EDGE, true},
                            {EDGE - 2, EDGE - 2, true},
                            // just beyond the taps' reach, and far from both edges
                            {EDGE - 3, 50, false},
                            {EDGE + 2, 50, false},
                            {50, EDGE - 3, false},
                            {50, EDGE + 2, false},
                            {8, 8, false},
                            {56, 56, false},
                            {8, 56, false},
                            {56, 8, false}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << probe.x << ", " << probe.y);
        const int sixteenths = quarters(probe.x) * quarters(probe.y);
        const std::array<int, 4> expected = {lit[0] * sixteenths / 16, lit[1] * sixteenths / 16,
                                             lit[2] * sixteenths / 16, 255};
        const std::array<int, 4> pixel = read_pixel(probe.x, probe.y);
        EXPECT_TRUE(rgb_near(pixel, expected, 2));
        if (probe.softened) {
            EXPECT_TRUE(pixel[0] > 2 && pixel[0] < lit[0] - 2) << "not strictly between the sides";
        }
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
