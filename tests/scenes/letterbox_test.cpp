#include "util/math/letterbox.h"

#include <gtest/gtest.h>

#include <string>

#include "box_recorder.h"
#include "scenes/scene.h"
#include "util/camera/camera.h"

namespace {

TEST(Letterbox, KeepsThePictureAspectInsideAnyWindow) {
    struct Case {
        int window_width, window_height;
        float aspect;
        Letterbox expected;
    };
    const float wide = 16.0f / 9.0f;
    const Case cases[] = {
        {2560, 1080, wide, {320, 0, 1920, 1080}},      // wider window: bars left and right
        {1920, 1200, wide, {0, 60, 1920, 1080}},       // narrower: bars above and below
        {1280, 720, 4.0f / 3.0f, {160, 0, 960, 720}},  // a 4:3 picture in a 16:9 window
        {1920, 1080, wide, {0, 0, 1920, 1080}},        // exact fit: every row drawn
        {1280, 720, wide, {0, 0, 1280, 720}},
        {640, 0, wide, {320, 0, 0, 0}},  // height 0 divides by 1
        {0, 0, wide, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Letterbox box = letterbox(c.window_width, c.window_height, c.aspect);
        EXPECT_EQ(box.x, c.expected.x) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(box.y, c.expected.y) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(box.width, c.expected.width) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(box.height, c.expected.height) << c.window_width << "x" << c.window_height;
    }
}

// The scenes' letterbox and the cameras' viewport follow one rule: at the sizes people choose they
// agree to the pixel, and a 16:9 picture fills a 16:9 window to its top row.
TEST(Letterbox, AgreesWithTheCamerasViewportAtTheStandardSizes) {
    const struct { int numerator, denominator; } aspects[] = {{16, 9}, {4, 3}, {16, 10}};
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {1920, 1080}, {1366, 768}, {1280, 1024}, {640, 360}, {800, 600}};
    for (const auto& ratio : aspects) {
        // As DisplaySettings hands the aspect over.
        const float aspect = float((long double)ratio.numerator / ratio.denominator);
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                         std::to_string(ratio.numerator) + ":" + std::to_string(ratio.denominator));
            const Letterbox box = letterbox(size.width, size.height, aspect);
            Camera camera;
            const CameraProjection viewport = camera.projection(size.width, size.height, aspect, 1.0f);
            EXPECT_EQ(box.x, viewport.viewport_x);
            EXPECT_EQ(box.y, viewport.viewport_y);
            EXPECT_EQ(box.width, viewport.viewport_width);
            EXPECT_EQ(box.height, viewport.viewport_height);
            // A window of the picture's own aspect is filled whole, to its top row.
            if (size.width * ratio.denominator == size.height * ratio.numerator) {
                EXPECT_EQ(box.width, size.width);
                EXPECT_EQ(box.height, size.height);
            }
        }
    }
}

TEST(SceneRange, StartIsInsideAndEndIsOutside) {
    Scene scene;
    // Given no range, a scene is active from beat -10 (before the music starts) up to beat 5000
    // (long after it ends).
    EXPECT_FALSE(scene.is_active(-10.001f));
    EXPECT_TRUE(scene.is_active(-10.0f));
    EXPECT_TRUE(scene.is_active(4999.99f));
    EXPECT_FALSE(scene.is_active(5000.0f));

    scene.set_time_range(48.0f, 68.0f);
    EXPECT_FALSE(scene.is_active(47.999f));
    EXPECT_TRUE(scene.is_active(48.0f));
    EXPECT_TRUE(scene.is_active(67.999f));
    EXPECT_FALSE(scene.is_active(68.0f));
}

TEST(SceneBaseDeathTest, InitAndRenderMustBeOverridden) {
    BoxRecorder answer_ok;
    Scene scene;
    EXPECT_EXIT(scene.init(), testing::ExitedWithCode(1),
                "^Error\nError in file src.scenes.scene.cpp:[0-9]+\n\n$");
    EXPECT_EXIT(scene.render(), testing::ExitedWithCode(1), "Error in file src.scenes.scene.cpp:[0-9]+\n");
}

}  // namespace
