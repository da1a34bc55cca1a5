// Any byte string as a COLLADA document: written to a temporary ".dae" file (the reader takes
// documents from disk) and read; the reader either builds records that refer to each other only
// inside their lists, or ends in a fatal report, and never reads outside its input or the lists.
// The file is removed after every input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "util/data/data.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/objects3d.h"

namespace {

// Thrown by the fatal report's box, so that a refused input ends this input instead of the process.
struct InputRefused {};

class TemporaryDocument {
public:
    TemporaryDocument(const uint8_t* data, size_t size) {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                "/tms-collada-fuzz-XXXXXX.dae";
        const int descriptor = mkstemps(path_.data(), 4);
        if (descriptor < 0) std::abort();
        for (size_t written = 0; written < size;) {
            const ssize_t n = write(descriptor, data + written, size - written);
            if (n <= 0) std::abort();
            written += size_t(n);
        }
        close(descriptor);
    }
    ~TemporaryDocument() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool inside(int index, size_t size) { return index >= 0 && size_t(index) < size; }

// What drawing and skinning read without checking: every corner's entries inside the arrays.
bool corners_inside(const GeomObject& object) {
    const Mesh& mesh = *object.mesh_ptr;
    const struct {
        const IndexList& indices;
        const std::vector<float>& values;
        int stride;
    } lists[] = {{object.ivertices, mesh.vertices, mesh.vertices_stride},
                 {object.inormals, mesh.normals, mesh.normals_stride},
                 {object.itexcoords, mesh.texcoords, mesh.texcoords_stride}};
    for (const auto& list : lists) {
        if (list.indices.empty()) continue;
        if (list.indices.size() != object.ivertices.size() || list.stride <= 0) return false;
        for (int index : list.indices)
            if (!inside(index, list.values.size() / size_t(list.stride))) return false;
    }
    return true;
}

// What sampling reads: a value per key and a code before every key but the last.
bool keys_complete(const Animation& a) {
    const size_t keys = a.timeline.size();
    const size_t values = a.anim_type == ANIM_TYPE_ROTATION      ? a.rotation_amount.size()
                          : a.anim_type == ANIM_TYPE_TRANSLATION ? a.translation.size()
                                                                 : a.matrix.size();
    return keys > 0 && values == keys &&
           (keys == 1 || (a.interpolation_stride > 0 &&
                          (keys - 2) * size_t(a.interpolation_stride) < a.interpolation.size()));
}

void check(const Objects3D& scene) {
    if (scene.nodes.empty() || scene.master_node != scene.nodes[0].get() || scene.materials.empty())
        __builtin_trap();
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const Node& node = *scene.nodes[i];
        if (node.this_index != int(i) || (i > 0 && !inside(node.parent, i))) __builtin_trap();
        for (int child : node.children)
            if (!inside(child, scene.nodes.size()) || scene.nodes[size_t(child)]->parent != int(i))
                __builtin_trap();
        for (int object : node.objects)
            if (!inside(object, scene.geom_objects.size())) __builtin_trap();
        for (int camera : node.cameras)
            if (!inside(camera, scene.cameras.size())) __builtin_trap();
        for (int light : node.lights)
            if (!inside(light, scene.lights.size())) __builtin_trap();
        for (int animation : node.animations)
            if (!inside(animation, scene.animations.size())) __builtin_trap();
        for (int controller : node.controllers)
            if (!inside(controller, scene.controllers.size())) __builtin_trap();
    }
    for (const auto& object : scene.geom_objects) {
        if (!inside(object->mesh_id, scene.meshes.size()) ||
            object->mesh_ptr != scene.meshes[size_t(object->mesh_id)].get() ||
            !inside(object->material_index, scene.materials.size()) || !corners_inside(*object))
            __builtin_trap();
    }
    for (const auto& animation : scene.animations)
        if (!keys_complete(*animation)) __builtin_trap();
    for (const auto& controller : scene.controllers)
        for (int joint : controller->joints)
            if (!inside(joint, scene.nodes.size())) __builtin_trap();
    // A consumer that walks the tree and every corner.
    scene.get_bounding_box(std::nullopt, false);
}

}  // namespace

// The fatal report shows its box through here; the harness links none of the platform layer.
namespace platform {
int show_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
int show_final_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
}  // namespace platform

// The reader opens ".dae" names from disk; nothing else is opened through the datafile.
FILE* open_file(const std::string&, const char*) { return nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TemporaryDocument document(data, size);
    try {
        Objects3D scene;
        ColladaScene loaded = parse_collada(document.path(), std::make_unique<Node>());
        place_collada_scene(loaded, scene);
        check(scene);
    } catch (const InputRefused&) {
    }
    return 0;
}
