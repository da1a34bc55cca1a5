#include "compiled_scene_seeds.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "collada_documents.h"
#include "platform/message_box.h"
#include "util/data/container_image.h"
#include "util/data/data.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/internal_format.h"
#include "util/objects3d/objects3d.h"

namespace {

// The body the writer's entries go into, in the order it adds them.
std::vector<uint8_t>* body_being_written = nullptr;

std::vector<uint8_t> compiled_body(const Objects3D& scene) {
    std::vector<uint8_t> body;
    body_being_written = &body;
    write_scene(scene, "s.dae");
    body_being_written = nullptr;
    return body;
}

std::vector<uint8_t> compiled_body(const std::string& document) {
    char path[] = "/tmp/tms-compiled-seed-XXXXXX.dae";
    const int descriptor = mkstemps(path, 4);
    if (descriptor < 0) std::abort();
    if (write(descriptor, document.data(), document.size()) != ssize_t(document.size())) std::abort();
    close(descriptor);
    Objects3D scene;
    ColladaScene loaded = parse_collada(path, std::make_unique<Node>());
    std::remove(path);
    place_collada_scene(loaded, scene);
    return compiled_body(scene);
}

// Nodes that are no tree: a chain in which each node lists the next twice, and a loop of two
// nodes beside the root. Walking either from node 0 would take exponential or endless time.
std::vector<Objects3D> crafted_node_graphs() {
    std::vector<Objects3D> scenes(2);
    for (int i = 0; i < 24; ++i) {
        auto node = std::make_unique<Node>(i - 1);
        node->this_index = i;
        if (i + 1 < 24) node->children = {i + 1, i + 1};
        scenes[0].nodes.push_back(std::move(node));
    }
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<Node>(i == 0 ? -1 : 3 - i);
        node->this_index = i;
        if (i > 0) node->children = {3 - i};
        scenes[1].nodes.push_back(std::move(node));
    }
    return scenes;
}

}  // namespace

// The datafile as the writer sees it in a build run, and what the reader's parts reach: the
// seed program links none of the platform layer.
void add_data(const std::string& name, int size, const void* bytes) {
    append_chunk(*body_being_written, name, static_cast<const uint8_t*>(bytes), uint32_t(size));
}
char* get_data(const std::string&, int*) { return nullptr; }
FILE* open_file(const std::string&, const char*) { return nullptr; }
namespace platform {
int show_message_box(const std::string&, const std::string&, unsigned) { std::abort(); }
int show_final_message_box(const std::string&, const std::string&, unsigned) { std::abort(); }
}  // namespace platform

std::vector<std::vector<uint8_t>> compiled_scene_seed_files() {
    const std::string triangle = collada_document(one_triangle_geometry("g", "dummy"),
                                                  "<node id=\"n\"><instance_geometry url=\"#g\"/></node>");
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& document : {collada_sample_document(), triangle}) {
        const std::vector<uint8_t> body = compiled_body(document);
        seeds.push_back(body);
        seeds.push_back(compress_container_body(body));
    }
    for (const Objects3D& scene : crafted_node_graphs()) seeds.push_back(compiled_body(scene));
    return seeds;
}
