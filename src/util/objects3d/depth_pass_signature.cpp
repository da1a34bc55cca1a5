// The digest that lets a light keep its depth cube map from one frame to the next: when nothing the
// depth pass draws from has changed (a still light over still geometry, such as the ball screens'
// wall), the six faces would come out as they are, and redrawing them is skipped.
#include <cstdint>
#include <cstring>

#include "util/objects3d/checked_record.h"
#include "util/objects3d/draw_modes.h"
#include "util/objects3d/objects3d.h"

namespace {

// FNV-1a over the bytes it is given.
class Digest {
public:
    void add_bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& item) {
        add_bytes(&item, sizeof item);
    }
    void add(const Matrix& matrix) { add_bytes(matrix.data(), 16 * sizeof(float)); }
    std::uint64_t result() const { return value == 0 ? 1 : value; }  // 0 means "unknown"

private:
    std::uint64_t value = 14695981039346656037ull;
};

// What draw_node draws of `node` and below in the depth pass, in its order.
void add_subtree(Digest& digest, const Objects3D& scene, const Node& node, size_t depth) {
    // A loop of children: the draw itself reports it; the digest stops.
    if (depth > scene.nodes.size()) return;
    digest.add(node.matrix);
    digest.add(node.children.size());
    for (int child : node.children)
        add_subtree(digest, scene, checked_record(scene.nodes, child, "Node"), depth + 1);
    digest.add(node.visible);
    if (!node.visible) return;
    digest.add(node.objects.size());
    for (int index : node.objects) {
        const GeomObject& object = checked_record(scene.geom_objects, index, "Object");
        const Material& material = checked_record(scene.materials, object.material_index, "Material");
        digest.add(index);
        digest.add(object.enabled);
        digest.add(is_transparent(material));
        digest.add(object.object_matrix);
        digest.add(object.vertex_buffer);
        digest.add(object.index_buffer);
        digest.add(object.uploads);
        digest.add(object.skipped_indices_start);
        digest.add(object.skipped_indices_end);
        digest.add(object.mesh_ptr);
    }
}

}  // namespace

std::uint64_t Objects3D::depth_pass_signature(const Light& light) const {
    // A mirror draws itself into the faces, from state of its own.
    if (!mirrors.empty() || master_node == nullptr) return 0;
    Digest digest;
    digest.add(light.shadow_map_generation);
    digest.add(light.shadow_cube);
    digest.add(light.shadow_size);
    digest.add(light.get_position_matrix());
    digest.add(light.get_shadow_projection());
    digest.add(shadow_cull_front);
    add_subtree(digest, *this, *master_node, 0);
    for (const Objects3D* scene : attached_scenes) {
        digest.add(scene);
        if (scene->master_node != nullptr) add_subtree(digest, *scene, *scene->master_node, 0);
    }
    return digest.result();
}
