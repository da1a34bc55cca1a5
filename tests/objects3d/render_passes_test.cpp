// What one render sends down, counted by the GL (primitives generated): the passes with and
// without shadows, per light and cube face, for the glow, and which objects each pass leaves
// out; the caller's
// matrices when the scene has no camera or is told not to use it; the mirror pre-pass; and the
// fatal reports of the renderer.
#include <functional>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/mirror.h"
#include "util/objects3d/prefabs.h"

namespace {

// Triangles the GL was given while `draw` ran.
long long primitives_of(const std::function<void()>& draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint64 count = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return (long long)count;
}

constexpr int CUBE_TRIANGLES = 12, PLANE_TRIANGLES = 2, ROOM_TRIANGLES = 12;

// A cube (12 triangles) over a plane (2), a camera and the lights the case asks for, each light
// above the cube; optionally a room (an inside-out cube, 12) around everything.
struct CubeOverPlane {
    explicit CubeOverPlane(int point_lights, bool ambient_light = false, bool room = false) {
        add_prefab_node(scene, create_plane(10, 10, false), 5, Matrix::translation(0, -2, 0));
        cube = add_prefab_node(scene, create_cube(2, false), 0);
        if (room) add_prefab_node(scene, create_cube(30, true), 5);
        add_camera(scene, {0, 6, 8, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 60.0f);
        for (int i = 0; i < point_lights; ++i)
            add_point_light(scene, {float(2 * i - 1), 5, 0, 1}, {0.5f, 0.5f, 0.5f, 1});
        if (ambient_light) {
            scene.lights.push_back(std::make_unique<Light>());
            scene.lights.back()->type = LIGHT_TYPE_AMBIENT;
        }
        RenderTest::prepare(scene);
    }
    Objects3D scene;
    Node* cube;
};

TEST_F(RenderTest, EachPassAndEachCubeFaceDrawsTheWholeScene) {
    constexpr int BOTH = CUBE_TRIANGLES + PLANE_TRIANGLES;
    struct Case {
        const char* name;
        int point_lights;
        bool ambient_light, room, shadows, glow;
        void (*change)(CubeOverPlane&);
        long long triangles;
    };
    const Case cases[] = {
        {"no shadows", 2, true, false, false, false, nullptr, BOTH},
        // The ninth light has no GL unit to go to: it is left out, without a GL error.
        {"nine point lights, no shadows", 9, false, false, false, false, nullptr, BOTH},
        // The glow pass, and the one quad that adds the glow over the window.
        {"no shadows, glow", 1, false, false, false, true, nullptr, 2 * BOTH + 1},
        // Ambient, the six faces and the lighting pass; the ambient light has no pass.
        {"a point light and an ambient light", 1, true, false, true, false, nullptr, BOTH * (1 + 6 + 1)},
        {"a point light in a room", 1, false, true, true, false, nullptr,
         (BOTH + ROOM_TRIANGLES) * (1 + 6 + 1)},
        {"two point lights", 2, false, false, true, false, nullptr, BOTH * (1 + 2 * (6 + 1))},
        {"no lights", 0, false, false, true, false, nullptr, BOTH},
        {"glow", 1, false, false, true, true, nullptr, BOTH * (1 + 1 + 6 + 1) + 1},
        // A transparent object is left out of the cube map only.
        {"transparent cube", 1, false, false, true, false,
         [](CubeOverPlane& s) { node_material(s.scene, *s.cube).diffuse.a = 0.5f; },
         BOTH * 2 + 6 * PLANE_TRIANGLES},
        {"hidden cube", 1, false, false, true, false, [](CubeOverPlane& s) { s.cube->visible = false; },
         PLANE_TRIANGLES * (1 + 6 + 1)},
        {"disabled cube", 1, false, false, true, false,
         [](CubeOverPlane& s) { node_object(s.scene, *s.cube).enabled = false; },
         PLANE_TRIANGLES * (1 + 6 + 1)},
        // Every triangle cut away: the buffers are bound and released, nothing drawn.
        {"cube cut away", 1, false, false, true, false,
         [](CubeOverPlane& s) {
             GeomObject& cube = node_object(s.scene, *s.cube);
             cube.set_z_sort(true);
             cube.set_cut_high(1.0f);
         },
         PLANE_TRIANGLES * (1 + 6 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeOverPlane s(c.point_lights, c.ambient_light, c.room);
        s.scene.glow_enabled = c.glow;
        if (c.change != nullptr) c.change(s);
        EXPECT_EQ(primitives_of([&] { draw(s.scene, c.shadows); }), c.triangles);
        GLint array_buffer = -1, element_buffer = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element_buffer);
        EXPECT_EQ(array_buffer, 0);
        EXPECT_EQ(element_buffer, 0);
    }
}

// A light keeps its cube map while nothing that the map is drawn from changes: a second render of
// a still scene draws no face; a change to the geometry, its transforms or the light draws all six
// again.
TEST_F(RenderTest, ALightKeepsItsFacesWhileNothingTheyAreDrawnFromChanges) {
    constexpr int BOTH = CUBE_TRIANGLES + PLANE_TRIANGLES;
    struct Case {
        const char* name;
        void (*change)(CubeOverPlane&);
        long long second_render;
    };
    const Case cases[] = {
        {"nothing changed", [](CubeOverPlane&) {}, BOTH * 2},
        {"the cube moved", [](CubeOverPlane& s) { s.cube->matrix = Matrix::translation(0.5f, 0, 0); },
         BOTH * 8},
        {"the cube's object moved",
         [](CubeOverPlane& s) {
             node_object(s.scene, *s.cube).object_matrix = Matrix::translation(0, 0.5f, 0);
         },
         BOTH * 8},
        {"the cube hidden", [](CubeOverPlane& s) { s.cube->visible = false; }, PLANE_TRIANGLES * 8},
        {"the cube see-through", [](CubeOverPlane& s) { node_material(s.scene, *s.cube).diffuse.a = 0.5f; },
         BOTH * 2 + 6 * PLANE_TRIANGLES},
        {"the cube's corners moved",
         [](CubeOverPlane& s) { node_object(s.scene, *s.cube).set_explode(true); }, BOTH * 8},
        {"the light moved", [](CubeOverPlane& s) { s.scene.lights[0]->set_position(1, 6, 0); }, BOTH * 8},
        {"the light's range changed",
         [](CubeOverPlane& s) { s.scene.lights[0]->set_shadow_range_from_size(40); }, BOTH * 8},
        {"the culling changed",
         [](CubeOverPlane& s) { s.scene.shadow_cull_front = !s.scene.shadow_cull_front; }, BOTH * 8},
        // As a skin's new pose reaches the buffers: the same vertices, uploaded again.
        {"the cube's skin uploaded again",
         [](CubeOverPlane& s) {
             GeomObject& object = node_object(s.scene, *s.cube);
             object.vertex_dirty = true;
             object.upload();
         },
         BOTH * 8},
        {"the cube's object disabled",
         [](CubeOverPlane& s) { node_object(s.scene, *s.cube).enabled = false; }, PLANE_TRIANGLES * 8},
        // A new drawing size makes the map again, empty: at another size and at its own size alike.
        {"the map made again at another size",
         [](CubeOverPlane& s) {
             s.scene.lights[0]->set_shadow_viewport(s.scene.lights[0]->shadow_size / 2, 100);
         },
         BOTH * 8},
        {"the map made again at its own size",
         [](CubeOverPlane& s) { s.scene.lights[0]->set_shadow_viewport(s.scene.lights[0]->shadow_size, 7); },
         BOTH * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeOverPlane s(1);
        EXPECT_EQ(primitives_of([&] { draw(s.scene, true); }), BOTH * 8);
        c.change(s);
        EXPECT_EQ(primitives_of([&] { draw(s.scene, true); }), c.second_render);
    }
}

// What an attached scene casts is in the map too: a change in it alone draws the faces again.
TEST_F(RenderTest, AChangeInAnAttachedSceneAloneDrawsTheFacesAgain) {
    CubeOverPlane s(1);
    Objects3D attached;
    Node* block = add_prefab_node(attached, create_cube(1, false), 0, Matrix::translation(3, 0, 0));
    prepare(attached);
    attached.master = &s.scene;  // drawn through the master's camera and lights
    s.scene.attached_scenes.push_back(&attached);
    const long long drawn = primitives_of([&] { draw(s.scene, true); });
    const long long kept = primitives_of([&] { draw(s.scene, true); });
    block->matrix = Matrix::translation(-3, 0, 0);
    const long long moved = primitives_of([&] { draw(s.scene, true); });
    EXPECT_LT(kept, drawn);
    EXPECT_EQ(moved, drawn);
}

// The kept map shadows as the drawn one did: two renders of a still scene give one picture.
TEST_F(RenderTest, AKeptCubeMapCastsTheSameShadows) {
    CubeOverPlane s(1);
    const auto picture = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(s.scene, true);
        std::vector<unsigned char> pixels(size_t(WIDTH) * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<unsigned char> drawn = picture();
    const std::vector<unsigned char> kept = picture();
    EXPECT_TRUE(drawn == kept);
}

// A face pass sets the cull-face mode and the polygon offset outside the attribute groups it
// pushes: a render that keeps its faces leaves them as one that draws them does, with either
// culling of the shadow pass.
TEST_F(RenderTest, AKeptCubeMapLeavesTheStateADrawnOneLeaves) {
    struct State {
        GLint cull_mode = 0;
        GLfloat offset_factor = 0, offset_units = 0;
        bool operator==(const State& other) const {
            return cull_mode == other.cull_mode && offset_factor == other.offset_factor &&
                   offset_units == other.offset_units;
        }
    };
    for (const bool cull_front : {true, false}) {
        SCOPED_TRACE(cull_front ? "front faces culled" : "no culling");
        CubeOverPlane s(1);
        s.scene.shadow_cull_front = cull_front;
        const auto render = [&] {
            glCullFace(GL_BACK);
            glPolygonOffset(0, 0);
            const long long primitives = primitives_of([&] { draw(s.scene, true); });
            State state;
            glGetIntegerv(GL_CULL_FACE_MODE, &state.cull_mode);
            glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &state.offset_factor);
            glGetFloatv(GL_POLYGON_OFFSET_UNITS, &state.offset_units);
            return std::make_pair(primitives, state);
        };
        const auto [drawn_primitives, drawn] = render();
        const auto [kept_primitives, kept] = render();
        ASSERT_GT(drawn_primitives, kept_primitives);  // the second render kept the faces
        EXPECT_TRUE(drawn == kept) << "cull mode " << drawn.cull_mode << " / " << kept.cull_mode
                                   << ", offset " << drawn.offset_factor << "," << drawn.offset_units << " / "
                                   << kept.offset_factor << "," << kept.offset_units;
    }
}

TEST_F(RenderTest, ASceneWithoutItsCameraDrawsWithTheCallersMatrices) {
    struct Case {
        const char* name;
        bool with_camera, use_camera;
    };
    const Case cases[] = {{"no camera", false, true}, {"camera not used", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects3D scene;
        // A 2x2 square facing the caller's eye on +z.
        add_prefab_node(scene, create_plane(2, 2, false), 5, Matrix::rotation(90, 1, 0, 0));
        // Looking away from the square.
        if (c.with_camera) add_camera(scene, {0, 0, -5, 1}, {0, 0, -10, 1}, {0, 1, 0, 0}, 60.0f);
        scene.use_camera = c.use_camera;
        prepare(scene);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw(scene, false);
        keep_picture(std::string("callers_matrices_") + (c.with_camera ? "camera_not_used" : "no_camera"));
        const BackBufferFrame frame(WIDTH, HEIGHT);
        // The square covers the middle half of the window in each direction.
        EXPECT_GT(brightness(frame.at(WIDTH / 2, HEIGHT / 2)), 10);
        EXPECT_GT(brightness(frame.at(WIDTH / 4 + 4, HEIGHT / 4 + 4)), 10);
        EXPECT_EQ(brightness(frame.at(WIDTH / 4 - 4, HEIGHT / 2)), 0);
        EXPECT_EQ(brightness(frame.at(WIDTH / 2, 3 * HEIGHT / 4 + 4)), 0);
    }
}

TEST_F(RenderTest, RenderLeavesTheModelviewMatrixAsItFoundIt) {
    CubeOverPlane s(1);
    for (bool shadows : {false, true}) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(Matrix::translation(1, 2, 3).rotate(30, 0, 1, 0).data());
        GLint depth_before = 0, depth_after = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);
        s.scene.render(shadows);
        Matrix after;
        glGetFloatv(GL_MODELVIEW_MATRIX, after.m);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after);
        EXPECT_EQ(after, Matrix::translation(1, 2, 3).rotate(30, 0, 1, 0)) << shadows;
        EXPECT_EQ(depth_after, depth_before);
    }
}

// Records what the renderer asks of a mirror.
class RecordingMirror : public Mirror {
public:
    explicit RecordingMirror(Objects3D& scene) : scene_(scene) {}
    void place_camera(const Camera&) override { log.push_back("place"); }
    int camera_index() const override { return 1; }
    void begin() override { log.push_back("begin with camera " + std::to_string(scene_.cur_cam)); }
    void end() override { log.push_back("end"); }
    void draw(int mode, int light_index) override {
        log.push_back("draw " + std::to_string(mode) + " " + std::to_string(light_index));
    }
    std::vector<std::string> log;

private:
    Objects3D& scene_;
};

TEST_F(RenderTest, AMirrorRendersTheSceneThroughItsCameraOnceBeforeTheSceneIsDrawn) {
    CubeOverPlane s(1);
    add_camera(s.scene, {0, 6, -8, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 60.0f);
    s.scene.set_current_camera(0);
    RecordingMirror mirror(s.scene);
    s.scene.mirrors.push_back(&mirror);
    draw(s.scene, true);

    std::vector<std::string> passes = {"draw 1 -1"};
    for (int face = 0; face < 6; ++face) passes.push_back("draw 2 0");
    passes.push_back("draw 3 0");
    std::vector<std::string> expected = {"place", "begin with camera 1"};
    expected.insert(expected.end(), passes.begin(), passes.end());
    expected.push_back("end");
    expected.insert(expected.end(), passes.begin(), passes.end());
    EXPECT_EQ(mirror.log, expected);
    EXPECT_EQ(s.scene.cur_cam, 0);
}

TEST_F(RenderTest, WhatTheRendererCannotDrawIsAFatalReport) {
    struct Case {
        const char* name;
        std::function<void(CubeOverPlane&)> act;
        const char* message;
    };
    const Case cases[] = {
        {"shadows without a camera",
         [](CubeOverPlane& s) {
             s.scene.cameras.clear();
             s.scene.cur_cam = -1;
             s.scene.render(true);
         },
         "No camera defined! Needed for shadows"},
        {"current camera out of range",
         [](CubeOverPlane& s) {
             s.scene.cur_cam = 3;
             s.scene.render(true);
         },
         "cur_cam 3 out of range for 1 cameras!"},
        {"draw mode 5", [](CubeOverPlane& s) { s.scene.draw_node(*s.scene.master_node, 5, -1); },
         "Unsupported draw mode 5"},
        {"lighting pass without a camera",
         [](CubeOverPlane& s) {
             s.scene.cur_cam = -1;
             s.scene.draw_node(*s.scene.master_node, 3, 0);
         },
         "Failed assert master->cur_cam >= 0"},
        {"textured object without a texture",
         [](CubeOverPlane& s) {
             node_object(s.scene, *s.cube).textured = true;
             s.scene.render(false);
         },
         "Object Cube is textured but material dummy has no diffuse texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeOverPlane s(1);
        EXPECT_EQ(report_message(capture_report([&] { c.act(s); })), c.message);
        SetUp();  // what the report left behind undone
    }
}

}  // namespace
