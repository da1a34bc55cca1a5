// The prefab shapes as geometry: sizes, names and strides, unit normals facing out (in for inside
// shapes) with counter-clockwise triangles seen from outside, closed surfaces, and texture
// coordinates in range.
#include "util/objects3d/prefabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "matrix_near.h"

namespace {

constexpr float EPSILON = 1e-5f;

struct Corner {
    Vector position, normal;
    float u, v;
};

size_t corner_count(const Mesh& mesh) { return mesh.vertices.size() / 3; }

Corner corner(const Mesh& mesh, size_t k) {
    const float* p = &mesh.vertices[3 * k];
    const float* n = &mesh.normals[3 * k];
    return {{p[0], p[1], p[2], 1}, {n[0], n[1], n[2], 1}, mesh.texcoords[2 * k], mesh.texcoords[2 * k + 1]};
}

Vector triangle_normal(const Mesh& mesh, size_t first) {
    const Vector a = corner(mesh, first).position;
    return cross(corner(mesh, first + 1).position - a, corner(mesh, first + 2).position - a);
}

bool degenerate(const Mesh& mesh, size_t first) { return length(triangle_normal(mesh, first)) < 1e-6f; }

// A position on a fine grid, so that corners computed in two triangles compare equal.
using Point = std::tuple<long, long, long>;
Point grid(const Vector& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every directed edge of the non-degenerate triangles, counted. Two triangles that share an edge
// and wind the same way run along it in opposite directions.
std::map<std::pair<Point, Point>, int> directed_edges(const Mesh& mesh) {
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t t = 0; t < corner_count(mesh); t += 3) {
        if (degenerate(mesh, t)) continue;
        for (size_t j = 0; j < 3; ++j)
            ++edges[{grid(corner(mesh, t + j).position), grid(corner(mesh, t + (j + 1) % 3).position)}];
    }
    return edges;
}

// Each edge not on the border is met once each way; the count of edges that are not.
int unshared_edges(const Mesh& mesh, const std::function<bool(const Point&, const Point&)>& on_border) {
    int unshared = 0;
    const auto edges = directed_edges(mesh);
    for (const auto& [edge, count] : edges) {
        if (on_border(edge.first, edge.second)) continue;
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unshared;
    }
    return unshared;
}

struct Shape {
    const char* what;
    std::function<std::unique_ptr<Mesh>(bool inside)> make;
    const char* name;
    size_t corners;
    // Away from the solid at a corner of a triangle with the given centroid.
    std::function<Vector(const Vector& position, const Vector& centroid)> outward;
    float u_low, u_high, v_low, v_high;  // texture coordinate ranges
};

Vector from_centre(const Vector&, const Vector& centroid) { return centroid; }
Vector from_axis(const Vector& position, const Vector&) { return {0, position.y, position.z, 1}; }
Vector up(const Vector&, const Vector&) { return {0, 1, 0, 1}; }

const Shape SHAPES[] = {
    {"sphere, depth 1", [](bool in) { return create_icosahedron(1, 1, in); }, "Icosahedron", 80 * 3,
     from_centre, -2.5f, 7.5f, 0, 5},
    {"sphere, depth 3, radius 4", [](bool in) { return create_icosahedron(4, 3, in); }, "Icosahedron",
     1280 * 3, from_centre, -2.5f, 7.5f, 0, 5},
    {"cube", [](bool in) { return create_cube(2, in); }, "Cube", 36, from_centre, 0, 1, 0, 1},
    {"cylinder, 4 segments", [](bool in) { return create_cylinder(1, 2, 4, in); }, "Cylinder", 30, from_axis,
     0, 1, 0, 1},
    {"cylinder, 24 segments", [](bool in) { return create_cylinder(0.5f, 6, 24, in); }, "Cylinder", 150,
     from_axis, 0, 1, 0, 1},
    {"plane", [](bool in) { return create_plane(4, 2, in); }, "Plane", 6, up, 0, 1, 0, 1},
};

TEST(Prefabs, HaveTheirNameStridesAndOneEntryPerListVertex) {
    for (const Shape& shape : SHAPES) {
        for (bool inside : {false, true}) {
            SCOPED_TRACE(testing::Message() << shape.what << (inside ? ", inside" : ""));
            const auto mesh = shape.make(inside);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->name, shape.name);
            EXPECT_EQ(mesh->vertices_stride, 3);
            EXPECT_EQ(mesh->normals_stride, 3);
            EXPECT_EQ(mesh->texcoords_stride, 2);
            EXPECT_EQ(mesh->vertices.size(), 3 * shape.corners);
            EXPECT_EQ(mesh->normals.size(), 3 * shape.corners);
            EXPECT_EQ(mesh->texcoords.size(), 2 * shape.corners);
        }
    }
}

