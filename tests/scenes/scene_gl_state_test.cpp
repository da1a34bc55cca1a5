// What a scene finds when it renders: its own defaults, whatever the scene before it (or itself,
// a frame earlier) left behind, and the letterboxed viewport.
#include <GL/glew.h>

#include "demo_fixture.h"

namespace {

struct Seen {
    GLboolean blend, depth_test, lighting, texture_2d, scissor;
    GLint viewport[4];
    GLint program;
};

// Notes the state it finds, then leaves a mess behind.
class MessyScene : public Scene {
public:
    void init() override {}
    void render() override {
        Seen s{};
        s.blend = glIsEnabled(GL_BLEND);
        s.depth_test = glIsEnabled(GL_DEPTH_TEST);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.texture_2d = glIsEnabled(GL_TEXTURE_2D);
        s.scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        seen.push_back(s);

        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, 1, 1);
        glUseProgram(program);
    }
    static inline std::vector<Seen> seen;
    static inline GLuint program = 0;
};

// The same, with blending and lighting on by default.
class BlendingScene : public MessyScene {
public:
    void init() override {
        blend = true;
        lighting = true;
    }
};

Scene* make_messy() { return new MessyScene; }
Scene* make_blending() { return new BlendingScene; }

class SceneGlStateTest : public DemoFixture {};

TEST_F(SceneGlStateTest, DefaultsAreBackBeforeEveryRender) {
    MessyScene::seen.clear();
    Demo demo(WIDTH, HEIGHT, 4.0f / 3, false, {{make_messy, 0, 256}, {make_blending, 0, 256}});
    // A program left in use must be unbound too.
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const char* source = "void main() { gl_Position = ftransform(); }";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    MessyScene::program = glCreateProgram();
    glAttachShader(MessyScene::program, shader);
    glLinkProgram(MessyScene::program);

    demo.start();
    hold_at_beat(demo, 10.0f);
    for (int frame = 0; frame < 2; ++frame) demo.render_frame();
    ASSERT_EQ(MessyScene::seen.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Seen& s = MessyScene::seen[i];
        const bool blending_scene = i % 2 == 1;
        EXPECT_EQ(s.blend, blending_scene ? GL_TRUE : GL_FALSE) << i;
        EXPECT_EQ(s.lighting, blending_scene ? GL_TRUE : GL_FALSE) << i;
        EXPECT_EQ(s.depth_test, GL_TRUE) << i;
        EXPECT_EQ(s.texture_2d, GL_FALSE) << i;
        EXPECT_EQ(s.scissor, GL_FALSE) << i;
        EXPECT_EQ(s.program, 0) << i;
        // 4:3 in a 320x180 window: 240x180 at (40, 0).
        EXPECT_EQ(s.viewport[0], 40) << i;
        EXPECT_EQ(s.viewport[1], 0) << i;
        EXPECT_EQ(s.viewport[2], 240) << i;
        EXPECT_EQ(s.viewport[3], 180) << i;
    }
}

// A scene with nothing changed draws a 16:9 picture from 1 to 2000 units, with depth test, colour
// material, multisampling, normalised normals and the first light on, and the rest off.
TEST_F(SceneGlStateTest, ANewSceneDrawsAt16To9From1To2000WithTheBaseState) {
    Scene scene;
    scene.reshape(1920, 1200);
    EXPECT_EQ(scene.viewport_width, 1920);
    EXPECT_EQ(scene.viewport_height, 1080);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], 60);
    EXPECT_EQ(viewport[3], 1080);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Clip depth over w of a point `distance` ahead.
    const auto depth = [&](float distance) {
        return (projection[10] * -distance + projection[14]) / (projection[11] * -distance + projection[15]);
    };
    EXPECT_NEAR(depth(1.0f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(2000.0f), 1.0f, 1e-4f);

    scene.apply_default_gl_state();
    const GLenum on[] = {GL_DEPTH_TEST, GL_COLOR_MATERIAL, GL_MULTISAMPLE, GL_NORMALIZE, GL_LIGHT0};
    for (GLenum capability : on) EXPECT_EQ(glIsEnabled(capability), GL_TRUE) << std::hex << capability;
    const GLenum off[] = {GL_BLEND, GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_ALPHA_TEST};
    for (GLenum capability : off) EXPECT_EQ(glIsEnabled(capability), GL_FALSE) << std::hex << capability;
    for (GLenum light = GL_LIGHT1; light <= GL_LIGHT7; ++light)
        EXPECT_EQ(glIsEnabled(light), GL_FALSE) << "light " << light - GL_LIGHT0;
}

}  // namespace
