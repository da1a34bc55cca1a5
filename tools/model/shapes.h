#pragma once
// Triangle meshes built from solid shapes: flat convex polygons, bevelled boxes, prisms and lathed
// (turned) surfaces. Every corner has its own position, normal and texture coordinate, so a
// triangle list indexes all three with the same number.
#include <array>
#include <vector>

namespace model {

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(const V3& a, const V3& b);
V3 operator-(const V3& a, const V3& b);
V3 operator*(const V3& a, double s);
V3 cross(const V3& a, const V3& b);
double dot(const V3& a, const V3& b);
V3 normalised(const V3& v);

using Uv = std::array<double, 2>;

struct MeshData {
    std::vector<V3> positions;
    std::vector<V3> normals;
    std::vector<Uv> uvs;
    std::vector<int> triangles;  // three corner indices per triangle
};

// A flat convex polygon, its corners turned so that its face points away from `inside`.
void add_polygon(MeshData& mesh, std::vector<V3> corners, std::vector<Uv> uvs, const V3& inside);
// A quad from `origin` along `u` and `v`, the whole picture across it (u rightwards, v upwards),
// facing the side of cross(u, v).
void add_panel(MeshData& mesh, const V3& origin, const V3& u, const V3& v);
// A box around `centre` with its edges and corners cut off `bevel` deep; each face carries the
// whole picture.
void add_bevelled_box(MeshData& mesh, const V3& centre, const V3& size, double bevel);
// A convex outline in the y-z plane stretched from x0 to x1, with both ends closed.
void add_prism(MeshData& mesh, const std::vector<std::array<double, 2>>& outline_yz, double x0, double x1);
// A surface turned about the axis through `base` along `axis`: each profile point is (radius,
// distance along the axis). The side facing away from the axis as the profile runs is the front:
// outward for a profile climbing the axis, forward for one running towards the axis.
void add_lathe(MeshData& mesh, const V3& base, const V3& axis,
               const std::vector<std::array<double, 2>>& profile, int segments);
// A closed cylinder from `base` along `axis` (its length is the cylinder's).
void add_cylinder(MeshData& mesh, const V3& base, const V3& axis, double radius, int segments);

}  // namespace model