TEST(Prefabs, WithoutDepthOrSegmentsThereIsNoShape) {
    EXPECT_EQ(create_icosahedron(1, 0, false), nullptr);
    EXPECT_EQ(create_icosahedron(1, -2, true), nullptr);
    EXPECT_EQ(create_cylinder(1, 1, 0, false), nullptr);
}

TEST(Prefabs, NormalsAreUnitAndFaceOutUnlessInsideWhileTrianglesWindTheSame) {
    for (const Shape& shape : SHAPES) {
        for (bool inside : {false, true}) {
            SCOPED_TRACE(testing::Message() << shape.what << (inside ? ", inside" : ""));
            const auto mesh = shape.make(inside);
            int wrong_normals = 0, wrong_windings = 0;
            for (size_t t = 0; t < corner_count(*mesh); t += 3) {
                const Vector centroid =
                    (1.0f / 3.0f) * (corner(*mesh, t).position + corner(*mesh, t + 1).position +
                                     corner(*mesh, t + 2).position);
                for (size_t j = 0; j < 3; ++j) {
                    const Corner c = corner(*mesh, t + j);
                    const float facing = dot(c.normal, shape.outward(c.position, centroid));
                    if (std::fabs(length(c.normal) - 1.0f) > EPSILON || (inside ? facing >= 0 : facing <= 0))
                        ++wrong_normals;
                }
                if (!degenerate(*mesh, t) &&
                    dot(triangle_normal(*mesh, t), shape.outward(centroid, centroid)) <= 0)
                    ++wrong_windings;
            }
            EXPECT_EQ(wrong_normals, 0);
            EXPECT_EQ(wrong_windings, 0);
        }
    }
}

TEST(Prefabs, InsideShapesKeepPositionsAndTextureAndNegateNormals) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.what);
        const auto outside = shape.make(false), inside = shape.make(true);
        EXPECT_EQ(inside->vertices, outside->vertices);
        EXPECT_EQ(inside->texcoords, outside->texcoords);
        ASSERT_EQ(inside->normals.size(), outside->normals.size());
        for (size_t i = 0; i < inside->normals.size(); ++i)
            ASSERT_EQ(inside->normals[i], -outside->normals[i]) << i;
    }
}

TEST(Prefabs, SpheresAndCubesAreClosedAndCylindersOpenOnlyAtTheirRims) {
    const auto nothing = [](const Point&, const Point&) { return false; };
    EXPECT_EQ(unshared_edges(*create_icosahedron(1, 1, false), nothing), 0);
    EXPECT_EQ(unshared_edges(*create_icosahedron(2, 3, true), nothing), 0);
    EXPECT_EQ(unshared_edges(*create_cube(3, false), nothing), 0);
    for (unsigned segments : {4u, 24u}) {
        SCOPED_TRACE(testing::Message() << segments << " segments");
        const auto tube = create_cylinder(1, 2, segments, false);
        const auto rim = [](const Point& a, const Point& b) { return std::get<0>(a) == std::get<0>(b); };
        EXPECT_EQ(unshared_edges(*tube, rim), 0);
    }
    // The plane is open everywhere: its four outer edges have no neighbour.
    EXPECT_EQ(unshared_edges(*create_plane(1, 1, false), nothing), 4);
}

