#pragma once
// Small 3D scenes built by hand for the tests of the scene model and what draws or animates it:
// meshes from literal positions and nodes that carry one object each.
#include <string>
#include <vector>

#include "util/math/matrix.h"
#include "util/objects3d/objects3d.h"

// A mesh of positions only (3 floats each), made with new so that a scene can adopt it.
Mesh* positions_mesh(const std::vector<float>& positions, const std::string& name = "mesh");

// The 8 corners of the box from `low` to `high`, as positions_mesh (no triangles: the corners
// are all a bounding box looks at).
Mesh* box_corners_mesh(const Vector& low, const Vector& high);

// A node named `name` under `parent` (the master node when null) holding one new object of
// `mesh` with a new material, its local transform `matrix`.
Node* add_mesh_node(Objects3D& scene, Mesh* mesh, const std::string& name, const Matrix& matrix = Matrix(),
                    Node* parent = nullptr);
