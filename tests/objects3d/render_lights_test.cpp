// Lights and textures as rendered, with shadows and without: two lights add up, and a textured
// plane shows its texture where its texture coordinates put it, and an object is drawn through its
// own matrix in its colours raised by the offset. Pictures:
// test-artifacts/objects3d_render/lights_*.png, textured_*.png and object_*.png.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "render_fixture.h"
#include "scene_builders.h"
#include "util/objects3d/prefabs.h"
#include "util/texture/texture.h"

namespace {

constexpr float PLANE_SIZE = 12.0f;

const char* mode_name(bool shadows) { return shadows ? "shadows" : "no_shadows"; }

// A plane seen from above, lit by the lights of `positions`.
struct LitPlane {
    explicit LitPlane(const std::vector<Vector>& positions) {
        plane = add_prefab_node(scene, create_plane(PLANE_SIZE, PLANE_SIZE, false), 5);
        add_camera(scene, {0, 10, 6, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 60.0f);
        for (const Vector& p : positions) add_point_light(scene, p, {0.35f, 0.35f, 0.35f, 1});
        RenderTest::prepare(scene);
    }
    Objects3D scene;
    Node* plane;
};

// The brightness at a few points of the plane between the two lights.
std::vector<int> sampled_levels(const Objects3D& scene) {
    const BackBufferFrame frame(RenderTest::WIDTH, RenderTest::HEIGHT);
    std::vector<int> levels;
    for (float x = -3; x <= 3; x += 1.5f)
        for (float z = -2; z <= 2; z += 2) {
            const ScreenPoint p = RenderTest::project(scene, {x, 0, z, 1});
            EXPECT_TRUE(p.inside);
            levels.push_back(RenderTest::brightness(frame.at(p.x, p.y)));
        }
    return levels;
}

class RenderLights : public RenderTest, public testing::WithParamInterface<bool> {};

TEST_P(RenderLights, TwoLightsAddUp) {
    const bool shadows = GetParam();
    const Vector left{-4, 4, 0, 1}, right{4, 4, 0, 1};
    auto levels_with = [&](const std::vector<Vector>& lights, const char* picture) {
        LitPlane plane(lights);
        draw(plane.scene, shadows);
        if (picture != nullptr) keep_picture(std::string("lights_") + picture + "_" + mode_name(shadows));
        return sampled_levels(plane.scene);
    };
    const std::vector<int> none = levels_with({}, nullptr);
    const std::vector<int> one = levels_with({left}, "left");
    const std::vector<int> other = levels_with({right}, "right");
    const std::vector<int> both = levels_with({left, right}, "both");
    for (size_t i = 0; i < both.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i << ": none " << none[i] << ", left " << one[i]
                                        << ", right " << other[i] << ", both " << both[i]);
        EXPECT_GE(one[i], none[i] + 15);
        EXPECT_GE(other[i], none[i] + 15);
        // What each light adds comes on top of the other's.
        EXPECT_NEAR(both[i] - none[i], (one[i] - none[i]) + (other[i] - none[i]), 4);
    }
}

// The scene's ambient light sets the same ambient level with shadows and without, whatever global
// ambient colour was there before: it lights the shadow render's ambient pass, and without shadows
// its light unit, which the lighting program visits like the others, adds nothing of its own.
TEST_F(RenderTest, AnAmbientLightLightsBothKindsOfRenderAlike) {
    std::vector<int> levels;
    for (float ambient : {0.2f, 0.9f})
        for (bool shadows : {false, true}) {
            LitPlane plane({});
            plane.scene.lights.push_back(std::make_unique<Light>());
            plane.scene.lights.back()->type = LIGHT_TYPE_AMBIENT;
            plane.scene.lights.back()->set_ambient({ambient, ambient, ambient, 1});
            const GLfloat other[4] = {0.5f, 0.5f, 0.5f, 1};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, other);
            draw(plane.scene, shadows);
            levels.push_back(sampled_levels(plane.scene)[0]);
        }
    // The plane's ambient colour is half its diffuse, about 0.47 on average.
    EXPECT_NEAR(levels[0], 0.2 * 0.47 * 255, 4);
    EXPECT_NEAR(levels[1], levels[0], 2);
    EXPECT_NEAR(levels[2], 0.9 * 0.47 * 255, 6);
    EXPECT_NEAR(levels[3], levels[2], 2);
}

