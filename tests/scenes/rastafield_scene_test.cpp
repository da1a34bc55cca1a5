// The sprite field in a real window with the show's own pictures and programs (its row of the
// timeline is checked with the others in timeline_test): the field laid out from the generator
// before the show seeds it, each sprite drawn where the previous frame left it, the wrap at the
// list position's limit, the depth left clear for the scenes drawn over the field, and the
// picture drawn in batches of one texture the same as sprite by sprite in list order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "demo_fixture.h"
#include "read_back.h"
#include "scenes/scene_rastafield/scene_rastafield.h"
#include "scenes/scene_rastafield/sprite_field.h"
#include "screenshot_artifact.h"
#include "util/math/random.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

template <typename SceneType>
Scene* make() {
    return new SceneType;
}

const std::vector<TimelineEntry> FIELD_ONLY = {{make<RastaField>, 0, 256}};

class RastaFieldTest : public DemoFixture {};

TEST_F(RastaFieldTest, LaysOutTheFieldFromTheGeneratorBeforeTheShowSeedsIt) {
    show_random().seed(1);
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, FIELD_ONLY);
    show_random().seed(1);
    const std::vector<SpritePlacement> expected = lay_out_field(random_draw);
    demo.start();  // seeds the generator: the field stays as it was laid out

    const auto& field = *static_cast<RastaField*>(demo.scenes[0]);
    ASSERT_EQ(field.textures.size(), 4u);
    for (const auto& texture : field.textures) {
        EXPECT_TRUE(texture->mipmap);
        EXPECT_EQ(texture->wrap, GLenum(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(texture->get_width(), 512u);
        EXPECT_EQ(texture->get_height(), 512u);
    }
    ASSERT_EQ(field.sprites.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const RastaField::Sprite& sprite = field.sprites[k];
        ASSERT_EQ(sprite.position.x, expected[k].position.x) << k;
        ASSERT_EQ(sprite.position.y, expected[k].position.y) << k;
        ASSERT_EQ(sprite.position.z, expected[k].position.z) << k;
        ASSERT_EQ(sprite.speed, expected[k].speed) << k;
        ASSERT_EQ(sprite.angle, expected[k].angle) << k;
        ASSERT_EQ(sprite.spin, expected[k].spin) << k;
        ASSERT_EQ(sprite.texture, field.textures[expected[k].texture].get()) << k;
    }
    // The fixed view: from the origin along +z, near 0.1 and far 5000; the scene's defaults kept.
    EXPECT_EQ(field.camera.eye.z, 0.0f);
    EXPECT_EQ(field.camera.target.z, 10.0f);
    EXPECT_EQ(field.camera.up.y, 1.0f);
    EXPECT_FLOAT_EQ(field.camera.znear, 0.1f);
    EXPECT_FLOAT_EQ(field.camera.zfar, 5000.0f);
    EXPECT_FALSE(field.blend);
}

// Lit pixels of a frame read back from the window, and where their middle is.
struct LitArea {
    int count = 0, outside = 0;
    double x = 0, y = 0;
};

// The lit pixels of the window, those outside the box [x0, x1) x [y0, y1) counted apart.
LitArea lit_area(int width, int height, int x0, int x1, int y0, int y1) {
    const std::vector<uint8_t> rgba = read_rgba_frame(width, height);
    LitArea area;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            if (p[0] + p[1] + p[2] < 60) continue;
            if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                ++area.outside;
                continue;
            }
            ++area.count;
            area.x += x;
            area.y += y;
        }
    if (area.count > 0) {
        area.x /= area.count;
        area.y /= area.count;
    }
    return area;
}

TEST_F(RastaFieldTest, DrawsEachSpriteWhereTheLastFrameLeftItThenClearsDepth) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, FIELD_ONLY);
    demo.reshape(WIDTH, HEIGHT);
    auto& field = *static_cast<RastaField*>(demo.scenes[0]);
    // Every sprite but the nearest (the last in the list) far out of sight, where no wrap reaches.
    for (RastaField::Sprite& sprite : field.sprites) sprite.position.x = 10000.0f;
    RastaField::Sprite& nearest = field.sprites.back();
    nearest.position = {0.0f, 0.0f, 3.0f, 1.0f};
    nearest.speed = 4.0f;
    nearest.angle = 0.0f;
    nearest.spin = -20.0f;

    const auto draw = [&](float beat_step) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        field.apply_default_gl_state();
        field.reshape(WIDTH, HEIGHT);
        demo.music->beat_step = beat_step;
        field.render();
    };

    // The quad is 1 unit at depth 6 (translated to z 3, drawn at z 3 past that): 36 of the 180 rows.
    const int half = 19;
    draw(0.5f);
    save_screenshot_artifact("rastafield/nearest_at_the_middle.png", WIDTH, HEIGHT);
    const LitArea first =
        lit_area(WIDTH, HEIGHT, WIDTH / 2 - half, WIDTH / 2 + half, HEIGHT / 2 - half, HEIGHT / 2 + half);
    EXPECT_GT(first.count, 150) << "the sprite is missing";
    EXPECT_EQ(first.outside, 0);
    EXPECT_NEAR(first.x, WIDTH / 2, 8);
    EXPECT_NEAR(first.y, HEIGHT / 2, 8);
    // The frame moved it by speed x beat step and turned it by -spin x beat step, to be seen so next.
    EXPECT_FLOAT_EQ(nearest.position.x, -2.0f);
    EXPECT_FLOAT_EQ(nearest.angle, 10.0f);

    // Nothing of the field is left in the depth buffer for the scenes that follow.
    std::vector<float> depth(std::size_t(WIDTH) * HEIGHT, 0.0f);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    int written = 0;
    for (float d : depth) written += d < 1.0f;
    EXPECT_EQ(written, 0);

    // World x -2 is 2 / (6 tan 22.5 deg x 16/9) of the half width to the right: 72.4 pixels.
    draw(0.0f);
    save_screenshot_artifact("rastafield/nearest_moved_right.png", WIDTH, HEIGHT);
    const double shift = 2.0 / (6.0 * std::tan(22.5 * M_PI / 180) * 16.0 / 9.0) * WIDTH / 2;
    const LitArea second = lit_area(WIDTH, HEIGHT, int(WIDTH / 2 + shift) - half,
                                    int(WIDTH / 2 + shift) + half, HEIGHT / 2 - half, HEIGHT / 2 + half);
    EXPECT_GT(second.count, 150);
    EXPECT_EQ(second.outside, 0);
    EXPECT_NEAR(second.x - first.x, shift, 6);  // turned 10 degrees, so not exactly the same pixels
    EXPECT_NEAR(second.y, first.y, 6);
}

