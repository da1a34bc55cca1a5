// The scene's settings and what they pass on: animation length and looping, the current camera,
// shader slots, per-object effect settings, viewport and shadows, and what a load settles once
// the records are in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderprogram.h"

namespace {

const char* const OBJECTS3D_SOURCE = "src\\util\\objects3d\\objects3d.cpp";

// Appends an animation that has only a timeline, with every other field left at its default. That
// is enough for the length and looping settings, which look only at the keys.
void add_animation(Objects3D& scene, std::vector<float> timeline) {
    scene.animations.push_back(std::make_unique<Animation>());
    scene.animations.back()->timeline = std::move(timeline);
}

// The cases show that the length is the greatest last key over all animations, not the last key of
// the last one. {0, 1.5}, {0.5, 3.25} and {1.0} give 3.25, and so does the longest listed first.
// Animations without keys count as none, which gives -1. The result is also stored in
// animation_length.
TEST(AnimationLength, IsTheLastKeyOfAnyAnimationOrMinusOne) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> timelines;
        float length;
    };
    const Case cases[] = {
        {"no animations", {}, -1.0f},
        {"animations without keys", {{}, {}}, -1.0f},
        {"keys in two animations", {{0.0f, 1.5f}, {0.5f, 3.25f}, {1.0f}}, 3.25f},
        {"the longest animation first", {{0.0f, 3.25f}, {0.0f, 1.5f}}, 3.25f},
    };
    // Each case gets a new scene, so no length stored by an earlier case can be kept by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects3D scene;
        for (const auto& timeline : c.timelines) add_animation(scene, timeline);
        EXPECT_EQ(scene.compute_animation_length(), c.length);
        EXPECT_EQ(scene.animation_length, c.length);
    }
}

// set_looping computes the length only while it is still unknown. The first call stores 2 from {0,
// 2}. The second keeps 2 even though a new animation ends at 9.
TEST(AnimationLength, IsComputedByTheFirstSetLoopingOnly) {
    Objects3D scene;
    add_animation(scene, {0.0f, 2.0f});
    scene.set_looping(false);
    EXPECT_FALSE(scene.looping);
    EXPECT_EQ(scene.animation_length, 2.0f);

    add_animation(scene, {0.0f, 9.0f});
    scene.set_looping(true);
    EXPECT_TRUE(scene.looping);
    EXPECT_EQ(scene.animation_length, 2.0f);  // known already: kept
}

// With two cameras only 0 and 1 are taken. Any other index stores -1 rather than keeping the
// earlier choice: after 1, index 2 leaves -1. Each bad index follows a good one so that this
// shows.
TEST(CurrentCamera, IsSetOnlyToAnIndexOfTheCameraList) {
    Objects3D scene;
    scene.cameras.push_back(std::make_unique<Camera>());
    scene.cameras.push_back(std::make_unique<Camera>());
    const std::pair<int, int> cases[] = {{1, 1}, {2, -1}, {0, 0}, {-1, -1}, {1, 1}, {-7, -1}};
    for (const auto& [index, expected] : cases) {
        scene.set_current_camera(index);
        EXPECT_EQ(scene.cur_cam, expected) << "index " << index;
    }
}

// set_shader writes only the slot it names, and the other slots stay null. Passing null empties a
// slot again. A default ShaderProgram owns no GL objects, so no context is needed.
TEST(ShaderSlots, HoldTheProgramGivenForEachTypeAndRejectOtherTypes) {
    Objects3D scene;
    ShaderProgram fixed_function;  // the empty program: no GL objects
    scene.set_shader(OBJ_SHADER_SHADOW_AMBIENT, &fixed_function);
    scene.set_shader(OBJ_SHADER_BLUR, &fixed_function);
    for (int type = 0; type < OBJ_SHADER_COUNT; ++type)
        EXPECT_EQ(scene.shaders[size_t(type)],
                  type == OBJ_SHADER_SHADOW_AMBIENT || type == OBJ_SHADER_BLUR ? &fixed_function : nullptr);
    scene.set_shader(OBJ_SHADER_BLUR, nullptr);
    EXPECT_EQ(scene.shaders[OBJ_SHADER_BLUR], nullptr);

    // -1 and OBJ_SHADER_COUNT are the first values past each end of the slots. Each must end in a
    // fatal report raised from the scene's source, which capture_report catches so the test goes
    // on.
    for (int type : {-1, OBJ_SHADER_COUNT}) {
        const FatalReport report = capture_report([&] { scene.set_shader(type, &fixed_function); });
        EXPECT_EQ(report_message(report), "Shader type out of range!");
        EXPECT_TRUE(reported_from(report, OBJECTS3D_SOURCE)) << report.caption;
    }
}

