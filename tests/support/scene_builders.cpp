#include "scene_builders.h"

Mesh* positions_mesh(const std::vector<float>& positions, const std::string& name) {
    Mesh* mesh = new Mesh;
    mesh->name = name;
    mesh->vertices = positions;
    mesh->vertices_stride = 3;
    return mesh;
}

Mesh* box_corners_mesh(const Vector& low, const Vector& high) {
    std::vector<float> positions;
    for (int corner = 0; corner < 8; ++corner)
        positions.insert(positions.end(), {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                           corner & 4 ? high.z : low.z});
    return positions_mesh(positions, "box");
}

Node* add_mesh_node(Objects3D& scene, Mesh* mesh, const std::string& name, const Matrix& matrix,
                    Node* parent) {
    Node* node = scene.add_object(scene.create_object(mesh, new Material), parent);
    node->name = name;
    node->matrix = matrix;
    return node;
}
