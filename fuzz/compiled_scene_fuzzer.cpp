// Any byte string as a container holding a compiled scene "s.dae", either a whole container file
// or (so that mutations reach the entries past the compression) its decoded body: the container
// parser splits it, the entries are served as the datafile would serve them (each a private copy of its
// exact size), and the compiled-scene reader either builds the scene or ends in a fatal report,
// never reading outside an entry. The scene is then posed at time 0 and measured, as a load does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "util/data/container_format.h"
#include "util/data/container_image.h"
#include "util/data/data.h"
#include "util/objects3d/internal_format.h"
#include "util/objects3d/objects3d.h"

namespace {

// Thrown by the fatal report's box, so that a refused input ends this input instead of the process.
struct InputRefused {};

const std::vector<DataEntry>* served = nullptr;

}  // namespace

namespace platform {
int show_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
int show_final_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
}  // namespace platform

// The datafile in read mode, over the parsed entries: a heap copy of exactly the entry's size.
char* get_data(const std::string& name, int* size_out) {
    for (const DataEntry& entry : *served) {
        if (entry.name != name) continue;
        char* copy = static_cast<char*>(std::malloc(entry.size > 0 ? size_t(entry.size) : 1));
        if (copy == nullptr) std::abort();
        if (entry.size > 0) std::memcpy(copy, entry.data.get(), size_t(entry.size));
        if (size_out != nullptr) *size_out = entry.size;
        return copy;
    }
    return nullptr;
}

// Reading never adds entries.
void add_data(const std::string&, int, const void*) { __builtin_trap(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<DataEntry> entries;
    std::string error;
    const bool image = size >= CONTAINER_HEADER_TEXT_SIZE &&
                       std::memcmp(data, CONTAINER_HEADER_TEXT, CONTAINER_HEADER_TEXT_SIZE) == 0;
    // A body keeps the chunks before its first damaged one, so that a mutated size field leaves that
    // entry shorter or longer instead of refusing the whole input.
    if (image ? !parse_container_image(data, size, entries, error)
              : !split_container_body(data, size, entries, error))
        if (image || entries.empty()) return 0;
    served = &entries;
    try {
        Objects3D scene;
        read_scene(scene, "s.dae");
        for (const auto& object : scene.geom_objects)
            if (object->mesh_ptr == nullptr || object->mesh_id < 0 ||
                object->mesh_ptr != scene.meshes[size_t(object->mesh_id)].get())
                __builtin_trap();
        if (!scene.nodes.empty()) {
            scene.master_node = scene.nodes[0].get();
            scene.update(0.0f, false);
            scene.get_bounding_box(std::nullopt, false);
        }
    } catch (const InputRefused&) {
    }
    served = nullptr;
    return 0;
}
