// The glow: a sphere that glows (by its emission colour, or textured by its glow texture) in an
// unlit scene, its glow spreading past its outline; a black cube without a glow texture in front
// of it hides the glow where it stands.
// Pictures: test-artifacts/objects3d_render/glow_*.png.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "render_fixture.h"
#include "scene_builders.h"
#include "util/fbo/fbo.h"
#include "util/objects3d/prefabs.h"
#include "util/texture/texture.h"

namespace {

constexpr int BLACK = 4;  // material preset

std::unique_ptr<Texture> plain_texture(unsigned char r, unsigned char g, unsigned char b) {
    constexpr int SIZE = 16;
    auto texture = std::make_unique<Texture>();
    auto* pixels = static_cast<unsigned char*>(std::malloc(SIZE * SIZE * 4));
    for (int i = 0; i < SIZE * SIZE; ++i) {
        pixels[4 * i] = r;
        pixels[4 * i + 1] = g;
        pixels[4 * i + 2] = b;
        pixels[4 * i + 3] = 255;
    }
    texture->imageData = pixels;
    texture->width = texture->height = SIZE;
    texture->format = GL_RGBA;
    texture->internal_format = GL_RGBA8;
    texture->bpp = 32;
    EXPECT_TRUE(texture->create());
    // Left bound by create: the renderer must bind it itself.
    Texture::unbind(0);
    return texture;
}

// How a sphere glows: untextured, its emission colour does (the glow texture only says that it
// glows); textured, its glow texture does.
struct Glowing {
    const char* name;
    bool textured;
};
const Glowing GLOWING[] = {{"emission", false}, {"glow_texture", true}};

// A sphere of radius 1 at the origin seen from 6 units away along z (about 75 pixels across the
// window's 256), glowing as `how` says, and optionally a grey cube that shines by its emission
// but has no glow texture in front of its right half.
struct GlowScene {
    GlowScene(const Glowing& how, bool masking_cube)
        : glow(plain_texture(255, 200, 90)), diffuse(plain_texture(40, 40, 40)) {
        Material* material = new Material;
        material->set_default(BLACK);
        material->glow_texture = glow.get();
        if (how.textured)
            material->diffuse_texture = diffuse.get();
        else
            material->emission = {1.0f, 0.8f, 0.35f, 1.0f};
        GeomObject* sphere = scene.create_object(create_icosahedron(1.0f, 3, false).release(), material);
        EXPECT_EQ(sphere->textured, how.textured);
        scene.add_object(sphere);
        if (masking_cube) {
            Node* cube =
                add_prefab_node(scene, create_cube(2.0f, false), BLACK, Matrix::translation(1.2f, 0, 2));
            node_material(scene, *cube).emission = {0.4f, 0.4f, 0.4f, 1};
        }
        add_camera(scene, {0, 0, 6, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 60.0f);
        RenderTest::prepare(scene);
    }
    std::unique_ptr<Texture> glow, diffuse;
    Objects3D scene;
};

struct GlowCase {
    Glowing how;
    bool shadows;
};

void PrintTo(const GlowCase& c, std::ostream* out) { *out << c.how.name << (c.shadows ? ", shadows" : ""); }

class RenderGlow : public RenderTest, public testing::WithParamInterface<GlowCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // No light at all: what shines is the sphere's own.
        const GLfloat none[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    }
    static std::string picture(const char* what) {
        const GlowCase& c = GetParam();
        return std::string(what) + "_" + c.how.name + (c.shadows ? "_shadows" : "_no_shadows");
    }
};

TEST_P(RenderGlow, AGlowingSphereLightsUpItsSurroundings) {
    const GlowCase& c = GetParam();
    GlowScene off(c.how, false);
    draw(off.scene, c.shadows);
    const BackBufferFrame plain(WIDTH, HEIGHT);

    GlowScene on(c.how, false);
    on.scene.glow_enabled = true;
    draw(on.scene, c.shadows);
    keep_picture(picture("glow"));
    const BackBufferFrame glowing(WIDTH, HEIGHT);
    ASSERT_NE(on.scene.glow_fbo, nullptr);
    // The blur does the smoothing; the target is read without anisotropic filtering.
    on.scene.glow_fbo->get_texture(0)->bind(0);
    GLfloat anisotropy = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    Texture::unbind(0);
    EXPECT_EQ(anisotropy, 1.0f);

    // Seen from 6 units away the unit sphere's outline is where the point (6 / sqrt(35), 0, 0)
    // lands: the tangent from the eye meets the plane z = 0 there.
    const ScreenPoint centre = project(on.scene, {0, 0, 0, 1});
    const ScreenPoint edge = project(on.scene, {6.0f / std::sqrt(35.0f), 0, 0, 1});
    const int radius = edge.x - centre.x;
    ASSERT_GT(radius, 15);
    EXPECT_GE(brightness(glowing.at(centre.x, centre.y)), brightness(plain.at(centre.x, centre.y)) + 40);
    // Just outside the outline, on both sides and above and below: the blur reaches two texels of
    // the 512x512 target, about two pixels of this window.
    const int reach = radius + 1;
    const int around[4][2] = {{reach, 0}, {-reach, 0}, {0, reach}, {0, -reach}};
    for (const auto& offset : around) {
        const int x = centre.x + offset[0], y = centre.y + offset[1];
        SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ")");
        EXPECT_EQ(brightness(plain.at(x, y)), 0);
        EXPECT_GE(brightness(glowing.at(x, y)), 16);
    }
    // Far from it, nothing.
    EXPECT_EQ(brightness(glowing.at(centre.x + 3 * radius, centre.y)), 0);
}