// An object is drawn through its own matrix, below its node's, and in its material's colours
// each raised by the colour offset.
TEST_P(RenderLights, ObjectMatrixAndColourOffsetReachTheDraw) {
    const bool shadows = GetParam();
    const auto pixels_at = [&](const std::function<void(LitPlane&)>& change, const char* picture) {
        LitPlane lit({{0, 4, 0, 1}});
        change(lit);
        draw(lit.scene, shadows);
        keep_picture(std::string("object_") + picture + "_" + mode_name(shadows));
        const BackBufferFrame frame(WIDTH, HEIGHT);
        std::vector<Rgb> pixels;
        for (const Vector& world : {Vector{0, 0, 0, 1}, Vector{4, 0, 0, 1}}) {
            const ScreenPoint p = project(lit.scene, world);
            EXPECT_TRUE(p.inside);
            pixels.push_back(frame.at(p.x, p.y));
        }
        return pixels;
    };
    const std::vector<Rgb> plain = pixels_at([](LitPlane&) {}, "plain");
    const std::vector<Rgb> shrunk = pixels_at(
        [](LitPlane& lit) {
            node_object(lit.scene, *lit.plane).object_matrix = Matrix::scaling(0.25f, 1, 0.25f);
        },
        "shrunk");
    const std::vector<Rgb> reddened = pixels_at(
        [](LitPlane& lit) {
            node_material(lit.scene, *lit.plane).color_offset = {0.3f, 0, 0, 0};
        },
        "reddened");
    // Shrunk to 3 x 3 the plane still covers its middle, no longer x = 4.
    EXPECT_GT(brightness(plain[1]), 20);
    EXPECT_NEAR(brightness(shrunk[0]), brightness(plain[0]), 2);
    EXPECT_LT(brightness(shrunk[1]), 3);
    // The offset adds red, and only red.
    EXPECT_GT(reddened[0].r, plain[0].r + 20);
    EXPECT_NEAR(reddened[0].g, plain[0].g, 2);
    EXPECT_NEAR(reddened[0].b, plain[0].b, 2);
}

// A 64x64 picture in four quadrants: red at the lower left (u and v below one half), green at the
// lower right, blue at the upper left, white at the upper right.
constexpr int TEXTURE_SIZE = 64;
const Rgb QUADRANT_COLOURS[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};

std::unique_ptr<Texture> quadrant_texture() {
    auto texture = std::make_unique<Texture>();
    auto* pixels = static_cast<unsigned char*>(std::malloc(TEXTURE_SIZE * TEXTURE_SIZE * 4));
    for (int y = 0; y < TEXTURE_SIZE; ++y)
        for (int x = 0; x < TEXTURE_SIZE; ++x) {
            const Rgb c = QUADRANT_COLOURS[2 * y / TEXTURE_SIZE][2 * x / TEXTURE_SIZE];
            unsigned char* p = pixels + 4 * (y * TEXTURE_SIZE + x);
            p[0] = (unsigned char)c.r;
            p[1] = (unsigned char)c.g;
            p[2] = (unsigned char)c.b;
            p[3] = 255;
        }
    texture->imageData = pixels;
    texture->width = texture->height = TEXTURE_SIZE;
    texture->format = GL_RGBA;
    texture->internal_format = GL_RGBA8;
    texture->bpp = 32;
    EXPECT_TRUE(texture->create());
    // Left bound by create: the renderer must bind it itself.
    Texture::unbind(0);
    return texture;
}

TEST_P(RenderLights, ATexturedPlaneShowsItsTexture) {
    const bool shadows = GetParam();
    const std::unique_ptr<Texture> texture = quadrant_texture();
    Objects3D scene;
    Material* material = new Material;
    material->set_default(5);
    material->diffuse_texture = texture.get();
    std::unique_ptr<Mesh> mesh = create_plane(PLANE_SIZE, PLANE_SIZE, false);
    GeomObject* plane = scene.create_object(mesh.release(), material);
    ASSERT_TRUE(plane->textured);
    scene.add_object(plane);
    add_camera(scene, {0, 10, 6, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 60.0f);
    add_point_light(scene, {0, 6, 0, 1}, {0.8f, 0.8f, 0.8f, 1});
    prepare(scene);
    draw(scene, shadows);
    keep_picture(std::string("textured_") + mode_name(shadows));

    // The plane runs from u = 0 at x = +6 to u = 1 at x = -6, and from v = 0 at z = -6 to v = 1
    // at z = +6.
    const BackBufferFrame frame(WIDTH, HEIGHT);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 2; ++u) {
            const float x = PLANE_SIZE / 2 - PLANE_SIZE * (0.25f + 0.5f * u);
            const float z = PLANE_SIZE * (0.25f + 0.5f * v) - PLANE_SIZE / 2;
            const ScreenPoint p = project(scene, {x, 0, z, 1});
            ASSERT_TRUE(p.inside);
            const Rgb seen = frame.at(p.x, p.y);
            const Rgb& expected = QUADRANT_COLOURS[v][u];
            SCOPED_TRACE(testing::Message() << "quadrant u " << u << ", v " << v << ": seen (" << seen.r
                                            << ", " << seen.g << ", " << seen.b << ")");
            const int channels[3] = {seen.r, seen.g, seen.b};
            const int wanted[3] = {expected.r, expected.g, expected.b};
            for (int c = 0; c < 3; ++c) {
                if (wanted[c] != 0)
                    EXPECT_GE(channels[c], 70) << "channel " << c;
                else
                    EXPECT_LE(channels[c], 20) << "channel " << c;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutShadows, RenderLights, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return mode_name(info.param); });

}  // namespace
