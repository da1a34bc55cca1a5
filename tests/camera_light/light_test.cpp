// The light's arithmetic without a display: defaults, position matrix, attenuation rules, shadow
// ranges and the view of each cube face.
#include "util/light/light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "matrix_near.h"
#include "util/math/view_matrices.h"

namespace {

constexpr float EPSILON = 1e-5f;

// The GL's fall-off of a point light at `point`: 1 / (constant + linear d + quadratic d^2).
float strength_at(const Light& light, const Vector& point) {
    const float d = length(point - light.get_position());
    return 1.0f / (light.get_constant_attenuation() + light.get_linear_attenuation() * d +
                   light.get_quadratic_attenuation() * d * d);
}

// A new light is a white point light at the origin with a faint grey ambient, no cone and no
// shadow map yet; it keeps 10/11 of its strength at (10, 10, 10) and half at (100, 100, 100).
TEST(Light, StartsAsAWhitePointLightAtTheOriginWithoutShadows) {
    const Light light;
    EXPECT_EQ(light.get_name(), "");
    EXPECT_EQ(light.get_type(), LIGHT_TYPE_POINT);
    EXPECT_TRUE(vector_near(light.get_position(), {0, 0, 0, 1}, 0));
    EXPECT_EQ(light.get_position().w, 1.0f);  // a point, not a direction
    EXPECT_TRUE(vector_near(light.get_position_matrix().transform_point({2, -3, 4, 1}), {2, -3, 4, 1}, 0));

    const Color ambient = light.get_ambient(), diffuse = light.get_diffuse(), specular = light.get_specular();
    for (const Color& white : {diffuse, specular}) {
        EXPECT_EQ(white.r, 1.0f);
        EXPECT_EQ(white.g, 1.0f);
        EXPECT_EQ(white.b, 1.0f);
        EXPECT_EQ(white.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(ambient.r, 0.002f);
    EXPECT_FLOAT_EQ(ambient.g, 0.002f);
    EXPECT_FLOAT_EQ(ambient.b, 0.002f);
    EXPECT_EQ(ambient.a, 1.0f);

    EXPECT_FLOAT_EQ(strength_at(light, {10, 10, 10, 1}), 10.0f / 11.0f);
    EXPECT_FLOAT_EQ(strength_at(light, {100, 100, 100, 1}), 0.5f);
    EXPECT_EQ(light.get_quadratic_attenuation(), 0.0f);  // linear all the way

    EXPECT_EQ(light.get_spot_cutoff(), 180.0f);
    EXPECT_EQ(light.get_spot_exponent(), 0.0f);
    EXPECT_TRUE(vector_near(light.get_spot_direction(), {0, 0, 0, 1}, 0));

    EXPECT_FALSE(light.shadows);
    EXPECT_EQ(light.shadow_cube, 0u);
    EXPECT_EQ(light.shadow_fbo, 0u);
    EXPECT_EQ(light.shadow_viewport_width, 0);
    EXPECT_EQ(light.shadow_viewport_height, 0);
    EXPECT_EQ(light.shadow_size, 1024);
}

TEST(Light, PositionMatrixTakesTheLightToTheOrigin) {
    Light light;
    light.set_name("Lamp.001");
    EXPECT_EQ(light.get_name(), "lamp.001");

    light.set_position({2, -3, 4, 0});
    EXPECT_EQ(light.get_position().w, 0.0f);
    EXPECT_TRUE(vector_near(light.get_position_matrix().transform_point({2, -3, 4, 1}), {0, 0, 0, 1}, 0));

    light.set_position(-1, 5, 7);  // keeps w
    EXPECT_EQ(light.get_position().w, 0.0f);
    EXPECT_TRUE(matrix_near(light.get_position_matrix(), Matrix::translation(1, -5, -7), 0));
}

TEST(Light, AttenuationFallsOffOverTheGivenDistance) {
    Light light;
    light.set_quadratic_attenuation(0.5f);
    light.set_constant_attenuation(3.0f);
    light.set_attenuation_range(20.0f);
    EXPECT_EQ(light.get_constant_attenuation(), 1.0f);
    EXPECT_FLOAT_EQ(light.get_linear_attenuation(), 0.01f);
    EXPECT_EQ(light.get_quadratic_attenuation(), 0.0f);

    light.set_position(1, 2, 3);
    light.set_quadratic_attenuation(0.5f);
    light.set_attenuation_towards({4, 6, 3, 1});  // 5 units away
    EXPECT_EQ(light.get_constant_attenuation(), 1.0f);
    EXPECT_FLOAT_EQ(light.get_linear_attenuation(), 0.02f);
    EXPECT_EQ(light.get_quadratic_attenuation(), 0.0f);
}

TEST(Light, ShadowRangeSetsTheDepthRangeOfEveryFace) {
    // Near maps to depth -1 and far to 1, and 45 degrees off the axis is the face's edge, both ways.
    const auto expect_range = [](const Light& light, float near_distance, float far_distance) {
        EXPECT_FLOAT_EQ(light.shadow_near, near_distance);
        EXPECT_FLOAT_EQ(light.shadow_far, far_distance);
        const Matrix p = light.get_shadow_projection();
        EXPECT_NEAR(p.transform_point({0, 0, -near_distance, 1}).z, -1.0f, EPSILON);
        EXPECT_NEAR(p.transform_point({0, 0, -far_distance, 1}).z, 1.0f, EPSILON);
        EXPECT_TRUE(vector_near(p.transform_point({3, -3, -3, 1}),
                                {1, -1, p.transform_point({0, 0, -3, 1}).z, 1}, EPSILON));
    };
    Light light;
    {
        SCOPED_TRACE("a new light");
        expect_range(light, 0.01f, 20.0f);
    }
    light.set_shadow_range(0.5f, 40.0f);
    {
        SCOPED_TRACE("0.5 to 40");
        expect_range(light, 0.5f, 40.0f);
    }
    light.set_shadow_range_from_size(10.0f);
    {
        SCOPED_TRACE("from size 10");
        expect_range(light, 0.01f, 20.0f);
    }
    EXPECT_TRUE(matrix_near(light.get_shadow_projection(), perspective_matrix(90, 1, 0.01f, 20), EPSILON));
}

TEST(LightFaceView, FollowsTheCubeMapFaceOrientation) {
    // The GL reads cube face i at the major axis `towards` with s along `s_axis` and t along
    // `t_axis`; a face rendered with its view must put those on the picture's x and y.
    struct Case {
        Vector towards, s_axis, t_axis;
    };
    const Case faces[LIGHT_SHADOW_FACES] = {
        {{1, 0, 0, 1}, {0, 0, -1, 1}, {0, -1, 0, 1}},   // +x: s = -z, t = -y
        {{-1, 0, 0, 1}, {0, 0, 1, 1}, {0, -1, 0, 1}},   // -x: s = +z, t = -y
        {{0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}},     // +y: s = +x, t = +z
        {{0, -1, 0, 1}, {1, 0, 0, 1}, {0, 0, -1, 1}},   // -y: s = +x, t = -z
        {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, -1, 0, 1}},    // +z: s = +x, t = -y
        {{0, 0, -1, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}},  // -z: s = -x, t = -y
    };
    // A new light holds the same views, ready for its faces.
    const Light light;
    for (int i = 0; i < LIGHT_SHADOW_FACES; ++i) {
        const std::pair<const char*, Matrix> views[] = {{"light_face_view", light_face_view(i)},
                                                        {"a new light's view", light.face_views[size_t(i)]}};
        for (const auto& [whose, view] : views) {
            SCOPED_TRACE(testing::Message() << whose << " of face " << i);
            EXPECT_TRUE(vector_near(view.transform_direction(faces[i].towards), {0, 0, -1, 1}, EPSILON));
            EXPECT_TRUE(vector_near(view.transform_direction(faces[i].s_axis), {1, 0, 0, 1}, EPSILON));
            EXPECT_TRUE(vector_near(view.transform_direction(faces[i].t_axis), {0, 1, 0, 1}, EPSILON));
            EXPECT_TRUE(vector_near(view.transform_point({0, 0, 0, 1}), {0, 0, 0, 1}, EPSILON));
        }
    }
    EXPECT_EQ(light_face_view(6), Matrix());
    EXPECT_EQ(light_face_view(-1), Matrix());
}

}  // namespace