TEST_F(RastaFieldTest, WrapsAtTheLimitOfTheListPosition) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, FIELD_ONLY);
    demo.reshape(WIDTH, HEIGHT);
    auto& field = *static_cast<RastaField*>(demo.scenes[0]);
    // The first sprite was made with i = 1024, whose own spread would be 102.6; its place in the
    // list gives it 0.2. The last (i = 0) gets 102.6.
    field.sprites.front().position.x = -1.0f;
    field.sprites.back().position.x = -102.5f;
    field.sprites.back().speed = 1.0f;
    field.apply_default_gl_state();
    field.reshape(WIDTH, HEIGHT);
    demo.music->beat_step = 0.2f;
    field.render();
    EXPECT_FLOAT_EQ(field.sprites.front().position.x, 0.2f);
    EXPECT_FLOAT_EQ(field.sprites.back().position.x, 102.6f);
}

// The field as the list order draws it, one sprite at a time with its own matrix and texture.
void draw_sprite_by_sprite(RastaField& field, ShaderLibrary& library) {
    field.camera.apply(field.window_width, field.window_height, field.aspect, 1.0f);
    glEnable(GL_BLEND);
    library.get("nolight_tex")->bind();
    for (const RastaField::Sprite& sprite : field.sprites) {
        sprite.texture->bind(0);
        glPushMatrix();
        glTranslatef(sprite.position.x, sprite.position.y, sprite.position.z);
        glRotatef(sprite.angle, 0, 0, 1);
        const float z = sprite.position.z;
        glBegin(GL_QUADS);
        glTexCoord2i(0, 0);
        glVertex3f(-0.5f, -0.5f, z);
        glTexCoord2i(1, 0);
        glVertex3f(0.5f, -0.5f, z);
        glTexCoord2i(1, 1);
        glVertex3f(0.5f, 0.5f, z);
        glTexCoord2i(0, 1);
        glVertex3f(-0.5f, 0.5f, z);
        glEnd();
        glPopMatrix();
    }
}

TEST_F(RastaFieldTest, DrawsTheSamePictureAsSpriteBySpriteInListOrder) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, FIELD_ONLY);
    demo.reshape(WIDTH, HEIGHT);
    auto& field = *static_cast<RastaField*>(demo.scenes[0]);
    // A crowd: every sprite within the middle third of the picture at its own depth, turned every
    // way, so that most of them lie over others and the order of drawing shows.
    unsigned state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return float((state >> 8) & 0xffff) / 65535.0f;
    };
    for (RastaField::Sprite& sprite : field.sprites) {
        const float depth = 2 * sprite.position.z;
        sprite.position.x = (next() - 0.5f) * 0.5f * depth;
        sprite.position.y = (next() - 0.5f) * 0.3f * depth;
        sprite.angle = next() * 360.0f;
    }

    const auto frame = [&](bool batched) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        field.apply_default_gl_state();
        field.reshape(WIDTH, HEIGHT);
        demo.music->beat_step = 0.0f;
        if (batched)
            field.render();
        else
            draw_sprite_by_sprite(field, *demo.shader_library);
        return read_rgba_frame(WIDTH, HEIGHT);
    };
    const std::vector<uint8_t> one_by_one = frame(false);
    save_screenshot_artifact("rastafield/crowd_sprite_by_sprite.png", WIDTH, HEIGHT);
    const std::vector<uint8_t> batched = frame(true);
    save_screenshot_artifact("rastafield/crowd_batched.png", WIDTH, HEIGHT);

    int lit = 0, differing = 0;
    for (std::size_t p = 0; p < one_by_one.size(); p += 4) {
        lit += one_by_one[p] + one_by_one[p + 1] + one_by_one[p + 2] > 60;
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(one_by_one[p + c]) - int(batched[p + c])));
        differing += most > 8;
    }
    EXPECT_GT(lit, WIDTH * HEIGHT / 20) << "the crowd is missing";
    // The vertices are placed by the processor rather than by the GL's matrices: a rounding may
    // move an edge pixel, never a sprite.
    EXPECT_LE(differing, lit / 1000) << differing << " of " << lit << " lit pixels differ";
}

}  // namespace
