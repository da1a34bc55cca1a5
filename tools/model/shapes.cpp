/*
 * Builds triangle meshes for solid shapes out of a few vector helpers. Every shape reduces to flat
 * polygons through add_polygon, or to turned quads through add_lathe, and both end in add_fan.
 * add_fan appends corners to the positions, normals and uvs arrays of a MeshData in step, then
 * adds fan triangles indexed from the first corner it appended. add_polygon picks the facing of a
 * polygon from a point that lies inside the solid. add_lathe picks the facing from the normals of
 * its profile.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace model {

V3 operator+(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(const V3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
V3 cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 normalised(const V3& v) {
    const double length = std::sqrt(dot(v, v));
    // A zero-length vector comes back unchanged rather than being divided by zero.
    return length > 0 ? v * (1.0 / length) : v;
}

namespace {

// One corner per point, each with its own normal; the triangles fan out from the first.
// A corner that repeats the one before it (a turned shape's point on the axis) is left out, so no
// triangle is degenerate.
void add_fan(MeshData& mesh, const std::vector<V3>& corners, const std::vector<V3>& normals,
             const std::vector<Uv>& uvs) {
    const int first = static_cast<int>(mesh.positions.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        // The index wraps, so corner 0 is compared with the last corner and a closing duplicate is
        // dropped as well.
        const V3 step = corners[i] - corners[(i + corners.size() - 1) % corners.size()];
        // Squared length below 1e-18 means the corners are less than 1e-9 apart.
        if (dot(step, step) < 1e-18) continue;
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normals[i]);
        mesh.uvs.push_back(uvs[i]);
    }
    const int count = static_cast<int>(mesh.positions.size()) - first;
    // A fan over n kept corners gives n - 2 triangles, and fewer than three corners give none. A
    // quad gives (first, first+1, first+2) and (first, first+2, first+3).
    for (int i = 1; i + 1 < count; ++i) {
        mesh.triangles.insert(mesh.triangles.end(), {first, first + i, first + i + 1});
    }
}

// Places three values into x, y and z by axis index; a, b and c must be 0, 1 and 2 in some order.
V3 from_axes(int a, double va, int b, double vb, int c, double vc) {
    double values[3];
    values[a] = va;
    values[b] = vb;
    values[c] = vc;
    return {values[0], values[1], values[2]};
}

}  // namespace

void add_polygon(MeshData& mesh, std::vector<V3> corners, std::vector<Uv> uvs, const V3& inside) {
    V3 centroid;
    // The centroid is the mean of the corners and is used only to test which side the normal
    // points to.
    for (const V3& c : corners) centroid = centroid + c * (1.0 / corners.size());
    // The normal comes from the first three corners, so the caller must pass at least three
    // corners that are not in a line.
    V3 normal = normalised(cross(corners[1] - corners[0], corners[2] - corners[0]));
    // A normal pointing back towards `inside` means the winding is wrong. Reversing the corners
    // flips the winding, the uvs are reversed with them so each uv keeps its corner, and the
    // normal is negated to match.
    if (dot(normal, centroid - inside) < 0) {
        std::reverse(corners.begin(), corners.end());
        std::reverse(uvs.begin(), uvs.end());
        normal = normal * -1.0;
    }
    add_fan(mesh, corners, std::vector<V3>(corners.size(), normal), uvs);
}

void add_panel(MeshData& mesh, const V3& origin, const V3& u, const V3& v) {
    // The point one unit behind the quad's centre, against cross(u, v), makes add_polygon face the
    // quad along cross(u, v). Origin gets uv (0, 1), so the picture's v = 0 lies along the far
    // edge at origin + v.
    const V3 behind = origin + (u + v) * 0.5 - normalised(cross(u, v));
    add_polygon(mesh, {origin, origin + u, origin + u + v, origin + v},
                {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}}, behind);
}

void add_bevelled_box(MeshData& mesh, const V3& centre, const V3& size, double bevel) {
    const double half[3] = {size.x / 2, size.y / 2, size.z / 2};
    // Each face sits at the full half-size on its own axis and is inset by `bevel` on the other
    // two. For a size of 1.3 and a bevel of 0.05, half is 0.65 and inner is 0.6.
    const double inner[3] = {half[0] - bevel, half[1] - bevel, half[2] - bevel};
    const double signs[2] = {-1, 1};
    auto at = [&](const V3& local) { return centre + local; };
    // Faces: each covered by the whole picture over its two other axes.
    for (int a = 0; a < 3; ++a) {
        // b and c are the two axes that cyclically follow a, and they span the face.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (double s : signs) {
            std::vector<V3> corners;
            std::vector<Uv> uvs;
            for (const auto& [sb, sc] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                corners.push_back(at(from_axes(a, s * half[a], b, sb * inner[b], c, sc * inner[c])));
                // Maps signs -1 and 1 to uv 0 and 1.
                uvs.push_back({(sb + 1) / 2.0, (sc + 1) / 2.0});
            }
            add_polygon(mesh, corners, uvs, centre);
        }
    }
    // Edges between two faces, running along the third axis.
    for (int a = 0; a < 3; ++a) {
        // Each strip joins face a, at (half, inner), to face b, at (inner, half), along axis t.
        // Three axes times four sign pairs give 12 strips.
        const int b = (a + 1) % 3, t = (a + 2) % 3;
        for (double sa : signs)
            for (double sb : signs) {
                std::vector<V3> corners = {
                    at(from_axes(a, sa * half[a], b, sb * inner[b], t, -inner[t])),
                    at(from_axes(a, sa * half[a], b, sb * inner[b], t, inner[t])),
                    at(from_axes(a, sa * inner[a], b, sb * half[b], t, inner[t])),
                    at(from_axes(a, sa * inner[a], b, sb * half[b], t, -inner[t])),
                };
                add_polygon(mesh, corners, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, centre);
            }
    }
    // Corners.
    for (double sx : signs)
        for (double sy : signs)
            for (double sz : signs) {
                const double s[3] = {sx, sy, sz};
                std::vector<V3> corners;
                for (int a = 0; a < 3; ++a) {
                    double v[3];
                    // Each corner triangle has one vertex per axis, lying at the full half-size on
                    // that axis and inset on the other two. This closes the gap left between three
                    // strips.
                    for (int k = 0; k < 3; ++k) v[k] = s[k] * (k == a ? half[k] : inner[k]);
                    corners.push_back(at({v[0], v[1], v[2]}));
                }
                add_polygon(mesh, corners, {{{0, 0}}, {{1, 0}}, {{0, 1}}}, centre);
            }
}

void add_prism(MeshData& mesh, const std::vector<std::array<double, 2>>& outline_yz, double x0, double x1) {
    V3 inside{(x0 + x1) / 2, 0, 0};
    // `inside` is the mid x of the prism combined with the mean of the outline points, which lies
    // within a convex outline. This makes every side and end face outward.
    for (const auto& [y, z] : outline_yz) inside = inside + V3{0, y, z} * (1.0 / outline_yz.size());
    const size_t n = outline_yz.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p = outline_yz[i];
        const auto& q = outline_yz[(i + 1) % n];
        // Side quad from point i to point i + 1; the modulo closes the outline back to its first
        // point.
        add_polygon(mesh, {{x0, p[0], p[1]}, {x1, p[0], p[1]}, {x1, q[0], q[1]}, {x0, q[0], q[1]}},
                    {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, inside);
    }
    for (double x : {x0, x1}) {
        std::vector<V3> corners;
        std::vector<Uv> uvs;
        for (const auto& [y, z] : outline_yz) {
            corners.push_back({x, y, z});
            // The end caps use the raw y and z values as uvs, not values scaled to 0..1.
            uvs.push_back({y, z});
        }
        add_polygon(mesh, corners, uvs, inside);
    }
}

void add_lathe(MeshData& mesh, const V3& base, const V3& axis,
               const std::vector<std::array<double, 2>>& profile, int segments) {
    const V3 w = normalised(axis);
    // The helper is chosen so that it is not nearly parallel to w, which keeps cross(helper, w)
    // away from zero.
    const V3 helper = std::fabs(w.z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
    const V3 u = normalised(cross(helper, w));
    // u, v and w form a right-handed orthonormal frame; v is already unit length because w and u
    // are perpendicular unit vectors.
    const V3 v = cross(w, u);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto& [r0, h0] = profile[i];
        const auto& [r1, h1] = profile[i + 1];
        // The profile segment's normal in (radius, height): its direction turned a quarter back.
        const double dr = r1 - r0, dh = h1 - h0, length = std::hypot(dr, dh);
        // Profile points that repeat are skipped, so no division by a zero length happens.
        if (length == 0) continue;
        // A segment climbing the axis (dr = 0, dh = 1) gives nr = 1, nh = 0, which points outward.
        // One running towards the axis (dr = -1, dh = 0) gives nr = 0, nh = 1, which points
        // forward along the axis.
        const double nr = dh / length, nh = -dr / length;
        for (int j = 0; j < segments; ++j) {
            const double a0 = 2 * M_PI * j / segments, a1 = 2 * M_PI * (j + 1) / segments;
            const V3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
            const std::vector<V3> corners = {base + d0 * r0 + w * h0, base + d1 * r0 + w * h0,
                                             base + d1 * r1 + w * h1, base + d0 * r1 + w * h1};
            // Each normal is unit length, because d0 or d1 is perpendicular to w and nr² + nh² =
            // 1.
            const std::vector<V3> normals = {d0 * nr + w * nh, d1 * nr + w * nh, d1 * nr + w * nh,
                                             d0 * nr + w * nh};
            const double s0 = double(j) / segments, s1 = double(j + 1) / segments;
            // t spreads evenly by profile index, not by the distance along the profile.
            const double t0 = double(i) / (profile.size() - 1), t1 = double(i + 1) / (profile.size() - 1);
            // Turned so that the winding agrees with the normal.
            const V3 face = cross(corners[2] - corners[0], corners[3] - corners[1]);
            const bool agrees = dot(face, normals[0] + normals[1]) >= 0;
            if (agrees)
                add_fan(mesh, corners, normals, {{{s0, t0}}, {{s1, t0}}, {{s1, t1}}, {{s0, t1}}});
            else
                add_fan(mesh, {corners[3], corners[2], corners[1], corners[0]},
                        {normals[3], normals[2], normals[1], normals[0]},
                        {{{s0, t1}}, {{s1, t1}}, {{s1, t0}}, {{s0, t0}}});
        }
    }
}

void add_cylinder(MeshData& mesh, const V3& base, const V3& axis, double radius, int segments) {
    const double length = std::sqrt(dot(axis, axis));
    // The profile runs from the base centre out to the radius, up the side, then back in to the
    // axis. That gives a base facing -axis, a side facing outward and a top facing +axis; corners
    // on the axis collapse, and add_fan drops them.
    add_lathe(mesh, base, axis, {{{0, 0}}, {{radius, 0}}, {{radius, length}}, {{0, length}}}, segments);
}

}  // namespace model
