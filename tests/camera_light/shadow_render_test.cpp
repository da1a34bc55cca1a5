// Shadows for real: a plane with a cube over it and a point light beyond the cube, drawn the way
// the scene renderer draws with shadows (an ambient pass, the six depth faces of the light's cube
// map with the library's depth program, then the light's contribution with the cube-map lighting
// program, added). The scene is turned so that the light stands on each side of the cube in turn
// (+x, -x, +y, -y, +z, -z), and so looks at it through each cube face. The cube sits off the light's
// axis in both directions across the plane, so a mirrored or swapped face shows as a misplaced
// shadow. Every sample of the plane is classed by casting rays against the cube: where the ray to
// the light is surely blocked the pixel must be dark, where it is surely free the pixel must be
// lit. Screenshots: test-artifacts/camera_light/shadow_*.png.
#include <string>

#include "gl_fixture.h"
#include "ray_box.h"
#include "read_back.h"
#include "screenshot_artifact.h"
#include "util/camera/camera.h"
#include "util/data/data.h"
#include "util/light/light.h"
#include "util/math/view_matrices.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

// The scene in plane coordinates: `n` away from the plane towards the light, `u` and `v` across.
struct Orientation {
    const char* name;
    Vector n, u, v;
};

const Orientation ORIENTATIONS[] = {
    {"plus_x", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
    {"minus_x", {-1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}},
    {"plus_y", {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}},
    {"minus_y", {0, -1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}},
    {"plus_z", {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}},
    {"minus_z", {0, 0, -1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}},
};

constexpr float PLANE_LEVEL = -3.0f;  // along n
constexpr float PLANE_HALF_SIZE = 9.0f;
constexpr float LIGHT_LEVEL = 4.0f;
constexpr float CUBE_HALF_SIZE = 1.0f;
constexpr float CUBE_OFFSET_U = 1.0f, CUBE_OFFSET_V = 0.5f;  // off the light's axis, unequally

// Dark and lit as read back: the ambient pass alone gives about 40, a lit sample over 110.
constexpr int SHADOW_MAX = 80;
constexpr int LIT_MIN = 110;
// Samples closer than this to a shadow's or the cube's outline are not judged.
constexpr float MARGIN = 0.25f;

Vector at(const Orientation& o, float along_n, float along_u, float along_v) {
    return along_n * o.n + along_u * o.u + along_v * o.v;
}

Box cube_box(const Orientation& o, float grow) {
    return cube_around(at(o, 0, CUBE_OFFSET_U, CUBE_OFFSET_V), CUBE_HALF_SIZE + grow);
}

void set_material(float r, float g, float b) {
    const float colour[4] = {r, g, b, 1.0f};
    const float none[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
}

// Mesa's llvmpipe refreshes a program's built-in material uniforms only as the program is bound,
// so each object binds its program after setting its material.
void set_material_and_bind(const ShaderProgram& program, float r, float g, float b) {
    set_material(r, g, b);
    ShaderProgram::unbind();
    program.bind();
}

void vertex(const Vector& p) { glVertex3f(p.x, p.y, p.z); }

// The plane and the cube in world coordinates, with their normals and materials, through `program`.
void draw_scene(const Orientation& o, const ShaderProgram& program) {
    set_material_and_bind(program, 0.75f, 0.8f, 0.9f);
    const float s = PLANE_HALF_SIZE;
    glBegin(GL_QUADS);
    glNormal3f(o.n.x, o.n.y, o.n.z);
    vertex(at(o, PLANE_LEVEL, -s, -s));
    vertex(at(o, PLANE_LEVEL, s, -s));
    vertex(at(o, PLANE_LEVEL, s, s));
    vertex(at(o, PLANE_LEVEL, -s, s));
    glEnd();

    set_material_and_bind(program, 0.9f, 0.35f, 0.2f);
    const Box box = cube_box(o, 0.0f);
    const float low[3] = {box.low.x, box.low.y, box.low.z}, high[3] = {box.high.x, box.high.y, box.high.z};
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int j = (axis + 1) % 3, k = (axis + 2) % 3;
            float normal[3] = {0, 0, 0};
            normal[axis] = side == 0 ? -1.0f : 1.0f;
            glNormal3fv(normal);
            const float corners[4][2] = {
                {low[j], low[k]}, {high[j], low[k]}, {high[j], high[k]}, {low[j], high[k]}};
            for (const auto& corner : corners) {
                float p[3];
                p[axis] = side == 0 ? low[axis] : high[axis];
                p[j] = corner[0];
                p[k] = corner[1];
                glVertex3fv(p);
            }
        }
    glEnd();
}

class ShadowRender : public CameraLightGlTest, public testing::WithParamInterface<Orientation> {
protected:
    static void SetUpTestSuite() {
        CameraLightGlTest::SetUpTestSuite();
        reset_datafile_for_tests();  // loose files from the build's data folder
        library = new ShaderLibrary;
    }
    // The GL objects stay: the show never deletes them either.
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
        reset_datafile_for_tests();
    }

    static ShaderProgram& program(const char* name) {
        ShaderProgram* p = library->get(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }

    // The frame as the scene renderer draws it with one shadowing light.
    static void render(const Orientation& o, Camera& camera, Light& light) {
        camera.apply(WIDTH, HEIGHT, 1.0f, 1.0f);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);

        Light ambient;
        ambient.type = LIGHT_TYPE_AMBIENT;
        ambient.set_ambient({0.2f, 0.2f, 0.2f, 1.0f});
        ambient.apply(0);
        draw_scene(o, program("shadow_ambient"));

        light.set_shadows(true);
        light.apply(0);
        for (int face = 0; face < LIGHT_SHADOW_FACES; ++face) {
            light.begin_shadow_face(face);
            draw_scene(o, program("shadow_depthwrite"));
            light.end_shadow_face();
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glActiveTexture(GL_TEXTURE0);
        light.bind_shadow_map();
        const ShaderProgram& lighting = program("shadow_cube_single_material_notex");
        lighting.bind();
        lighting.set_int("shadow", 0);
        lighting.set_matrix4("camera_view_matrix_inv", false, camera.get_matrix().inverse().data());
        lighting.set_matrix4("light_view_matrix", false, light.get_position_matrix().data());
        lighting.set_matrix4("light_projection_matrix", false, light.get_shadow_projection().data());
        draw_scene(o, lighting);

        ShaderProgram::unbind();
        glDisable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHT0);
        glDepthFunc(GL_LESS);
        glCullFace(GL_BACK);
        glFinish();
    }

    static inline ShaderLibrary* library = nullptr;
};

