// Shadows as the scene renderer draws them: a prefab cube over a prefab plane lit by a point light
// beyond the cube. The whole tree hangs under a turned node, so that the light stands on each side
// of the scene in turn and its shadow is read from every face of its cube map. Every sample of the
// plane is classed by casting rays against the cube in the plane's own coordinates: where the way
// to the light is surely blocked the pixel must be dark, where it is surely free it must be lit.
// A transparent cube casts no shadow and leaves the depth buffer as the plane alone leaves it.
// Pictures: test-artifacts/objects3d_render/shadow_*.png.
#include <ostream>
#include <vector>

#include "ray_box.h"
#include "render_fixture.h"
#include "scene_builders.h"
#include "util/objects3d/prefabs.h"

namespace {

// In plane coordinates the plane faces +y at height PLANE_LEVEL and the light stands above the
// cube; the turn takes them into the world.
struct Turn {
    const char* name;
    float degrees, x, y, z;
};

void PrintTo(const Turn& t, std::ostream* out) { *out << t.name; }

const Turn TURNS[] = {
    {"plus_y", 0, 1, 0, 0},   {"minus_y", 180, 1, 0, 0}, {"plus_x", -90, 0, 0, 1},
    {"minus_x", 90, 0, 0, 1}, {"plus_z", 90, 1, 0, 0},   {"minus_z", -90, 1, 0, 0},
};

constexpr float PLANE_LEVEL = -3.0f;
constexpr float PLANE_SIZE = 18.0f;
constexpr float CUBE_SIZE = 2.0f;
const Vector CUBE_CENTRE{1.0f, 0.0f, 0.5f, 1};  // off the light's axis, unequally
const Vector LIGHT_AT{0.0f, 4.0f, 0.0f, 1};
const Vector EYE{-6.0f, 9.0f, -5.0f, 1};
const Vector LOOK_AT{1.5f, PLANE_LEVEL, 1.0f, 1};

// Read back: the ambient pass alone gives about 40, a lit sample of the plane over 110.
constexpr int SHADOW_MAX = 80;
constexpr int LIT_MIN = 110;
// Samples closer than this to a shadow's or the cube's outline are not judged.
constexpr float MARGIN = 0.25f;

struct ShadowScene {
    ShadowScene(const Turn& t, float cube_alpha) : turn(Matrix::rotation(t.degrees, t.x, t.y, t.z)) {
        add_prefab_node(scene, create_plane(PLANE_SIZE, PLANE_SIZE, false), 5,
                        Matrix::translation(0, PLANE_LEVEL, 0));
        scene.master_node->matrix = turn;
        Node* cube = add_prefab_node(scene, create_cube(CUBE_SIZE, false), 0,
                                     Matrix::translation(CUBE_CENTRE.x, CUBE_CENTRE.y, CUBE_CENTRE.z));
        node_material(scene, *cube).diffuse.a = cube_alpha;
        add_camera(scene, world(EYE), world(LOOK_AT), world({0, 1, 0, 0}), 60.0f);
        add_point_light(scene, world(LIGHT_AT), {0.9f, 0.9f, 0.9f, 1});
        RenderTest::prepare(scene);
    }
    Vector world(const Vector& p) const {
        return p.w == 0 ? turn.transform_direction(p) : turn.transform_point(p);
    }

