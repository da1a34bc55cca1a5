#pragma once
// Simple solids built in code, for scenes that make their own geometry: a mesh of non-indexed
// triangles (list vertex k is corner k % 3 of triangle k / 3) with 3 floats per position and
// normal and 2 per texture coordinate, ready for Objects3D::create_object. Triangles are
// counter-clockwise seen from outside. An `inside` shape (a room, a tunnel, a sky) has the same
// positions and winding with its normals pointing inwards.
#include <memory>

#include "util/objects3d/mesh.h"

// A geodesic sphere: the icosahedron with each face split in four `depth` times, 20 * 4^depth
// triangles on a sphere of `radius`; null for a depth below 1. Its texture repeats five times
// around and five times from pole to pole.
std::unique_ptr<Mesh> create_icosahedron(float radius, int depth, bool inside);

// A cube of edge `size` centred on the origin: 12 triangles, each face textured once.
std::unique_ptr<Mesh> create_cube(float size, bool inside);

// An open tube along x, centred on the origin: segments + 1 steps of two triangles, the first of
// no width, the last closing the tube; null for no segments. The first texture coordinate runs
// along the axis (0 at +x), the second around it.
std::unique_ptr<Mesh> create_cylinder(float radius, float height, unsigned segments, bool inside);

// A width x depth rectangle in the y = 0 plane, centred on the origin, facing +y: 2 triangles.
std::unique_ptr<Mesh> create_plane(float width, float depth, bool inside);