TEST(Prefabs, TextureCoordinatesStayInRange) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.what);
        const auto mesh = shape.make(false);
        int outside_range = 0;
        for (size_t k = 0; k < corner_count(*mesh); ++k) {
            const Corner c = corner(*mesh, k);
            if (!(c.u >= shape.u_low && c.u <= shape.u_high && c.v >= shape.v_low && c.v <= shape.v_high))
                ++outside_range;
        }
        EXPECT_EQ(outside_range, 0);
    }
}

TEST(Prefabs, SphereTrianglesTakeTheShortWayRoundTheTexture) {
    // Five repeats around: no triangle may span more than half of them, seam or no seam. A corner
    // at a pole has no place around the sphere, so the triangles there are left out.
    const auto mesh = create_icosahedron(1, 3, false);
    int too_wide = 0, at_poles = 0;
    for (size_t t = 0; t < corner_count(*mesh); t += 3) {
        float low = 1e9f, high = -1e9f;
        bool pole = false;
        for (size_t j = 0; j < 3; ++j) {
            const Corner c = corner(*mesh, t + j);
            pole = pole || std::fabs(c.position.y) == 1.0f;
            low = std::min(low, c.u);
            high = std::max(high, c.u);
        }
        if (pole)
            ++at_poles;
        else if (high - low > 2.5f)
            ++too_wide;
    }
    EXPECT_EQ(at_poles, 2 * 6);  // each pole is the midpoint of an icosahedron edge: six triangles meet there
    EXPECT_EQ(too_wide, 0);
}

// Around: u = atan2(x, z) / 2 pi + 1/2, five times, a corner moved by a whole turn (5) when its
// triangle crosses the seam; from pole to pole: v = asin(y) / pi + 1/2, five times. A triangle's
// corners are listed last to first, and the first, which the others are measured against, is
// never moved.
TEST(Prefabs, SphereTextureCoordinatesFollowTheCornersDirection) {
    constexpr float TWO_PI = 6.2831853f, PI = 3.14159265f;
    const auto mesh = create_icosahedron(2, 2, false);
    int moved = 0;
    for (size_t k = 0; k < corner_count(*mesh); ++k) {
        const Corner c = corner(*mesh, k);
        const Vector d = (1.0f / 2.0f) * c.position;
        const float u = 5.0f * (std::atan2(d.x, d.z) / TWO_PI + 0.5f);
        EXPECT_NEAR(c.v, 5.0f * (std::asin(d.y) / PI + 0.5f), 1e-4f) << k;
        const float turns = (c.u - u) / 5.0f;
        EXPECT_NEAR(turns, std::round(turns), 1e-4f) << k;
        if (std::round(turns) != 0.0f) {
            EXPECT_NE(k % 3, 2u) << k;
            ++moved;
        }
    }
    EXPECT_GT(moved, 0);  // some triangles do cross the seam
}

TEST(Prefabs, SphereCornersLieOnTheSphereWithNormalsAlongThem) {
    const auto mesh = create_icosahedron(2.5f, 2, false);
    for (size_t k = 0; k < corner_count(*mesh); ++k) {
        const Corner c = corner(*mesh, k);
        ASSERT_NEAR(length(c.position), 2.5f, 1e-5f) << k;
        ASSERT_TRUE(vector_near(c.normal, (1 / 2.5f) * c.position, 1e-5f)) << k;
    }
    // The first triangle is the first quarter of the first face (0, 4, 1), corners in reverse.
    EXPECT_TRUE(vector_near(corner(*mesh, 2).position, {-0.525731f * 2.5f, 0, 0.850651f * 2.5f, 1}, 1e-5f));
}