// Two objects, their dirty flags cleared as if their buffers had just been uploaded.
struct TwoObjects {
    // Both flags start cleared so that the setter tests can tell which setter marks an object's
    // buffers for upload.
    TwoObjects() {
        add_mesh_node(scene, positions_mesh({0, 0, 0}), "a");
        add_mesh_node(scene, positions_mesh({1, 1, 1}), "b");
        for (const auto& object : scene.geom_objects) object->vertex_dirty = object->index_dirty = false;
    }
    Objects3D scene;
};

// Both cut fractions are clamped into [0, 1]: 1.7 is stored as 1 and -0.2 as 0. The high cut gets
// 1 - given, so -0.7 becomes 0 and 1.2 becomes 1. Neither setter marks any buffer dirty.
TEST(ObjectSettings, CutFractionsAreClampedAndSetNoFlag) {
    const std::pair<float, float> cases[] = {
        {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    TwoObjects two;
    for (const auto& [given, stored] : cases) {
        two.scene.set_cut_low(given);
        two.scene.set_cut_high(1.0f - given);
        for (const auto& object : two.scene.geom_objects) {
            EXPECT_EQ(object->cut_low, stored) << "cut_low " << given;
            EXPECT_EQ(object->cut_high, std::clamp(1.0f - given, 0.0f, 1.0f)) << "cut_high " << 1.0f - given;
            EXPECT_FALSE(object->vertex_dirty || object->index_dirty);
        }
    }
}

// Setting an unchanged explode switch or factor marks nothing. A new factor marks only the
// vertices, since positions move but the corners stay. Turning explode on marks both the vertices
// and the indices. vertex_dirty is cleared in between so that the last check sees only
// set_explode.
TEST(ObjectSettings, ExplodeMarksTheDrawDataOnlyWhenItChanges) {
    TwoObjects two;
    two.scene.set_explode(false);  // unchanged
    two.scene.set_explode_factor(1.0f);
    for (const auto& object : two.scene.geom_objects)
        EXPECT_FALSE(object->vertex_dirty || object->index_dirty);

    two.scene.set_explode_factor(2.5f);
    for (const auto& object : two.scene.geom_objects) {
        EXPECT_EQ(object->explode_factor, 2.5f);
        EXPECT_TRUE(object->vertex_dirty);
        EXPECT_FALSE(object->index_dirty);
        object->vertex_dirty = false;
    }

    two.scene.set_explode(true);
    for (const auto& object : two.scene.geom_objects) {
        EXPECT_TRUE(object->explode);
        EXPECT_TRUE(object->vertex_dirty && object->index_dirty);
    }
}

// set_viewport reaches scenes attached to attached scenes, two levels down. It gives each light
// its size in every scene on the way, and the middle scene has no lights of its own.
TEST(Viewport, IsStoredPassedToAttachedScenesAndSizesTheShadowFaces) {
    Objects3D scene, attached, attached_to_attached;
    scene.attached_scenes.push_back(&attached);
    attached.attached_scenes.push_back(&attached_to_attached);
    scene.lights.push_back(std::make_unique<Light>());
    attached_to_attached.lights.push_back(std::make_unique<Light>());

    scene.set_viewport(640, 360, 16.0f / 9.0f);
    for (const Objects3D* s : {&scene, &attached, &attached_to_attached}) {
        EXPECT_EQ(s->viewport_width, 640);
        EXPECT_EQ(s->viewport_height, 360);
        EXPECT_EQ(s->aspect, 16.0f / 9.0f);
        for (const auto& light : s->lights) {
            EXPECT_EQ(light->shadow_viewport_width, 640);
            EXPECT_EQ(light->shadow_viewport_height, 360);
        }
    }
}

// Switching shadows off only clears each light's flag, so it needs no GL and no shadow map.
TEST(Shadows, OffReachesEveryLight) {
    Objects3D scene;
    for (int i = 0; i < 2; ++i) {
        scene.lights.push_back(std::make_unique<Light>());
        scene.lights.back()->shadows = true;  // as if switched on before; no map made
    }
    scene.set_shadows(false);
    for (const auto& light : scene.lights) EXPECT_FALSE(light->shadows);
}

// A name counts when it ends in ".dae" in any case, even when that is the whole name. A missing
// dot ("dae", "scene_dae") or a longer ending ("daex") fails.
TEST(SceneFileNames, AreColladaDocumentsInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"data/scene.dae", true},  {"data/SCENE.DAE", true},   {"x.Dae", true}, {".dae", true},
        {"data/scene.xml", false}, {"data/scene.daex", false}, {"dae", false},  {"", false},
        {"data/scene_dae", false},
    };
    for (const auto& [name, scene_file] : cases) EXPECT_EQ(is_collada_file_name(name), scene_file) << name;
}

