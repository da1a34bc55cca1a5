// Animation and skinning: what update does to the scene once per frame.
#include <cmath>

#include "util/error/error.h"
#include "util/objects3d/checked_record.h"
#include "util/objects3d/objects3d.h"

namespace {

// A negative time is brought into range by whole lengths; past this many it is a fault.
constexpr int MAX_LENGTH_ADDITIONS = 101;

// Brings a looping time into [0, length): a negative time gets whole lengths added, then fmod
// folds the rest. With length 1, -2.5 takes three additions to reach 0.5; 7.25 with length 3 skips
// the loop and folds to 1.25. A time still negative after 101 additions is fatal; a length of 0 or
// less skips the loop.
float wrapped_time(float time, float length) {
    int additions = 0;
    while (time < 0.0f && length > 0.0f) {
        if (additions == MAX_LENGTH_ADDITIONS)
            report_fatal_error("Reached 100 iterations, time is now " << time << ", animation_length is "
                                                                      << length);
        time += length;
        ++additions;
    }
    return std::fmod(time, length);
}

// Three floats at element `index` of a flat array, checked against its size.
const float* element3(const std::vector<float>& values, int index, const char* what,
                      const std::string& owner) {
    // Element k occupies floats 3k to 3k+2, so its last float is checked: with 9 floats, index 2
    // checks 8 and passes, while index 3 checks 11 and is fatal.
    if (index < 0 || 3 * size_t(index) + 2 >= values.size())
        report_fatal_error(what << " index " << index << " out of range in object " << owner);
    return &values[3 * size_t(index)];
}

template <typename T>
const T& checked_entry(const std::vector<T>& list, int index, const char* what, const std::string& owner) {
    if (index < 0 || size_t(index) >= list.size())
        report_fatal_error(what << " index " << index << " out of range in skin " << owner);
    return list[size_t(index)];
}

}  // namespace

// Looping scenes wrap the time; others only clamp negatives to 0. Poses go down the tree from
// master_node before skinning, so the joints that skinning reads have been moved for this time.
// skip_skinning updates poses but rewrites no deformed vertex.
void Objects3D::update(float time, bool skip_skinning) {
    if (looping)
        time = wrapped_time(time, animation_length);
    else if (time < 0.0f)
        time = 0.0f;

    if (master_node != nullptr) update_node(master_node->this_index, time, 0);
    if (skip_skinning) return;
    for (const auto& node : nodes) skin_node(*node);
}

void Objects3D::update_node(int node_index, float time, size_t depth) {
    // A tree is never deeper than its node count; deeper means a loop of children.
    if (depth > nodes.size()) report_fatal_error("Node " << node_index << " is its own descendant");
    Node& node = checked_record(nodes, node_index, "Node");
    // A node without animations keeps its matrix and leaves its cameras and lights alone; its
    // children are still visited.
    if (!node.animations.empty()) {
        Matrix pose;
        for (int index : node.animations) {
            if (index < 0 || animations.size() <= size_t(index))
                report_fatal_error("Failed assert animations.size() > (u32)node->animations[i]");
            // All of the node's animations write into the one pose, in list order.
            animations[size_t(index)]->sample(time, pose);
        }
        // The channels replace the transform the node had.
        node.matrix = pose;
        // A camera index out of range is fatal, while a light index out of range is skipped; a
        // light's position comes from elements 12 to 14 of the pose.
        for (int index : node.cameras) checked_record(cameras, index, "Camera").set_matrix(pose.inverse());
        for (int index : node.lights)
            if (index >= 0 && size_t(index) < lights.size())
                lights[size_t(index)]->set_position(Vector{pose[12], pose[13], pose[14], 1.0f});
    }
    for (int child : node.children) update_node(child, time, depth + 1);
}

