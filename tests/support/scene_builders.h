#pragma once
// Small 3D scenes built by hand for the tests of the scene model and what draws or animates it:
// meshes from literal positions and nodes that carry one object each.
#include <memory>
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

// A node under `parent` (the master node when null) holding one object of a prefab `mesh` with a
// new material of preset `preset` (Material::set_default), placed by `matrix`.
Node* add_prefab_node(Objects3D& scene, std::unique_ptr<Mesh> mesh, int preset,
                      const Matrix& matrix = Matrix(), Node* parent = nullptr);
// The one object of `node` and its material.
GeomObject& node_object(Objects3D& scene, const Node& node);
Material& node_material(Objects3D& scene, const Node& node);

// A camera at `eye` looking at `target` with `up` towards the top of the picture and a vertical
// field of view of `yfov` degrees, made the scene's current camera.
Camera& add_camera(Objects3D& scene, const Vector& eye, const Vector& target, const Vector& up, float yfov);

// A point light at `position` of `diffuse` colour, without specular light or fall-off.
Light& add_point_light(Objects3D& scene, const Vector& position, const Color& diffuse);
