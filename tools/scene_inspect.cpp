// Reads a COLLADA scene as the show would, without a window, and prints what it holds:
//   cameras N / lights N / materials N (the built-in one included) / meshes N / objects N /
//   nodes N (the root included) / triangles N (over all objects) /
//   bounds X0 Y0 Z0 X1 Y1 Z1 (every object under its node transforms at time 0: animated nodes
//   posed by their channels, skins deformed)
// and with --tree the node tree, one node a line, indented by depth, with its object count.
// A document the reader refuses ends in its fatal report and exit status 1.
// Usage: scene_inspect [--tree] FILE.dae
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "util/objects3d/dae_loader.h"
#include "util/objects3d/objects3d.h"

namespace {

void print_tree(const Objects3D& scene, int index, int depth) {
    const Node& node = *scene.nodes[size_t(index)];
    std::cout << std::string(size_t(depth) * 2, ' ') << node.name << " (objects " << node.objects.size()
              << ")\n";
    for (int child : node.children) print_tree(scene, child, depth + 1);
}

size_t triangle_count(const Objects3D& scene) {
    size_t corners = 0;
    for (const auto& object : scene.geom_objects) corners += object->ivertices.size();
    return corners / 3;
}

}  // namespace

int main(int argc, char** argv) {
    bool tree = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tree") == 0)
            tree = true;
        else if (file == nullptr)
            file = argv[i];
        else
            file = "";
    }
    if (file == nullptr || *file == '\0') {
        std::fprintf(stderr, "Usage: scene_inspect [--tree] FILE.dae\n");
        return 2;
    }

    Objects3D scene;
    auto root = std::make_unique<Node>();
    scene.master_node = root.get();
    ColladaScene loaded = parse_collada(file, std::move(root));
    place_collada_scene(loaded, scene);
    scene.update(0.0f, false);

    std::cout << "cameras " << scene.cameras.size() << "\n"
              << "lights " << scene.lights.size() << "\n"
              << "materials " << scene.materials.size() << "\n"
              << "meshes " << scene.meshes.size() << "\n"
              << "objects " << scene.geom_objects.size() << "\n"
              << "nodes " << scene.nodes.size() << "\n"
              << "triangles " << triangle_count(scene) << "\n";
    const BoundingBox box = scene.get_bounding_box(std::nullopt, false);
    std::cout << "bounds " << box.min.x << " " << box.min.y << " " << box.min.z << " " << box.max.x << " "
              << box.max.y << " " << box.max.z << "\n";
    if (tree) print_tree(scene, scene.master_node->this_index, 0);
    return 0;
}
