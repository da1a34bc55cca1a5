#pragma once
// Reading a COLLADA 1.4 document into the record lists of a scene: perspective cameras, point,
// directional and ambient lights, common-profile effects with colours or image textures, triangle
// and polygon meshes, skin controllers, per-channel animations of node transforms and one visual
// scene. Anything outside that subset ends the run with a fatal report naming it, or is ignored.
//
// The reader makes no GL call: a material keeps the file names of its textures, and the GL layer
// makes the textures afterwards (load_scene_textures in objects3d.h). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "util/camera/camera.h"
#include "util/light/light.h"
#include "util/objects3d/animation.h"
#include "util/objects3d/controller.h"
#include "util/objects3d/geomobject.h"
#include "util/objects3d/material.h"
#include "util/objects3d/mesh.h"
#include "util/objects3d/node.h"

class Objects3D;

// What one document holds, before it becomes a scene.
struct ColladaScene {
    std::vector<std::unique_ptr<Camera>> cameras;
    std::vector<std::unique_ptr<Light>> lights;
    std::vector<std::unique_ptr<Material>> materials;  // materials[0] is the built-in "dummy"
    std::vector<std::unique_ptr<Controller>> controllers;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<GeomObject>> geom_objects;  // one per triangles / polygons element
    std::vector<std::unique_ptr<Node>> nodes;               // nodes[0] is the root handed in
    // The document's file name up to and including its last "/"; texture files are found there.
    std::string document_directory;
    // Every texture file the effects name, in the order they are read, those under emission,
    // ambient and specular included (no material uses them, but they are loaded all the same).
    std::vector<std::string> texture_files;
};

// Reads the document at `file_name` from disk (never from the datafile's container), with `root`
// as nodes[0]: it is named "Master node" and the visual scene's nodes hang below it. Fatal on a
// document outside the subset.
ColladaScene parse_collada(const std::string& file_name, std::unique_ptr<Node> root);

// The scene's eight record lists replaced by those of `loaded` (which is left without them), and
// its master node made nodes[0].
void place_collada_scene(ColladaScene& loaded, Objects3D& scene);
