// The camera's arithmetic without a display: defaults, placement, moves and the projection rules
// `apply` hands to the GL, with its fatal checks.
#include "util/camera/camera.h"

#include <gtest/gtest.h>

#include "matrix_near.h"
#include "report_capture.h"

namespace {

constexpr float EPSILON = 1e-4f;
const char* const CAMERA_SOURCE = "src\\util\\camera\\camera.cpp";
const float WIDE = 16.0f / 9.0f;

// A new camera stands at the origin looking down -z, through the whole drawing area at 45 degrees,
// from 1 to 1000 units.
TEST(Camera, ANewCameraLooksDownMinusZFromTheOriginThroughTheDrawingArea) {
    Camera camera;
    EXPECT_EQ(camera.get_name(), "");
    EXPECT_TRUE(vector_near(camera.get_position(), {0, 0, 0, 1}, 0));
    EXPECT_TRUE(vector_near(camera.get_matrix().transform_point({1, 2, -5, 1}), {1, 2, -5, 1}, 0));

    const CameraProjection p = camera.projection(1280, 1024, WIDE, 2.0f);
    EXPECT_EQ(p.viewport_x, 0);  // no fixed viewport: the area's letterbox
    EXPECT_EQ(p.viewport_y, 152);
    EXPECT_EQ(p.viewport_width, 1280);
    EXPECT_EQ(p.viewport_height, 720);
    EXPECT_EQ(p.yfov, 45.0f);
    EXPECT_EQ(camera.get_xfov(), -1.0f);  // neither field of view was given
    EXPECT_FLOAT_EQ(p.znear, 2.0f);
    EXPECT_FLOAT_EQ(p.zfar, 2000.0f);
}

TEST(Camera, KeepsItsNameInLowerCaseAndItsRangeInProportion) {
    Camera camera;
    camera.set_name("Camera_Top-VIEW");
    EXPECT_EQ(camera.get_name(), "camera_top-view");
    camera.set_range(250.0f);
    EXPECT_FLOAT_EQ(camera.znear, 0.25f);
    EXPECT_FLOAT_EQ(camera.zfar, 2500.0f);
}

TEST(Camera, LookAtKeepsItsPointsAndStandsAtTheEye) {
    Camera camera;
    // Until then the kept points are (0, 10, -150) looking at the origin with -z up, which the
    // view does not follow.
    EXPECT_TRUE(vector_near(camera.eye, {0, 10, -150, 1}, 0));
    EXPECT_EQ(camera.eye.w, 1.0f);
    EXPECT_TRUE(vector_near(camera.target, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(vector_near(camera.up, {0, 0, -1, 1}, 0));
    EXPECT_EQ(camera.up.w, 1.0f);
    camera.look_at(3, -4, 12, 1, 2, -3, 0, 0, 1);
    EXPECT_TRUE(vector_near(camera.eye, {3, -4, 12, 1}, 0));
    EXPECT_TRUE(vector_near(camera.target, {1, 2, -3, 1}, 0));
    EXPECT_TRUE(vector_near(camera.up, {0, 0, 1, 1}, 0));
    EXPECT_TRUE(vector_near(camera.get_position(), {3, -4, 12, 1}, EPSILON));
    EXPECT_TRUE(vector_near(camera.get_matrix().transform_point({1, 2, -3, 1}),
                            {0, 0, -length(Vector{2, -6, 15, 1}), 1}, EPSILON));

    camera.set_matrix(Matrix::translation(0, 0, -5) * Matrix::rotation(90, 0, 1, 0));
    EXPECT_TRUE(vector_near(camera.get_position(), {-5, 0, 0, 1}, EPSILON));
}

TEST(Camera, RotatesInViewSpaceAboutItsOwnPosition) {
    Camera camera;
    camera.look_at(0, 0, 5, 0, 0, 0, 0, 1, 0);
    camera.rotate(90, 0, 1, 0);
    // The camera turns where it stands: the origin, straight ahead before, is now on its left.
    EXPECT_TRUE(vector_near(camera.get_position(), {0, 0, 5, 1}, EPSILON));
    EXPECT_TRUE(vector_near(camera.get_matrix().transform_point({0, 0, 0, 1}), {-5, 0, 0, 1}, EPSILON));
}

TEST(Camera, MovesAlongItsViewAxesTakenToTheWorld) {
    // The world directions of the view axes: side (+x), true up (+y) and forward (-z).
    const Vector eye{3, -4, 12, 1}, target{1, 2, -3, 1}, up{0, 0, 1, 1};
    const Vector forward = normalized(target - eye);
    const Vector side = normalized(cross(forward, up));
    const Vector true_up = cross(side, forward);

    struct Case {
        void (Camera::*move)(float);
        const char* name;
        Vector camera_shift;  // per unit of d; the matrix moves the world the other way
    };
    const Case cases[] = {
        {&Camera::move_forward, "move_forward", true_up},   // view axis (0, -1, 0)
        {&Camera::move_right, "move_right", -1.0f * side},  // view axis (1, 0, 0)
        {&Camera::move_up, "move_up", forward},             // view axis (0, 0, 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.look_at(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
        (camera.*c.move)(2.5f);
        EXPECT_TRUE(vector_near(camera.get_position(), eye + 2.5f * c.camera_shift, EPSILON));
    }

    // The distance is in world units even where the view scales the world.
    Camera scaled;
    scaled.set_matrix(Matrix::scaling(2, 2, 2));
    scaled.move_right(3.0f);
    EXPECT_TRUE(vector_near(scaled.get_position(), {-3, 0, 0, 1}, EPSILON));
}

struct ViewportCase {
    int width, height;
    float aspect;
    int x, y, viewport_width, viewport_height;
};

TEST(CameraProjection, KeepsThePictureAspectInsideTheDrawingArea) {
    const ViewportCase cases[] = {
        {1280, 1024, WIDE, 0, 152, 1280, 720},  // bars above and below
        {1920, 1080, WIDE, 0, 0, 1920, 1080},   // an exact fit stays whole in single precision
        {1280, 720, 2.0f, 0, 40, 1280, 640},
        {1000, 400, WIDE, 144, 0, 711, 400},  // a wider area: bars at the sides, not a cropped picture
        {1280, 720, 4.0f / 3.0f, 160, 0, 960, 720},
        {640, 0, WIDE, 319, 0, 1, 1},  // height 0 counts as 1
        {0, 0, WIDE, 0, 0, 0, 0},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.aspect);
        Camera camera;
        const CameraProjection p = camera.projection(c.width, c.height, c.aspect, 1.0f);
        EXPECT_EQ(p.viewport_x, c.x);
        EXPECT_EQ(p.viewport_y, c.y);
        EXPECT_EQ(p.viewport_width, c.viewport_width);
        EXPECT_EQ(p.viewport_height, c.viewport_height);
        EXPECT_EQ(p.aspect, c.aspect);
    }
}

TEST(CameraProjection, AFixedViewportNeedsAllThreeFields) {
    Camera fixed;
    fixed.viewport_width = fixed.viewport_height = 512;
    fixed.viewport_aspect = 1.0f;
    for (int width : {1920, 640, 0}) {
        const CameraProjection p = fixed.projection(width, 1080, WIDE, 1.0f);
        EXPECT_EQ(p.viewport_x, 0);
        EXPECT_EQ(p.viewport_y, 0);
        EXPECT_EQ(p.viewport_width, 512);
        EXPECT_EQ(p.viewport_height, 512);
        EXPECT_EQ(p.aspect, 1.0f);
    }

    Camera partial;
    partial.viewport_width = partial.viewport_height = 512;  // no aspect: the window counts
    const CameraProjection p = partial.projection(1280, 1024, WIDE, 1.0f);
    EXPECT_EQ(p.viewport_width, 1280);
    EXPECT_EQ(p.viewport_height, 720);
}

TEST(CameraProjection, FieldOfViewAndScaledDepthRange) {
    struct Case {
        float xfov, yfov, aspect, expected_yfov;
    };
    const Case cases[] = {
        {-1, -1, WIDE, 45},  // neither given
        {90, -1, 2, 45},     // only the horizontal one, over the aspect
        {0, -1, 2, 0},       // zero counts as given
        {90, 30, 2, 30},     // the vertical one wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "xfov " << c.xfov << ", yfov " << c.yfov);
        Camera camera;
        camera.set_xfov(c.xfov);
        camera.set_yfov(c.yfov);
        EXPECT_FLOAT_EQ(camera.projection(800, 600, c.aspect, 1.0f).yfov, c.expected_yfov);
        // The resolved value stays with the camera.
        EXPECT_FLOAT_EQ(camera.get_yfov(), c.expected_yfov);
    }

    Camera camera;
    camera.set_znear(0.5f);
    camera.set_zfar(300.0f);
    const CameraProjection p = camera.projection(800, 600, WIDE, 4.0f);
    EXPECT_FLOAT_EQ(p.znear, 2.0f);
    EXPECT_FLOAT_EQ(p.zfar, 1200.0f);
}

TEST(CameraProjection, RefusesImpossibleSizesAndNegativeDepths) {
    struct Case {
        int width, height;
        float znear, zfar;
        const char* message;
    };
    const Case cases[] = {
        {10001, 720, 1, 1000, "Sanity check failed on width/height 10001/720"},
        {640, 10001, 1, 1000, "Sanity check failed on width/height 640/10001"},
        {-1, 480, 1, 1000, "Sanity check failed on width/height -1/480"},
        {640, -2, 1, 1000, "Sanity check failed on width/height 640/-2"},
        {640, 480, -1, 1000, "Invalid znear/zfar of -1/1000"},
        {640, 480, 0.5f, -20, "Invalid znear/zfar of 0.5/-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Camera camera;
        camera.set_znear(c.znear);
        camera.set_zfar(c.zfar);
        const FatalReport report = capture_report([&] { camera.projection(c.width, c.height, WIDE, 1.0f); });
        EXPECT_EQ(report_message(report), c.message);
        EXPECT_TRUE(reported_from(report, CAMERA_SOURCE)) << report.caption;
    }

    // The largest sizes pass; a depth range of zero is not negative.
    Camera camera;
    camera.set_znear(0.0f);
    EXPECT_EQ(camera.projection(10000, 10000, 1.0f, 1.0f).viewport_width, 10000);
}

}  // namespace
