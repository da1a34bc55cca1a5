/*
 * Builds scene contents by hand for tests. Meshes are created with new and passed to Objects3D
 * through create_object, and the node helpers attach the resulting object under a parent. Cameras
 * and lights are appended to the scene's lists of unique pointers and returned by reference.
 * node_object and node_material follow a node's first object index, and then that object's
 * material index, through checked_record.
 */
#include "scene_builders.h"

#include "util/objects3d/checked_record.h"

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

Node* add_prefab_node(Objects3D& scene, std::unique_ptr<Mesh> mesh, int preset, const Matrix& matrix,
                      Node* parent) {
    Material* material = new Material;
    material->set_default(preset);
    // release gives up the unique_ptr's hold on the mesh, so from here on it exists only as the
    // raw pointer passed to create_object.
    Node* node = scene.add_object(scene.create_object(mesh.release(), material), parent);
    node->matrix = matrix;
    return node;
}

GeomObject& node_object(Objects3D& scene, const Node& node) {
    // at(0) throws std::out_of_range when the node holds no object.
    return checked_record(scene.geom_objects, node.objects.at(0), "Object");
}

Material& node_material(Objects3D& scene, const Node& node) {
    return checked_record(scene.materials, node_object(scene, node).material_index, "Material");
}

Camera& add_camera(Objects3D& scene, const Vector& eye, const Vector& target, const Vector& up, float yfov) {
    scene.cameras.push_back(std::make_unique<Camera>());
    // The reference stays valid when the vector grows, because only the unique_ptr moves, not the
    // camera.
    Camera& camera = *scene.cameras.back();
    camera.look_at(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    camera.set_yfov(yfov);
    // The new camera is last in the list, so its index is the size minus one.
    scene.set_current_camera(int(scene.cameras.size()) - 1);
    return camera;
}

Light& add_point_light(Objects3D& scene, const Vector& position, const Color& diffuse) {
    scene.lights.push_back(std::make_unique<Light>());
    Light& light = *scene.lights.back();
    light.set_position(position.x, position.y, position.z);
    light.set_diffuse(diffuse);
    // Black specular light and zero linear attenuation leave diffuse light as the only
    // contribution.
    light.set_specular({0, 0, 0, 1});
    light.set_linear_attenuation(0.0f);
    return light;
}
