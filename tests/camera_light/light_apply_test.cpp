// Light::apply on the GL: a point or directional light's parameters as GL holds them, the
// position going through the modelview matrix; an ambient light only changing the global
// ambient colour; unknown types fatal.
#include "gl_fixture.h"
#include "matrix_near.h"
#include "report_capture.h"
#include "util/light/light.h"

namespace {

// The source path reported_from must find in a fatal report's caption, spelled with backslashes
// exactly as the expected caption holds it.
const char* const LIGHT_SOURCE = "src\\util\\light\\light_gl.cpp";

class LightApply : public CameraLightGlTest {
protected:
    // Pre-filled with -9 so a query that writes fewer than four values shows the untouched slots;
    // scalar parameters only fill element 0.
    static std::array<float, 4> light_value(int index, GLenum name) {
        std::array<float, 4> v{-9, -9, -9, -9};
        glGetLightfv(GLenum(GL_LIGHT0 + index), name, v.data());
        return v;
    }
    static std::array<float, 4> rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    // Counts all eight GL lights; SetUp disables them all, so the count reflects only what the
    // test enabled.
    static int enabled_lights() {
        int count = 0;
        for (int i = 0; i < 8; ++i) count += glIsEnabled(GLenum(GL_LIGHT0 + i)) ? 1 : 0;
        return count;
    }
    static std::array<float, 4> global_ambient() {
        std::array<float, 4> v{};
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v.data());
        return v;
    }
};

TEST_F(LightApply, PointAndDirectionalLightsSetTheirGlLightThroughTheView) {
    struct Case {
        int type, index;
        Vector position;
    };
    // The point light (w = 1) uses index 0 and the directional one (w = 0) index 5, showing that
    // the index selects GL_LIGHT0 + index.
    const Case cases[] = {{LIGHT_TYPE_POINT, 0, {2, -1, 4, 1}}, {LIGHT_TYPE_DIRECTIONAL, 5, {0, 1, 1, 0}}};
    // Both a translation and a rotation, so a point position moves while a direction only turns.
    const Matrix view = Matrix::translation(1, 2, 3) * Matrix::rotation(90, 0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Light light;
        light.type = c.type;
        light.set_position(c.position);
        light.set_spot_direction({0, 0, -1, 1});
        light.set_ambient({0.1f, 0.2f, 0.3f, 0.4f});
        light.set_diffuse({0.5f, 0.6f, 0.7f, 0.8f});
        light.set_specular({0.9f, 0.8f, 0.7f, 0.6f});
        light.set_spot_cutoff(30.0f);
        light.set_spot_exponent(2.0f);
        light.set_constant_attenuation(0.5f);
        light.set_linear_attenuation(0.25f);
        light.set_quadratic_attenuation(0.125f);
        // Loaded before apply because the GL transforms GL_POSITION and GL_SPOT_DIRECTION by the
        // modelview current when they are set.
        glLoadMatrixf(view.data());

        light.apply(c.index);

        EXPECT_TRUE(glIsEnabled(GLenum(GL_LIGHT0 + c.index)));
        EXPECT_EQ(enabled_lights(), 1);
        EXPECT_EQ(light_value(c.index, GL_AMBIENT), rgba(light.get_ambient()));
        EXPECT_EQ(light_value(c.index, GL_DIFFUSE), rgba(light.get_diffuse()));
        EXPECT_EQ(light_value(c.index, GL_SPECULAR), rgba(light.get_specular()));
        // The GL keeps the eye-space position: view * position, w as given.
        const std::array<float, 4> position = light_value(c.index, GL_POSITION);
        // A w of 0 marks a direction, which the view only rotates; a point also takes the
        // translation.
        const Vector expected =
            c.position.w == 0 ? view.transform_direction(c.position) : view.transform_point(c.position);
        // Only x, y and z are compared here; the stored w is checked exactly on the next line.
        EXPECT_TRUE(vector_near({position[0], position[1], position[2], 1}, expected, 1e-5f));
        EXPECT_EQ(position[3], c.position.w);
        const std::array<float, 4> spot = light_value(c.index, GL_SPOT_DIRECTION);
        // The spot direction is transformed as a direction, without the view's translation.
        EXPECT_TRUE(
            vector_near({spot[0], spot[1], spot[2], 1}, view.transform_direction({0, 0, -1, 1}), 1e-5f));
        EXPECT_EQ(light_value(c.index, GL_SPOT_CUTOFF)[0], 30.0f);
        EXPECT_EQ(light_value(c.index, GL_SPOT_EXPONENT)[0], 2.0f);
        EXPECT_EQ(light_value(c.index, GL_CONSTANT_ATTENUATION)[0], 0.5f);
        EXPECT_EQ(light_value(c.index, GL_LINEAR_ATTENUATION)[0], 0.25f);
        EXPECT_EQ(light_value(c.index, GL_QUADRATIC_ATTENUATION)[0], 0.125f);
        // Disabled again so the next case's enabled_lights count sees only its own light.
        glDisable(GLenum(GL_LIGHT0 + c.index));
    }
}

TEST_F(LightApply, AnAmbientLightOnlySetsTheGlobalAmbientColour) {
    // Read first to show that an ambient light leaves light 0's own ambient unchanged.
    const std::array<float, 4> light0_ambient = light_value(0, GL_AMBIENT);
    Light light;
    light.type = LIGHT_TYPE_AMBIENT;
    light.set_ambient({0.3f, 0.25f, 0.2f, 1.0f});
    light.apply(0);
    EXPECT_EQ(global_ambient(), rgba(light.get_ambient()));
    EXPECT_EQ(enabled_lights(), 0);
    EXPECT_EQ(light_value(0, GL_AMBIENT), light0_ambient);

    // SetUp does not reset the global ambient, so the GL's default of (0.2, 0.2, 0.2, 1) is
    // restored for later tests.
    const std::array<float, 4> gl_default = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, gl_default.data());
}

TEST_F(LightApply, AnUnknownTypeIsFatal) {
    // Each of these is outside the recognised types; capture_report catches the fatal report
    // instead of letting it end the run.
    for (int type : {0, 4, -1}) {
        Light light;
        light.type = type;
        const FatalReport report = capture_report([&] { light.apply(0); });
        EXPECT_EQ(report_message(report), "Unrecognized light type " + std::to_string(type));
        EXPECT_TRUE(reported_from(report, LIGHT_SOURCE)) << report.caption;
        // A refused type leaves every GL light disabled.
        EXPECT_EQ(enabled_lights(), 0);
    }
}

}  // namespace