TEST(Prefabs, CubeCornersAreAtHalfTheEdgeInTableOrder) {
    const auto mesh = create_cube(2, false);
    for (float value : mesh->vertices) ASSERT_EQ(std::fabs(value), 1.0f);
    const Corner first[3] = {corner(*mesh, 0), corner(*mesh, 1), corner(*mesh, 2)};
    EXPECT_TRUE(vector_near(first[0].position, {-1, -1, 1, 1}, 0));
    EXPECT_TRUE(vector_near(first[1].position, {1, -1, 1, 1}, 0));
    EXPECT_TRUE(vector_near(first[2].position, {-1, 1, 1, 1}, 0));
    for (const Corner& c : first) EXPECT_TRUE(vector_near(c.normal, {0, 0, 1, 1}, 0));
    EXPECT_EQ(std::make_pair(first[1].u, first[1].v), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(std::make_pair(first[2].u, first[2].v), std::make_pair(0.0f, 1.0f));
    // The last triangle closes the -x face.
    EXPECT_TRUE(vector_near(corner(*mesh, 35).position, {-1, 1, 1, 1}, 0));
    EXPECT_TRUE(vector_near(corner(*mesh, 35).normal, {-1, 0, 0, 1}, 0));
}

TEST(Prefabs, CylinderStepsAroundTheXAxisAndClosesAtItsStart) {
    const unsigned segments = 4;
    const auto mesh = create_cylinder(1, 2, segments, false);
    for (size_t k = 0; k < corner_count(*mesh); ++k) {
        const Corner c = corner(*mesh, k);
        ASSERT_EQ(std::fabs(c.position.x), 1.0f) << k;
        ASSERT_NEAR(c.position.y * c.position.y + c.position.z * c.position.z, 1.0f, 1e-6f) << k;
        ASSERT_EQ(c.u, c.position.x > 0 ? 0.0f : 1.0f) << k;  // along the axis
    }
    EXPECT_TRUE(degenerate(*mesh, 0));
    EXPECT_TRUE(degenerate(*mesh, 3));
    EXPECT_FALSE(degenerate(*mesh, 6));
    // Step g runs from angle (g - 1) * 2 pi / 5 to g * 2 pi / 5; the last one back to angle 0.
    const size_t last = 6 * segments;
    EXPECT_FLOAT_EQ(corner(*mesh, last).v, 3.0f / 5.0f);
    EXPECT_EQ(corner(*mesh, last + 5).v, 0.0f);
    EXPECT_TRUE(vector_near(corner(*mesh, last + 5).position, {-1, 1, 0, 1}, 0));
    EXPECT_TRUE(vector_near(corner(*mesh, 6 + 2).position,
                            {1, std::cos(6.2831853f / 5), std::sin(6.2831853f / 5), 1}, 1e-6f));
}

TEST(Prefabs, PlaneLiesInYZeroAndFacesTheGivenSide) {
    const auto mesh = create_plane(4, 2, true);
    float x_low = 1e9f, x_high = -1e9f, z_low = 1e9f, z_high = -1e9f;
    for (size_t k = 0; k < corner_count(*mesh); ++k) {
        const Corner c = corner(*mesh, k);
        EXPECT_EQ(c.position.y, 0.0f);
        EXPECT_TRUE(vector_near(c.normal, {0, -1, 0, 1}, 0));
        x_low = std::min(x_low, c.position.x);
        x_high = std::max(x_high, c.position.x);
        z_low = std::min(z_low, c.position.z);
        z_high = std::max(z_high, c.position.z);
    }
    EXPECT_EQ(std::make_tuple(x_low, x_high, z_low, z_high), std::make_tuple(-2.0f, 2.0f, -1.0f, 1.0f));
    EXPECT_TRUE(vector_near(corner(*mesh, 0).position, {2, 0, -1, 1}, 0));
    EXPECT_TRUE(vector_near(corner(*mesh, 5).position, {-2, 0, 1, 1}, 0));
}

}  // namespace
