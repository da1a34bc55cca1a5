// Animation channels and the node pass of update: sampling between and beyond keys, the time
// wrapping of a looping scene, nodes whose matrices the channels replace, and the cameras and
// lights that ride on animated nodes.
#include <gtest/gtest.h>

#include <memory>

#include "matrix_near.h"
#include "report_capture.h"
#include "scene_builders.h"
#include "util/objects3d/objects3d.h"

namespace {

// Per-element tolerance for every matrix and vector comparison here.
constexpr float TOLERANCE = 1e-4f;

// Builds a rotation channel about +z with the same interpolation code for every key, so keys,
// values and codes start out equal in count; the failure cases then shorten one of them.
std::unique_ptr<Animation> rotation_channel(std::vector<float> keys, std::vector<float> degrees, int code) {
    auto channel = std::make_unique<Animation>();
    channel->id = "spin";
    channel->anim_type = ANIM_TYPE_ROTATION;
    channel->axis = {0.0f, 0.0f, 1.0f, 1.0f};
    channel->timeline = std::move(keys);
    channel->rotation_amount = std::move(degrees);
    channel->interpolation.assign(channel->timeline.size(), code);
    return channel;
}

// Same shape as rotation_channel but for offsets, always interpolated linearly.
std::unique_ptr<Animation> translation_channel(std::vector<float> keys, std::vector<Vector> offsets) {
    auto channel = std::make_unique<Animation>();
    channel->id = "slide";
    channel->anim_type = ANIM_TYPE_TRANSLATION;
    channel->timeline = std::move(keys);
    channel->translation = std::move(offsets);
    channel->interpolation.assign(channel->timeline.size(), ANIM_INTERPOLATION_LINEAR);
    return channel;
}

// sample multiplies onto the matrix it is given, so the result is the channel's pose on a default
// Matrix.
Matrix sampled(Animation& channel, float t) {
    Matrix m;
    channel.sample(t, m);
    return m;
}

TEST(AnimationSample, RotationBetweenAndBeyondItsKeys) {
    struct Case {
        int code;
        float time;
        float degrees;
    };
    // Keys 0, 1 and 2 hold 0, 90 and 180 degrees. Times past the last key hold 180, and times
    // before the first hold 0. At 1.25 the angle is a quarter of the way from 90 to 180, which is
    // 112.5, for bezier as for linear.
    const Case cases[] = {
        {ANIM_INTERPOLATION_LINEAR, 0.5f, 45.0f},  {ANIM_INTERPOLATION_LINEAR, 1.0f, 90.0f},
        {ANIM_INTERPOLATION_LINEAR, 1.5f, 135.0f}, {ANIM_INTERPOLATION_LINEAR, 2.0f, 180.0f},
        {ANIM_INTERPOLATION_LINEAR, 7.0f, 180.0f}, {ANIM_INTERPOLATION_LINEAR, -1.0f, 0.0f},
        {ANIM_INTERPOLATION_BEZIER, 0.5f, 45.0f},  {ANIM_INTERPOLATION_BEZIER, 1.25f, 112.5f},
    };
    for (const Case& c : cases) {
        auto channel = rotation_channel({0, 1, 2}, {0, 90, 180}, c.code);
        EXPECT_TRUE(matrix_near(sampled(*channel, c.time), Matrix::rotation(c.degrees, 0, 0, 1), TOLERANCE))
            << "code " << c.code << " at time " << c.time;
    }
}

TEST(AnimationSample, TranslationAndMatrixChannelsInterpolateElementByElement) {
    // 2.5 is three quarters of the way from key 1 to key 3, so (4, -2, 8) times 0.75 gives (3,
    // -1.5, 6).
    auto slide = translation_channel({1, 3}, {{0, 0, 0, 1}, {4, -2, 8, 1}});
    EXPECT_TRUE(matrix_near(sampled(*slide, 2.5f), Matrix::translation(3, -1.5f, 6), TOLERANCE));

    Animation whole;
    whole.anim_type = ANIM_TYPE_MATRIX;
    whole.timeline = {0, 2};
    whole.matrix = {Matrix::scaling(1, 1, 1), Matrix::scaling(3, 5, 1) * Matrix::translation(0, 4, 0)};
    whole.interpolation = {ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_LINEAR};
    // 0.5 is a quarter of the span 0..2, so the result is the element-wise blend at 0.25, not a
    // separate blend of scale and translation.
    EXPECT_TRUE(matrix_near(sampled(whole, 0.5f), lerp(whole.matrix[0], whole.matrix[1], 0.25f), TOLERANCE));
}

TEST(AnimationSample, MultipliesOntoTheMatrixItIsGiven) {
    auto slide = translation_channel({0, 1}, {{0, 0, 0, 1}, {2, 0, 0, 1}});
    Matrix m = Matrix::rotation(90, 0, 0, 1);
    slide->sample(1.0f, m);
    // Rotated first, then the translation in the rotated frame: +x becomes +y.
    EXPECT_TRUE(vector_near(m.transform_point({0, 0, 0, 1}), {0, 2, 0, 1}, TOLERANCE));
}

TEST(AnimationSample, RemembersOnlyPosesThatMoved) {
    // Keys 1 and 2 both hold 90 degrees, so every time between them gives the same pose.
    auto channel = rotation_channel({0, 1, 2}, {0, 90, 90}, ANIM_INTERPOLATION_LINEAR);
    sampled(*channel, 1.2f);
    EXPECT_FLOAT_EQ(channel->last_time, 1.2f);
    EXPECT_TRUE(matrix_near(channel->last_matrix, Matrix::rotation(90, 0, 0, 1), TOLERANCE));
    sampled(*channel, 1.7f);  // the same pose
    // last_time stays at 1.2 because 1.7 produced the pose already stored; only the move back to
    // 0.5 changes the pose and records its time.
    EXPECT_FLOAT_EQ(channel->last_time, 1.2f);
    sampled(*channel, 0.5f);
    EXPECT_FLOAT_EQ(channel->last_time, 0.5f);
}

TEST(AnimationSample, BrokenChannelsAreFatal) {
    struct Case {
        const char* what;
        void (*spoil)(Animation&);
        const char* message;
    };
    // Each case spoils one part of a valid three-key channel; the messages name the channel by its
    // id "spin". Dropping the last value leaves key 2 with only 2 values, and interpolation code 3
    // is rejected as unsupported.
    const Case cases[] = {
        {"no keys", [](Animation& a) { a.timeline.clear(); },
         "Animation spin doesn't have timeline entries?"},
        {"step keys", [](Animation& a) { a.interpolation[1] = 3; }, "Unsupported interpolation type 3"},
        {"unknown type", [](Animation& a) { a.anim_type = 7; }, "Unknown animation type 7"},
        {"values short of the keys", [](Animation& a) { a.rotation_amount.pop_back(); },
         "Animation spin has 2 values for key 2"},
        {"codes short of the keys", [](Animation& a) { a.interpolation.resize(1); },
         "Animation spin has 1 values for key 1"},
    };
    for (const Case& c : cases) {
        auto channel = rotation_channel({0, 1, 2}, {0, 90, 180}, ANIM_INTERPOLATION_LINEAR);
        c.spoil(*channel);
        const FatalReport report = capture_report([&] { sampled(*channel, 1.5f); });
        // The whole message text is compared, so the key number and the count of values in it
        // matter.
        EXPECT_EQ(report_message(report), c.message) << c.what;
    }
}

// A scene whose node "mover" carries the channels; its x translation tells the time it was
// sampled at when the channel maps time t to x = t.
struct AnimatedScene {
    AnimatedScene() {
        // mover starts with a scale of 9 so the tests can show that a channel replaces the node's
        // matrix. child hangs under mover with a default matrix.
        mover = add_mesh_node(scene, positions_mesh({0, 0, 0}), "mover", Matrix::scaling(9, 9, 9));
        child = add_mesh_node(scene, positions_mesh({0, 0, 0}), "child", Matrix(), mover);
    }
    void animate(Node* node, std::unique_ptr<Animation> channel) {
        scene.animations.push_back(std::move(channel));
        // The scene owns the channels and a node holds indices into scene.animations, so the index
        // is taken after the push.
        node->animations.push_back(int(scene.animations.size() - 1));
    }
    Objects3D scene;
    Node* mover;
    Node* child;
};

TEST(SceneUpdate, WrapsTimeIntoTheLengthOfALoopingScene) {
    struct Case {
        bool looping;
        float time;
        float sampled_at;
    };
    // The channel maps t to x = t over keys 0..10, so a loop is 10 long. Looping, 25 wraps to 5,
    // -3 to 7, -1005 to 5, and 4 stays as it is. Not looping, -2 becomes 0 and 25 is held at the
    // last key, 10.
    const Case cases[] = {
        {true, 25.0f, 5.0f}, {true, -3.0f, 7.0f},  {true, -1005.0f, 5.0f},
        {true, 4.0f, 4.0f},  {false, -2.0f, 0.0f}, {false, 25.0f, 10.0f},
    };
    for (const Case& c : cases) {
        AnimatedScene s;
        s.animate(s.mover, translation_channel({0, 10}, {{0, 0, 0, 1}, {10, 0, 0, 1}}));
        s.scene.set_looping(c.looping);
        s.scene.update(c.time, true);
        // Element 12 holds the x translation, which reads back the time the channel was sampled
        // at.
        EXPECT_NEAR(s.mover->matrix[12], c.sampled_at, TOLERANCE)
            << (c.looping ? "looping" : "not looping") << " at " << c.time;
    }
}

TEST(SceneUpdate, ASceneThatDoesNotLoopStartsAtTimeZero) {
    AnimatedScene s;
    // Keys before zero: a negative time would reach them if it were not made 0 first.
    s.animate(s.mover, translation_channel({-4, 6}, {{-4, 0, 0, 1}, {6, 0, 0, 1}}));
    // There is no set_looping call, so the scene does not loop: -2 becomes 0, and the channel,
    // which runs from x = -4 at key -4 to x = 6 at key 6, gives x = 0.
    s.scene.update(-2.0f, true);
    EXPECT_NEAR(s.mover->matrix[12], 0.0f, TOLERANCE);
}

TEST(SceneUpdate, ANegativeTimeTooFarBackIsFatal) {
    AnimatedScene s;
    s.animate(s.mover, translation_channel({0, 10}, {{0, 0, 0, 1}, {10, 0, 0, 1}}));
    s.scene.set_looping(true);
    // -1005 still wraps, as the looping cases show, but -1015 reaches the limit of 100 iterations,
    // and the report gives the time reached.
    const FatalReport report = capture_report([&] { s.scene.update(-1015.0f, true); });
    EXPECT_EQ(report_message(report), "Reached 100 iterations, time is now -5, animation_length is 10");
}

TEST(SceneUpdate, ChannelsReplaceTheNodeMatrixInListOrder) {
    AnimatedScene s;
    s.animate(s.mover, rotation_channel({0, 1}, {0, 90}, ANIM_INTERPOLATION_LINEAR));
    // Two channels on one node are applied in the order they were pushed: rotation, then
    // translation.
    s.animate(s.mover, translation_channel({0, 1}, {{0, 0, 0, 1}, {2, 0, 0, 1}}));
    // The child's own channel shows that the pass goes on below an animated node.
    s.animate(s.child, translation_channel({0, 1}, {{0, 0, 0, 1}, {0, 0, 3, 1}}));
    s.scene.update(1.0f, true);
    // R then T, and the scale the node had is gone.
    EXPECT_TRUE(matrix_near(s.mover->matrix, Matrix::rotation(90, 0, 0, 1) * Matrix::translation(2, 0, 0),
                            TOLERANCE));
    // child's matrix is its own channel's translation alone, whatever mover's channels do.
    EXPECT_TRUE(matrix_near(s.child->matrix, Matrix::translation(0, 0, 3), TOLERANCE));
}

TEST(SceneUpdate, CamerasAndLightsRideOnTheirAnimatedNode) {
    AnimatedScene s;
    s.scene.cameras.push_back(std::make_unique<Camera>());
    s.scene.lights.push_back(std::make_unique<Light>());
    s.mover->cameras.push_back(0);
    s.mover->lights.push_back(0);
    // Nodes refer to cameras and lights by scene index; index 5 has no light, and update goes on
    // without a fatal report.
    s.mover->lights.push_back(5);  // not a light of the scene: passed over
    s.animate(s.mover, translation_channel({0, 1}, {{0, 0, 0, 1}, {0, 0, 10, 1}}));
    s.scene.update(0.5f, true);
    // At t = 0.5 the node sits at z = 5. The camera takes the inverse, a translation by -5, and
    // the light takes the node's origin as its position.
    EXPECT_TRUE(matrix_near(s.scene.cameras[0]->get_matrix(), Matrix::translation(0, 0, -5), TOLERANCE));
    EXPECT_TRUE(vector_near(s.scene.lights[0]->get_position(), {0, 0, 5, 1}, TOLERANCE));
    // w is checked exactly, so the light's position stays a point at w = 1.
    EXPECT_EQ(s.scene.lights[0]->get_position().w, 1.0f);
}

// Below a parent that is itself moved, an attached camera or light takes its own node's pose
// alone: the parent's transform plays no part.
TEST(SceneUpdate, CamerasAndLightsBelowAMovedParentTakeOnlyTheirOwnNodesPose) {
    AnimatedScene s;
    s.scene.cameras.push_back(std::make_unique<Camera>());
    s.scene.lights.push_back(std::make_unique<Light>());
    s.child->cameras.push_back(0);
    s.child->lights.push_back(0);
    s.animate(s.mover, translation_channel({0, 1}, {{0, 0, 0, 1}, {20, 0, 0, 1}}));
    s.animate(s.child, translation_channel({0, 1}, {{0, 0, 0, 1}, {0, 0, 10, 1}}));
    s.scene.update(0.5f, true);
    // ASSERT first: unless mover really moved to x = 10, the checks below could not show that its
    // pose is left out.
    ASSERT_TRUE(matrix_near(s.mover->matrix, Matrix::translation(10, 0, 0), TOLERANCE));
    EXPECT_TRUE(matrix_near(s.scene.cameras[0]->get_matrix(), Matrix::translation(0, 0, -5), TOLERANCE));
    EXPECT_TRUE(vector_near(s.scene.lights[0]->get_position(), {0, 0, 5, 1}, TOLERANCE));
}

TEST(SceneUpdate, AChannelIndexOutsideTheSceneIsFatal) {
    AnimatedScene s;
    s.animate(s.mover, translation_channel({0, 1}, {{0, 0, 0, 1}, {0, 0, 10, 1}}));
    // Index 4 points past the one channel in scene.animations, and update stops with a failed
    // assert instead of reading outside the vector.
    s.mover->animations.push_back(4);
    const FatalReport report = capture_report([&] { s.scene.update(0.5f, true); });
    EXPECT_EQ(report_message(report), "Failed assert animations.size() > (u32)node->animations[i]");
}

}  // namespace
