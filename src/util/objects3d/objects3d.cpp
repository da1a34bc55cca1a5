/*
 * Objects3D's scene operations. The record lists own what they hold: create_object and add_object
 * adopt meshes, materials and objects given by pointer, and add_object hangs each new node under a
 * master node made on the first call. World matrices come from walking parent indices up to the
 * root. Bounding boxes come from a recursive walk down from the master node, in this scene and in
 * any attached scenes. The explode, cut and z-sort setters forward each value to every geom
 * object. fit_to_loaded_records needs records already loaded, because measuring an empty scene is
 * fatal.
 */
#include "util/objects3d/objects3d.h"

#include <algorithm>
#include <cctype>

#include "util/error/error.h"
#include "util/objects3d/checked_record.h"

namespace {

// A box starts inside out at these extremes, so that the first point sets both corners.
constexpr float BOX_START = 999999.0f;

// The comparison lower-cases only the file name's tail, so "Scene.DAE" matches; a name shorter
// than the extension never does.
constexpr const char* COLLADA_EXTENSION = ".dae";

std::string lower_case(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The record's position in `list`; a record not in it yet is appended and owned from then on.
template <typename T>
int index_or_adopt(std::vector<std::unique_ptr<T>>& list, T* record) {
    // Records are matched by address; once appended, the list's unique_ptr deletes the record.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == record) return int(i);
    list.emplace_back(record);
    return int(list.size() - 1);
}

// 0, 1, ... for every element of a flat array of `stride` floats each; none for an absent array.
IndexList every_element(const std::vector<float>& values, int stride) {
    IndexList indices;
    if (stride <= 0) return indices;
    // Integer division drops a trailing partial element: 10 floats of stride 3 give indices 0, 1
    // and 2.
    const int count = int(values.size()) / stride;
    for (int i = 0; i < count; ++i) indices.push_back(i);
    return indices;
}

void widen(BoundingBox& box, const Vector& p) {
    box.min.x = std::min(box.min.x, p.x);
    box.min.y = std::min(box.min.y, p.y);
    box.min.z = std::min(box.min.z, p.z);
    box.max.x = std::max(box.max.x, p.x);
    box.max.y = std::max(box.max.y, p.y);
    box.max.z = std::max(box.max.z, p.z);
}

}  // namespace

bool is_collada_file_name(const std::string& file_name) {
    const size_t length = std::char_traits<char>::length(COLLADA_EXTENSION);
    if (file_name.size() < length) return false;
    return lower_case(file_name.substr(file_name.size() - length)) == COLLADA_EXTENSION;
}

Objects3D::Objects3D() = default;
Objects3D::~Objects3D() = default;

void Objects3D::set_looping(bool on) {
    // The length is computed only while it is still negative; with no key times it stays -1.
    if (animation_length < 0.0f) compute_animation_length();
    looping = on;
}

float Objects3D::compute_animation_length() {
    // Starting at -1 leaves -1 for a scene with no key times; otherwise the result is the latest
    // key time of any animation.
    animation_length = -1.0f;
    for (const auto& animation : animations)
        for (float key_time : animation->timeline) animation_length = std::max(animation_length, key_time);
    return animation_length;
}

void Objects3D::set_current_camera(int index) {
    // Any index outside the camera list, -1 included, selects no camera.
    cur_cam = index >= 0 && size_t(index) < cameras.size() ? index : -1;
}

void Objects3D::set_shader(int type, ShaderProgram* program) {
    if (type < 0 || type >= OBJ_SHADER_COUNT) report_fatal_error("Shader type out of range!");
    shaders[size_t(type)] = program;
}

GeomObject* Objects3D::create_object(Mesh* mesh, Material* material) {
    fatal_null_check(mesh);
    fatal_null_check(material);
    auto object = std::make_unique<GeomObject>();
    object->name = mesh->name;
    // Passing the same mesh or material again reuses its index instead of adding a second copy.
    object->mesh_id = index_or_adopt(meshes, mesh);
    object->mesh_ptr = mesh;
    object->material_index = index_or_adopt(materials, material);
    object->ivertices = every_element(mesh->vertices, mesh->vertices_stride);
    object->inormals = every_element(mesh->normals, mesh->normals_stride);
    object->itexcoords = every_element(mesh->texcoords, mesh->texcoords_stride);
    // This is decided once, here: a diffuse texture given to the material later leaves the object
    // untextured.
    object->textured = material->diffuse_texture != nullptr && mesh->texcoords_stride > 0;
    geom_objects.push_back(std::move(object));
    return geom_objects.back().get();
}

Node* Objects3D::add_object(GeomObject* object, Node* parent) {
    fatal_null_check(object);
    // On a scene with no nodes the master node lands at index 0, where node_tree_fault expects the
    // root.
    if (master_node == nullptr) {
        auto root = std::make_unique<Node>();
        root->this_index = int(nodes.size());
        root->name = "Master node";
        master_node = root.get();
        nodes.push_back(std::move(root));
    }
    if (parent == nullptr) parent = master_node;
    // A node of another scene would have its children recorded under someone else's index.
    Node& checked_parent = checked_record(nodes, parent->this_index, "Node");
    // checked_record is fatal on an index out of range; comparing addresses also catches a node
    // from another scene whose index happens to be in range here.
    if (&checked_parent != parent)
        report_fatal_error("Parent node " << parent->name << " is not in this scene");

    const int object_index = index_or_adopt(geom_objects, object);
    auto node = std::make_unique<Node>(parent->this_index);
    node->objects.push_back(object_index);
    node->this_index = int(nodes.size());
    parent->children.push_back(node->this_index);
    nodes.push_back(std::move(node));
    return nodes.back().get();
}

void Objects3D::set_node_visible(const std::string& name, bool visible) {
    fatal_assert(nodes.size() > 0);
    // Node names are stored in lower case; callers write them as the document did.
    const std::string wanted = lower_case(name);
    bool found = false;
    for (const auto& node : nodes) {
        if (node->name != wanted) continue;
        node->visible = visible;
        found = true;
    }
    if (!found) report_fatal_error("Couldn't find node " << name);
}

void Objects3D::world_matrix(int node_index, Matrix& m) const {
    fatal_assert(nodes.size() > 0);
    std::vector<const Matrix*> chain;  // the node's matrix first, the root's last
    const Node* node = &checked_record(nodes, node_index, "Node");
    for (;;) {
        chain.push_back(&node->matrix);
        if (node->parent == -1) break;
        // More steps than nodes can only go round a loop of parents.
        if (chain.size() >= nodes.size())
            report_fatal_error("Node " << node_index << " has a loop of parents");
        node = &checked_record(nodes, node->parent, "Node");
    }
    // Multiplying from the root down gives m·M0·M2·M5 for node 5 under node 2 under root 0, so the
    // value m holds on entry stays as the leftmost factor.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * **it;
}

BoundingBox Objects3D::get_bounding_box(const std::optional<std::string>& name, bool include_attached) const {
    BoundingBox box{{BOX_START, BOX_START, BOX_START, 1.0f}, {-BOX_START, -BOX_START, -BOX_START, 1.0f}};
    bool matched = widen_box(name, box);
    if (include_attached)
        for (const Objects3D* scene : attached_scenes) matched = scene->widen_box(name, box) || matched;
    // The whole scene (no name) fails only when there is nothing to measure.
    if (!matched) report_fatal_error("Couldn't find node " << name.value_or("in a scene without nodes"));
    return box;
}

bool Objects3D::widen_box(const std::optional<std::string>& name, BoundingBox& box) const {
    if (master_node == nullptr) return false;
    // With no name, matched starts true and every node below the master node is measured.
    return widen_box(master_node->this_index, name, !name.has_value(), 0, box);
}

bool Objects3D::widen_box(int node_index, const std::optional<std::string>& name, bool matched, size_t depth,
                          BoundingBox& box) const {
    // A tree is never deeper than its node count; deeper means a loop of children.
    if (depth > nodes.size()) report_fatal_error("Node " << node_index << " is its own descendant");
    const Node& node = checked_record(nodes, node_index, "Node");
    matched = matched || (name.has_value() && node.name == *name);
    if (matched) {
        Matrix world;
        world_matrix(node_index, world);
        for (int object_index : node.objects) {
            const GeomObject* obj = &checked_record(geom_objects, object_index, "Object");
            fatal_null_check(obj->mesh_ptr);
            const std::vector<float>& positions =
                obj->vertices_deformed.empty() ? obj->mesh_ptr->vertices : obj->vertices_deformed;
            for (int k : obj->ivertices) {
                // Index k needs floats 3k to 3k+2, so k = 3 needs at least 12 floats.
                if (k < 0 || 3 * size_t(k) + 2 >= positions.size())
                    report_fatal_error("Vertex index " << k << " out of range in object " << obj->name);
                const float* p = &positions[3 * size_t(k)];
                widen(box, world.transform_point({p[0], p[1], p[2], 1.0f}));
            }
        }
    }
    // A matched node brings its whole subtree in.
    bool any = matched;
    // Recursing before `||` walks every child even after `any` is already true.
    for (int child : node.children) any = widen_box(child, name, matched, depth + 1, box) || any;
    return any;
}

Vector Objects3D::get_center(const std::optional<std::string>& name, bool include_attached) const {
    const BoundingBox box = get_bounding_box(name, include_attached);
    return 0.5f * box.min + 0.5f * box.max;
}

float Objects3D::get_size(const std::optional<std::string>& name) const {
    const BoundingBox box = get_bounding_box(name, true);
    // The size is the length of the box's diagonal and always includes attached scenes.
    return length(box.max - box.min);
}

void Objects3D::set_explode(bool on) {
    for (const auto& object : geom_objects) object->set_explode(on);
}

void Objects3D::set_explode_factor(float factor) {
    for (const auto& object : geom_objects) object->set_explode_factor(factor);
}

void Objects3D::set_cut_low(float fraction) {
    for (const auto& object : geom_objects) object->set_cut_low(fraction);
}

void Objects3D::set_cut_high(float fraction) {
    for (const auto& object : geom_objects) object->set_cut_high(fraction);
}

void Objects3D::set_z_sort(bool on) {
    for (const auto& object : geom_objects) object->set_z_sort(on);
}

void Objects3D::fit_to_loaded_records() {
    // Both calls are fatal for a scene with no nodes.
    const float size = get_size(std::nullopt);
    const Vector center = get_center(std::nullopt, true);
    for (const auto& light : lights) {
        light->set_shadow_range_from_size(size);
        light->set_attenuation_towards(center);
    }
    if (!cameras.empty()) cur_cam = 0;
    // set_looping also fills in the animation length if it has not been computed yet.
    if (!animations.empty()) set_looping(true);
}