    Matrix turn;
    Objects3D scene;
};

class RenderShadow : public RenderTest, public testing::WithParamInterface<Turn> {};

// Samples of the plane the camera sees past the cube, each surely in the cube's shadow or surely
// out of it.
struct PlaneSample {
    ScreenPoint pixel;
    bool dark;
};

std::vector<PlaneSample> judged_samples(const ShadowScene& s) {
    std::vector<PlaneSample> samples;
    const Box grown = cube_around(CUBE_CENTRE, CUBE_SIZE / 2 + MARGIN);
    const Box shrunk = cube_around(CUBE_CENTRE, CUBE_SIZE / 2 - MARGIN);
    for (float a = -8.0f; a <= 8.0f; a += 0.25f)
        for (float b = -8.0f; b <= 8.0f; b += 0.25f) {
            const Vector p{a, PLANE_LEVEL, b, 1};
            if (segment_hits(p, EYE, grown)) continue;  // the cube stands in front of it
            const bool surely_dark = segment_hits(p, LIGHT_AT, shrunk);
            const bool surely_lit = !segment_hits(p, LIGHT_AT, grown);
            if (!surely_dark && !surely_lit) continue;
            const ScreenPoint pixel = RenderTest::project(s.scene, s.world(p));
            if (pixel.inside) samples.push_back({pixel, surely_dark});
        }
    return samples;
}

TEST_P(RenderShadow, TheCubeShadowsThePlaneWhereTheRaysToTheLightAreBlocked) {
    ShadowScene s(GetParam(), 1.0f);
    draw(s.scene, true);
    keep_picture(std::string("shadow_") + GetParam().name);

    const BackBufferFrame frame(WIDTH, HEIGHT);
    int shadowed = 0, lit = 0;
    for (const PlaneSample& sample : judged_samples(s)) {
        const int level = brightness(frame.at(sample.pixel.x, sample.pixel.y));
        SCOPED_TRACE(testing::Message()
                     << "pixel (" << sample.pixel.x << ", " << sample.pixel.y << ") of brightness " << level);
        if (sample.dark) {
            ++shadowed;
            EXPECT_LE(level, SHADOW_MAX) << "lit inside the cube's shadow";
        } else {
            ++lit;
            EXPECT_GE(level, LIT_MIN) << "dark outside the cube's shadow";
        }
    }
    // Enough of both on the picture for the comparison to mean something.
    EXPECT_GE(shadowed, 20);
    EXPECT_GE(lit, 100);
}

INSTANTIATE_TEST_SUITE_P(LightOnEachSide, RenderShadow, testing::ValuesIn(TURNS),
                         [](const testing::TestParamInfo<Turn>& info) { return info.param.name; });

TEST_F(RenderTest, ATransparentCubeCastsNoShadow) {
    ShadowScene s(TURNS[0], 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw(s.scene, true);
    keep_picture("shadow_transparent_cube");

    const BackBufferFrame frame(WIDTH, HEIGHT);
    int judged = 0;
    for (const PlaneSample& sample : judged_samples(s)) {
        const int level = brightness(frame.at(sample.pixel.x, sample.pixel.y));
        EXPECT_GE(level, LIT_MIN) << "dark at pixel (" << sample.pixel.x << ", " << sample.pixel.y << ")";
        judged += sample.dark;
    }
    EXPECT_GE(judged, 20);  // where the opaque cube's shadow falls
}

// The depth buffer after a render, as floats, bottom row first.
std::vector<float> depth_frame() {
    std::vector<float> depths(size_t(RenderTest::WIDTH) * RenderTest::HEIGHT);
    glReadPixels(0, 0, RenderTest::WIDTH, RenderTest::HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    return depths;
}

TEST_F(RenderTest, ATransparentCubeWritesNoDepthWithShadowsOrWithout) {
    for (bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "with shadows" : "without shadows");
        ShadowScene plane_only(TURNS[0], 1.0f);
        node_object(plane_only.scene, *plane_only.scene.nodes[2]).enabled = false;
        draw(plane_only.scene, shadows);
        const std::vector<float> plane_depths = depth_frame();

        ShadowScene transparent(TURNS[0], 0.5f);
        draw(transparent.scene, shadows);
        EXPECT_EQ(depth_frame(), plane_depths);

        // The control: the opaque cube stands in front of the plane.
        ShadowScene opaque(TURNS[0], 1.0f);
        draw(opaque.scene, shadows);
        const std::vector<float> cube_depths = depth_frame();
        size_t nearer = 0;
        for (size_t i = 0; i < cube_depths.size(); ++i) nearer += cube_depths[i] < plane_depths[i];
        EXPECT_GT(nearer, 1000u);
    }
}

}  // namespace