TEST_P(ShadowRender, TheCubeShadowsThePlaneAwayFromTheLight) {
    const Orientation& o = GetParam();
    const Vector light_at = at(o, LIGHT_LEVEL, 0, 0);
    const Vector eye = at(o, 9, -6, -5);
    const Vector look = at(o, PLANE_LEVEL, 1.5f, 1.0f);

    Camera camera;
    camera.look_at(eye.x, eye.y, eye.z, look.x, look.y, look.z, o.n.x, o.n.y, o.n.z);
    camera.set_yfov(60.0f);
    Light light;
    light.set_position(light_at.x, light_at.y, light_at.z);
    light.set_specular({0, 0, 0, 1});
    light.set_linear_attenuation(0.0f);  // the whole plane well lit
    light.set_shadow_range_from_size(20.0f);

    render(o, camera, light);
    save_screenshot_artifact(std::string("camera_light/shadow_") + o.name + ".png", WIDTH, HEIGHT);

    const Matrix to_clip = perspective_matrix(60.0f, 1.0f, camera.znear, camera.zfar) * camera.get_matrix();
    const BackBufferFrame frame(WIDTH, HEIGHT);
    int shadowed = 0, lit = 0;
    for (float a = -8.0f; a <= 8.0f; a += 0.25f)
        for (float b = -8.0f; b <= 8.0f; b += 0.25f) {
            const Vector p = at(o, PLANE_LEVEL, a, b);
            if (segment_hits(p, eye, cube_box(o, MARGIN))) continue;  // the cube is in front of it
            const bool surely_dark = segment_hits(p, light_at, cube_box(o, -MARGIN));
            const bool surely_lit = !segment_hits(p, light_at, cube_box(o, MARGIN));
            if (!surely_dark && !surely_lit) continue;
            const Vector device = to_clip.transform_point(p);
            const int x = int((device.x + 1.0f) * 0.5f * WIDTH), y = int((device.y + 1.0f) * 0.5f * HEIGHT);
            if (x < 2 || y < 2 || x >= WIDTH - 2 || y >= HEIGHT - 2) continue;
            const Rgb pixel = frame.at(x, y);
            const int brightness = (pixel.r + pixel.g + pixel.b) / 3;
            SCOPED_TRACE(testing::Message() << "plane at (" << a << ", " << b << "), pixel (" << x << ", "
                                            << y << ") of brightness " << brightness);
            if (surely_dark) {
                ++shadowed;
                EXPECT_LE(brightness, SHADOW_MAX) << "lit inside the cube's shadow";
            } else {
                ++lit;
                EXPECT_GE(brightness, LIT_MIN) << "dark outside the cube's shadow";
            }
        }
    // Enough of both on the picture for the comparison to mean something.
    EXPECT_GE(shadowed, 20);
    EXPECT_GE(lit, 100);
}

INSTANTIATE_TEST_SUITE_P(LightOnEachSide, ShadowRender, testing::ValuesIn(ORIENTATIONS),
                         [](const testing::TestParamInfo<Orientation>& info) { return info.param.name; });

}  // namespace