TEST_P(RenderGlow, AnObjectWithoutAGlowTextureHidesTheGlowBehindIt) {
    const GlowCase& c = GetParam();
    GlowScene plain(c.how, true);
    draw(plain.scene, c.shadows);
    const BackBufferFrame unglowing(WIDTH, HEIGHT);
    GlowScene s(c.how, true);
    s.scene.glow_enabled = true;
    draw(s.scene, c.shadows);
    keep_picture(picture("glow_masked"));
    const BackBufferFrame frame(WIDTH, HEIGHT);

    // The cube shines by its own emission, but without a glow texture it adds no glow: where it
    // hides the sphere and just past its own outline the picture is as it is without the glow.
    const ScreenPoint hidden = project(s.scene, {0.6f, 0, 0, 1});
    // The top edge of the cube's front face, well away from the sphere's glow.
    const ScreenPoint cube_top = project(s.scene, {1.2f, 1, 3, 1});
    const ScreenPoint past_cube{cube_top.x, cube_top.y + 1, true};
    for (ScreenPoint p : {hidden, past_cube}) {
        SCOPED_TRACE(testing::Message() << "pixel (" << p.x << ", " << p.y << ")");
        EXPECT_NEAR(brightness(frame.at(p.x, p.y)), brightness(unglowing.at(p.x, p.y)), 2);
    }
    EXPECT_GT(brightness(frame.at(hidden.x, hidden.y)), 30);  // the cube itself is there
    EXPECT_EQ(brightness(frame.at(past_cube.x, past_cube.y)), 0);
    const ScreenPoint open = project(s.scene, {-0.6f, 0, 0, 1});
    EXPECT_GE(brightness(frame.at(open.x, open.y)), brightness(unglowing.at(open.x, open.y)) + 40);
}

INSTANTIATE_TEST_SUITE_P(EachWayOfGlowing, RenderGlow,
                         testing::Values(GlowCase{GLOWING[0], false}, GlowCase{GLOWING[0], true},
                                         GlowCase{GLOWING[1], false}, GlowCase{GLOWING[1], true}),
                         [](const testing::TestParamInfo<GlowCase>& info) {
                             return std::string(info.param.how.name) +
                                    (info.param.shadows ? "_shadows" : "_no_shadows");
                         });

}  // namespace
