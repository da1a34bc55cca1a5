#include "util/objects3d/prefabs.h"

#include <cmath>

#include "util/math/vector.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

// The twelve vertices of a regular icosahedron on the unit sphere, and its twenty faces.
constexpr float ICO_X = 0.525731f;
constexpr float ICO_Z = 0.850651f;
constexpr Vector ICOSAHEDRON_VERTICES[12] = {
    {-ICO_X, 0, ICO_Z, 1}, {ICO_X, 0, ICO_Z, 1},  {-ICO_X, 0, -ICO_Z, 1}, {ICO_X, 0, -ICO_Z, 1},
    {0, ICO_Z, ICO_X, 1},  {0, ICO_Z, -ICO_X, 1}, {0, -ICO_Z, ICO_X, 1},  {0, -ICO_Z, -ICO_X, 1},
    {ICO_Z, ICO_X, 0, 1},  {-ICO_Z, ICO_X, 0, 1}, {ICO_Z, -ICO_X, 0, 1},  {-ICO_Z, -ICO_X, 0, 1},
};
constexpr int ICOSAHEDRON_FACES[20][3] = {
    {0, 4, 1}, {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
    {5, 3, 8}, {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
    {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11},
};
// Times the sphere's texture repeats around it and from pole to pole.
constexpr float SPHERE_TEXTURE_REPEATS = 5.0f;

// One list vertex of the cube: the signs of its position in units of half the edge, and its
// texture coordinate.
struct CubeCorner {
    float x, y, z, u, v;
};
struct CubeFace {
    Vector normal;
    CubeCorner corners[6];
};
constexpr CubeFace CUBE_FACES[6] = {
    {{0, 0, 1, 1},
     {{-1, -1, 1, 0, 0},
      {1, -1, 1, 1, 0},
      {-1, 1, 1, 0, 1},
      {-1, 1, 1, 0, 1},
      {1, -1, 1, 1, 0},
      {1, 1, 1, 1, 1}}},
    {{0, 0, -1, 1},
     {{-1, -1, -1, 1, 0},
      {-1, 1, -1, 1, 1},
      {1, -1, -1, 0, 0},
      {1, -1, -1, 0, 0},
      {-1, 1, -1, 1, 1},
      {1, 1, -1, 0, 1}}},
    {{0, 1, 0, 1},
     {{-1, 1, -1, 0, 1},
      {-1, 1, 1, 0, 0},
      {1, 1, -1, 1, 1},
      {1, 1, -1, 1, 1},
      {-1, 1, 1, 0, 0},
      {1, 1, 1, 1, 0}}},
    {{0, -1, 0, 1},
     {{-1, -1, -1, 1, 1},
      {1, -1, -1, 0, 1},
      {-1, -1, 1, 1, 0},
      {-1, -1, 1, 1, 0},
      {1, -1, -1, 0, 1},
      {1, -1, 1, 0, 0}}},
    {{1, 0, 0, 1},
     {{1, -1, -1, 1, 0},
      {1, 1, -1, 1, 1},
      {1, -1, 1, 0, 0},
      {1, -1, 1, 0, 0},
      {1, 1, -1, 1, 1},
      {1, 1, 1, 0, 1}}},
    {{-1, 0, 0, 1},
     {{-1, -1, -1, 0, 0},
      {-1, -1, 1, 1, 0},
      {-1, 1, -1, 0, 1},
      {-1, 1, -1, 0, 1},
      {-1, -1, 1, 1, 0},
      {-1, 1, 1, 1, 1}}},
};

std::unique_ptr<Mesh> new_mesh(const char* name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    mesh->vertices_stride = 3;
    mesh->normals_stride = 3;
    mesh->texcoords_stride = 2;
    return mesh;
}

void add_corner(Mesh& mesh, const Vector& position, const Vector& normal, float u, float v) {
    mesh.vertices.insert(mesh.vertices.end(), {position.x, position.y, position.z});
    mesh.normals.insert(mesh.normals.end(), {normal.x, normal.y, normal.z});
    mesh.texcoords.insert(mesh.texcoords.end(), {u, v});
}

// Where a point of the unit sphere lies on the texture: u around the y axis (0 and 1 meet behind
// the sphere, at -z), w from the lower pole to the upper one.
void sphere_texcoords(const Vector& p, float& u, float& w) {
    u = std::atan2(p.x, p.z) / TWO_PI + 0.5f;
    w = std::asin(p.y) / PI + 0.5f;
}

// u of a corner, moved by a whole turn when it lies across the seam from the triangle's first
// corner, so that the triangle takes the short way round instead of running back over the whole
// texture.
float unwrap(float u, float first_u) {
    if (u < first_u - 0.5f) return u + 1.0f;
    if (u > first_u + 0.5f) return u - 1.0f;
    return u;
}

// Splits the spherical triangle (a, b, c) of unit vectors n times and emits the pieces.
void subdivide(Mesh& mesh, float radius, float s, const Vector& a, const Vector& b, const Vector& c, int n) {
    if (n > 0) {
        const Vector ab = normalized(0.5f * (a + b));
        const Vector ac = normalized(0.5f * (a + c));
        const Vector bc = normalized(0.5f * (b + c));
        subdivide(mesh, radius, s, a, ab, ac, n - 1);
        subdivide(mesh, radius, s, b, bc, ab, n - 1);
        subdivide(mesh, radius, s, c, ac, bc, n - 1);
        subdivide(mesh, radius, s, ab, bc, ac, n - 1);
        return;
    }
    float ua, wa, ub, wb, uc, wc;
    sphere_texcoords(a, ua, wa);
    sphere_texcoords(b, ub, wb);
    sphere_texcoords(c, uc, wc);
    ub = unwrap(ub, ua);
    uc = unwrap(uc, ua);
    // The faces are listed clockwise from outside; c, b, a turns them round.
    const float repeat = SPHERE_TEXTURE_REPEATS;
    add_corner(mesh, radius * c, s * c, repeat * uc, repeat * wc);
    add_corner(mesh, radius * b, s * b, repeat * ub, repeat * wb);
    add_corner(mesh, radius * a, s * a, repeat * ua, repeat * wa);
}

}  // namespace

std::unique_ptr<Mesh> create_icosahedron(float radius, int depth, bool inside) {
    if (depth < 1) return nullptr;
    auto mesh = new_mesh("Icosahedron");
    const float s = inside ? -1.0f : 1.0f;
    for (const auto& face : ICOSAHEDRON_FACES)
        subdivide(*mesh, radius, s, ICOSAHEDRON_VERTICES[face[0]], ICOSAHEDRON_VERTICES[face[1]],
                  ICOSAHEDRON_VERTICES[face[2]], depth);
    return mesh;
}

std::unique_ptr<Mesh> create_cube(float size, bool inside) {
    auto mesh = new_mesh("Cube");
    const float s = inside ? -1.0f : 1.0f;
    const float h = size * 0.5f;
    for (const CubeFace& face : CUBE_FACES)
        for (const CubeCorner& corner : face.corners)
            add_corner(*mesh, {corner.x * h, corner.y * h, corner.z * h, 1.0f}, s * face.normal, corner.u,
                       corner.v);
    return mesh;
}

std::unique_ptr<Mesh> create_cylinder(float radius, float height, unsigned segments, bool inside) {
    if (segments == 0) return nullptr;
    auto mesh = new_mesh("Cylinder");
    const float s = inside ? -1.0f : 1.0f;
    const float h = height / 2.0f;
    float previous_u = 0.0f;
    float pc = radius, pd = 0.0f;  // the previous edge's point around the axis
    for (unsigned g = 0; g <= segments; ++g) {
        // The last step comes back to angle 0 exactly, so that the tube closes without a gap.
        const float angle = g == segments ? 0.0f : float(g) * TWO_PI / float(segments + 1);
        const float u = angle / TWO_PI;
        const float c = radius * std::cos(angle), d = radius * std::sin(angle);
        const Vector previous_normal = s * normalized({0.0f, pc, pd, 1.0f});
        const Vector normal = s * normalized({0.0f, c, d, 1.0f});
        add_corner(*mesh, {h, pc, pd, 1.0f}, previous_normal, 0.0f, previous_u);
        add_corner(*mesh, {-h, pc, pd, 1.0f}, previous_normal, 1.0f, previous_u);
        add_corner(*mesh, {h, c, d, 1.0f}, normal, 0.0f, u);
        add_corner(*mesh, {h, c, d, 1.0f}, normal, 0.0f, u);
        add_corner(*mesh, {-h, pc, pd, 1.0f}, previous_normal, 1.0f, previous_u);
        add_corner(*mesh, {-h, c, d, 1.0f}, normal, 1.0f, u);
        previous_u = u;
        pc = c;
        pd = d;
    }
    return mesh;
}

std::unique_ptr<Mesh> create_plane(float width, float depth, bool inside) {
    auto mesh = new_mesh("Plane");
    const Vector normal{0.0f, inside ? -1.0f : 1.0f, 0.0f, 1.0f};
    const float a = width / 2.0f, b = depth / 2.0f;
    add_corner(*mesh, {a, 0.0f, -b, 1.0f}, normal, 0.0f, 0.0f);
    add_corner(*mesh, {-a, 0.0f, -b, 1.0f}, normal, 1.0f, 0.0f);
    add_corner(*mesh, {a, 0.0f, b, 1.0f}, normal, 0.0f, 1.0f);
    add_corner(*mesh, {a, 0.0f, b, 1.0f}, normal, 0.0f, 1.0f);
    add_corner(*mesh, {-a, 0.0f, -b, 1.0f}, normal, 1.0f, 0.0f);
    add_corner(*mesh, {-a, 0.0f, b, 1.0f}, normal, 1.0f, 1.0f);
    return mesh;
}