// Only nodes with one controller and one object, whose mesh has three floats per vertex and per
// normal, are skinned; any other count is fatal. Nothing happens while the scene has no
// animations.
void Objects3D::skin_node(const Node& node) {
    if (node.controllers.empty() || animations.empty()) return;
    if (node.controllers.size() != 1) report_fatal_error("Failed assert 1 == node->controllers.size()");
    Controller& ctrl = checked_record(controllers, node.controllers[0], "Controller");
    if (node.objects.size() != 1) report_fatal_error("Failed assert 1 == node->objects.size()");
    GeomObject& obj = checked_record(geom_objects, node.objects[0], "Object");
    if (obj.mesh_id < 0) report_fatal_error("Failed assert geom_object->mesh_id >= 0");
    if (obj.mesh_ptr == nullptr) report_fatal_error("geom_object->mesh_ptr is NULL");
    const Mesh& mesh = *obj.mesh_ptr;
    if (mesh.vertices_stride != 3)
        report_fatal_error("Failed assert 3 == geom_object->mesh_ptr->vertices_stride");
    if (mesh.normals_stride != 3)
        report_fatal_error("Failed assert 3 == geom_object->mesh_ptr->normals_stride");

    // The cache is built on the first pass that finds the object drawn since it was made.
    if (ctrl.cache_animations.empty())
        for (size_t j = 0; j < ctrl.joints.size() && !obj.vertex_dirty; ++j)
            for (int animation : checked_record(nodes, ctrl.joints[j], "Node").animations) {
                ctrl.cache_animations.push_back(animation);
                ctrl.cache_times.push_back(-1.0f);
            }
    // cache_times starts at -1, so the first check marks the object dirty unless last_time is -1
    // as well. Each entry is stored even after another one has changed, which keeps every time
    // current for the next pass.
    for (size_t k = 0; k < ctrl.cache_animations.size(); ++k) {
        const float moved_at = checked_record(animations, ctrl.cache_animations[k], "Animation").last_time;
        if (moved_at != ctrl.cache_times[k]) {
            ctrl.cache_times[k] = moved_at;
            obj.vertex_dirty = true;
        }
    }
    // No joint animation has moved and nothing else marked the object, so the deformed copy stays
    // as it was.
    if (!obj.vertex_dirty) return;

    // Each joint's world transform once for the pass: every influence of the joint uses it.
    std::vector<Matrix> joint_world(ctrl.joints.size());
    // joint_world[j] belongs to ctrl.joints[j]; influence pairs index both it and
    // inv_bind_matrices by that position.
    for (size_t j = 0; j < ctrl.joints.size(); ++j) {
        const Node& joint = checked_record(nodes, ctrl.joints[j], "Node");
        if (joint.this_index < 0)
            report_fatal_error("Failed assert nodes[ ctrl->joints[ cur_joint ] ]->this_index >= 0");
        world_matrix(joint.this_index, joint_world[j]);
    }

    const Matrix& bind_shape = ctrl.bind_shape_matrix;
    std::vector<Vector> normal_sums;
    size_t offset = 0;
    // ctrl.v holds (joint, weight index) pairs for all vertices in a row, and offset counts the
    // pairs already used. With vcounts {2, 1}, vertex 0 reads v[0] to v[3] and vertex 1 reads v[4]
    // and v[5], so v needs 6 ints.
    for (size_t vertex = 0; vertex < ctrl.vcounts.size(); ++vertex) {
        const int influences = ctrl.vcounts[vertex];
        if (influences < 0 || 2 * (offset + size_t(influences)) > ctrl.v.size())
            report_fatal_error("Skin " << ctrl.id << " has too few influences for vertex " << vertex);
        if (obj.normals_from_vertex.size() <= vertex)
            report_fatal_error("Failed assert geom_object->normals_from_vertex.size() > vertex");
        const IndexList& normals = obj.normals_from_vertex[vertex];
        normal_sums.assign(normals.size(), Vector{0.0f, 0.0f, 0.0f, 1.0f});
        const float* rest = element3(mesh.vertices, int(vertex), "Vertex", obj.name);

        Vector position{0.0f, 0.0f, 0.0f, 1.0f};
        for (int q = 0; q < influences; ++q) {
            const int joint = ctrl.v[2 * (offset + size_t(q))];
            const int weight_index = ctrl.v[2 * (offset + size_t(q)) + 1];
            const Matrix& world = checked_entry(joint_world, joint, "Joint", ctrl.id);
            const Matrix& inverse_bind = checked_entry(ctrl.inv_bind_matrices, joint, "Joint", ctrl.id);
            const float weight = checked_entry(ctrl.weights, weight_index, "Weight", ctrl.id);

            // The rest point goes through the bind shape, then the inverse bind matrix, then the
            // joint's world matrix. Weights are used as given: two influences of 0.5 give the
            // midpoint of their two points.
            const Vector p = world.transform_point(
                inverse_bind.transform_point(bind_shape.transform_point({rest[0], rest[1], rest[2], 1.0f})));
            position = position + weight * p;
            for (size_t e = 0; e < normals.size(); ++e) {
                const float* n = element3(mesh.normals, normals[e], "Normal", obj.name);
                // Normals are directions (w 0), untouched by translation, and are normalized
                // before writing, so only the weights' proportions matter for them.
                const Vector d = world.transform_direction(inverse_bind.transform_direction(
                    bind_shape.transform_direction({n[0], n[1], n[2], 0.0f})));
                normal_sums[e] = normal_sums[e] + weight * d;
            }
        }

        if (obj.vertices_deformed.size() < 3 * vertex + 3)
            report_fatal_error("Object " << obj.name << " has no deformed copy of vertex " << vertex);
        float* out = &obj.vertices_deformed[3 * vertex];
        out[0] = position.x;
        out[1] = position.y;
        out[2] = position.z;
        // A normal index listed by several vertices is written by each, and the last vertex's
        // value stays.
        for (size_t e = 0; e < normals.size(); ++e) {
            if (obj.normals_deformed.size() < 3 * size_t(normals[e]) + 3)
                report_fatal_error("Object " << obj.name << " has no deformed copy of normal " << normals[e]);
            const Vector n = normalized(normal_sums[e]);
            float* normal_out = &obj.normals_deformed[3 * size_t(normals[e])];
            normal_out[0] = n.x;
            normal_out[1] = n.y;
            normal_out[2] = n.z;
        }
        offset += size_t(influences);
    }
}