// The bounds cover the attached scene too: (-1, -2, -3) to (5, 4, 3), with centre (2, 1, 0). With
// two cameras the first is chosen. The one animation turns looping on with length 4.
TEST(LoadedRecords, LightsFitTheWholeSceneAndTheFirstCameraIsTaken) {
    Objects3D scene, attached;
    add_mesh_node(scene, box_corners_mesh({-1, -2, -3, 1}, {3, 2, 1, 1}), "box");
    add_mesh_node(attached, box_corners_mesh({3, 2, 1, 1}, {5, 4, 3, 1}), "more");
    scene.attached_scenes.push_back(&attached);
    for (int i = 0; i < 2; ++i) scene.cameras.push_back(std::make_unique<Camera>());
    scene.lights.push_back(std::make_unique<Light>());
    scene.lights.back()->set_position(2, 1, 5);  // 5 units from the centre (2, 1, 0)
    add_animation(scene, {0.0f, 4.0f});

    scene.fit_to_loaded_records();

    const float size = std::sqrt(36.0f + 36.0f + 36.0f);  // (-1, -2, -3) to (5, 4, 3)
    const Light& light = *scene.lights[0];
    EXPECT_FLOAT_EQ(light.shadow_near, size * 0.001f);
    EXPECT_FLOAT_EQ(light.shadow_far, size * 2.0f);
    EXPECT_EQ(light.get_constant_attenuation(), 1.0f);
    // Linear attenuation is 1 / (distance * 10). The light stands 5 from the centre, so this gives
    // 1 / 50.
    EXPECT_FLOAT_EQ(light.get_linear_attenuation(), 1.0f / 50.0f);
    EXPECT_EQ(light.get_quadratic_attenuation(), 0.0f);
    EXPECT_EQ(scene.cur_cam, 0);
    EXPECT_TRUE(scene.looping);
    EXPECT_EQ(scene.animation_length, 4.0f);
}

// With nothing to choose, the camera stays -1 and looping stays off. The length stays -1 because
// there are no keys.
TEST(LoadedRecords, WithoutCamerasOrAnimationsNothingIsChosen) {
    Objects3D scene;
    add_mesh_node(scene, box_corners_mesh({0, 0, 0, 1}, {1, 1, 1, 1}), "box");
    scene.fit_to_loaded_records();
    EXPECT_EQ(scene.cur_cam, -1);
    EXPECT_FALSE(scene.looping);
    EXPECT_EQ(scene.animation_length, -1.0f);
}

}  // namespace
