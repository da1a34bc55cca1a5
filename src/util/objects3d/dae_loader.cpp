/*
 * Loads one COLLADA file into a ColladaScene, then hands its lists over to a scene. parse_collada
 * reads the libraries in a fixed order. Images come before effects because the effects take the
 * image table. The caller's root then goes in as nodes[0], and the visual scene is read beneath it
 * last. place_collada_scene moves the eight record lists into the scene and points master_node at
 * nodes[0].
 */
#include "util/objects3d/dae_loader.h"

#include <string>

#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/objects3d.h"
#include "util/xml/xml_document.h"

using namespace collada;

ColladaScene parse_collada(const std::string& file_name, std::unique_ptr<Node> root) {
    fatal_null_check(root);
    TiXmlDocument document;
    std::string why;
    if (!load_xml_document(document, file_name, &why))
        report_fatal_error("Could not load " << file_name << ". Error='" << why << "'. Exiting.\n");

    ColladaScene scene;
    // For example, "scenes/a.dae" gives "scenes/". A name without any slash leaves
    // document_directory empty.
    const size_t slash = file_name.rfind('/');
    if (slash != std::string::npos) scene.document_directory = file_name.substr(0, slash + 1);

    const TiXmlElement* node = document.FirstChildElement("COLLADA");
    fatal_null_check(node);
    const TiXmlElement* node_visual_scenes = node->FirstChildElement("library_visual_scenes");
    fatal_null_check(node_visual_scenes);

    read_cameras(node->FirstChildElement("library_cameras"), scene);
    read_lights(node->FirstChildElement("library_lights"), scene);
    // The image table is local: only read_effects uses it, and it is not kept in the scene.
    const ImageTable images = read_images(node->FirstChildElement("library_images"));
    read_materials(node->FirstChildElement("library_materials"), scene);
    read_effects(node->FirstChildElement("library_effects"), images, scene);
    read_geometries(node->FirstChildElement("library_geometries"), scene);
    read_controllers(node->FirstChildElement("library_controllers"), scene);
    read_animations(node->FirstChildElement("library_animations"), scene);

    // Nodes are checked against an empty list before the root goes in.
    if (!scene.nodes.empty())
        report_fatal_error("Failed assert 0 == nodes.size()\n 0 is " << 0 << "\n nodes.size() is "
                                                                     << scene.nodes.size());
    // The root's index matches its place as the first entry of nodes.
    root->this_index = 0;
    root->name = "Master node";
    scene.nodes.push_back(std::move(root));
    // Read after every library, so that the joint names of the controllers read above can be
    // resolved against these nodes.
    read_visual_scene(node_visual_scenes, scene);
    return scene;
}

void place_collada_scene(ColladaScene& loaded, Objects3D& scene) {
    // Only the record lists move. The document_directory and texture_files of loaded stay behind.
    scene.cameras = std::move(loaded.cameras);
    scene.lights = std::move(loaded.lights);
    scene.materials = std::move(loaded.materials);
    scene.controllers = std::move(loaded.controllers);
    scene.animations = std::move(loaded.animations);
    scene.meshes = std::move(loaded.meshes);
    scene.geom_objects = std::move(loaded.geom_objects);
    scene.nodes = std::move(loaded.nodes);
    // The pointer borrows from nodes[0], which nodes still owns. Any list that parse_collada
    // returns has the root, so master_node is null only for a ColladaScene built some other way.
    scene.master_node = scene.nodes.empty() ? nullptr : scene.nodes[0].get();
}
