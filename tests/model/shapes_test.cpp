// The generator's solid shapes: closed surfaces whose faces point outwards and whose volumes are
// those of the solids they stand for.
#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

using model::MeshData;
using model::V3;

V3 corner(const MeshData& mesh, int triangle, int k) {
    return mesh.positions[size_t(mesh.triangles[size_t(3 * triangle + k)])];
}
int triangle_count(const MeshData& mesh) { return int(mesh.triangles.size() / 3); }

// Sum over the triangles of the signed tetrahedra they span with the origin: the volume enclosed,
// positive when every face is wound anticlockwise seen from outside.
double signed_volume(const MeshData& mesh) {
    double volume = 0;
    for (int t = 0; t < triangle_count(mesh); ++t)
        volume += model::dot(corner(mesh, t, 0), model::cross(corner(mesh, t, 1), corner(mesh, t, 2))) / 6;
    return volume;
}

// Every edge walked one way by a triangle is walked the other way by another: the surface is
// closed and consistently wound.
bool closed(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    auto key = [](const V3& v) {
        return Key{std::lround(v.x * 1e6), std::lround(v.y * 1e6), std::lround(v.z * 1e6)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (int t = 0; t < triangle_count(mesh); ++t)
        for (int k = 0; k < 3; ++k) edges[{key(corner(mesh, t, k)), key(corner(mesh, t, (k + 1) % 3))}]++;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) return false;
    }
    return !edges.empty();
}

TEST(ModelShapes, BoxesAndCylindersEncloseTheirVolume) {
    struct Case {
        const char* name;
        MeshData mesh;
        double volume;
    };
    std::vector<Case> cases;
    cases.push_back({"box", {}, 1 * 2 * 3});
    model::add_bevelled_box(cases.back().mesh, {5, -1, 2}, {1, 2, 3}, 0);
    // Each of the 12 edges loses a prism of section b^2/2 along its inner length; of each corner's
    // b^3 cube only the tetrahedron under its cut (b^3/6) stays.
    const double b = 0.1;
    cases.push_back({"bevelled box",
                     {},
                     6 - b * b / 2 * 4 * ((1 - 2 * b) + (2 - 2 * b) + (3 - 2 * b)) - 8 * 5 * b * b * b / 6});
    model::add_bevelled_box(cases.back().mesh, {0, 0, 0}, {1, 2, 3}, b);
    const int n = 24;
    cases.push_back({"cylinder", {}, n / 2.0 * 0.25 * std::sin(2 * M_PI / n) * 2});
    model::add_cylinder(cases.back().mesh, {1, 1, 1}, {0, 2, 0}, 0.5, n);
    cases.push_back({"prism", {}, 0.5 * 2 * 3});  // a right triangle of legs 2 and 1, 3 long
    model::add_prism(cases.back().mesh, {{{0, 0}}, {{2, 0}}, {{0, 1}}}, -1, 2);
    for (const Case& c : cases) {
        EXPECT_NEAR(signed_volume(c.mesh), c.volume, 1e-9) << c.name;
        EXPECT_TRUE(closed(c.mesh)) << c.name;
    }
}

TEST(ModelShapes, NormalsPointAwayFromTheSolid) {
    MeshData box;
    model::add_bevelled_box(box, {1, 2, 3}, {2, 2, 2}, 0.2);
    MeshData cylinder;
    model::add_cylinder(cylinder, {1, 2, 2}, {0, 0, 2}, 0.5, 16);
    for (const MeshData* mesh : {&box, &cylinder})
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const V3 out = mesh->positions[i] - V3{1, 2, 3};
            EXPECT_GT(model::dot(mesh->normals[i], out), 0) << "corner " << i;
            EXPECT_NEAR(model::dot(mesh->normals[i], mesh->normals[i]), 1, 1e-9);
        }
}

TEST(ModelShapes, PanelCarriesThePictureFacingItsSide) {
    MeshData panel;
    model::add_panel(panel, {0, 0, 0}, {2, 0, 0}, {0, 0, 1});
    ASSERT_EQ(triangle_count(panel), 2);
    for (const V3& n : panel.normals) EXPECT_NEAR(n.y, -1, 1e-12);
    // The picture's top row lies along the panel's top edge.
    for (size_t i = 0; i < panel.positions.size(); ++i) {
        EXPECT_DOUBLE_EQ(panel.uvs[i][0], panel.positions[i].x / 2);
        EXPECT_DOUBLE_EQ(panel.uvs[i][1], 1 - panel.positions[i].z);
    }
}

}  // namespace
