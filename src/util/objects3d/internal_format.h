#pragma once
// The compiled form of a scene: every record written as named datafile entries, so that a run
// from the container rebuilds the scene without reading any COLLADA text.
//
// Entries of scene S: S itself (the eight record counts: cameras, lights, animations, materials,
// controllers, meshes, geom objects, nodes), then per record i of kind K ("cam", "light", "anim",
// "material", "controller", "mesh", "geom_object", "node") the fixed part under S.Ki and each
// variable part under S.Ki<suffix>. Integers and floats are 32-bit little-endian, back to back;
// a string carries its terminating zero, a list has no count (entry size / element size).
//
// No GL here: materials keep their texture file names, and the GL layer makes the textures
// (compiled_texture_files, load_scene_textures). Main thread only.
#include <string>
#include <vector>

class Objects3D;

// Datafile in write mode: adds every entry of `scene` under `name`.
void write_scene(const Objects3D& scene, const std::string& name);

// Datafile in read mode: appends the records stored under `name` to the (empty) scene. Fatal
// when an entry is missing or its size does not fit its contents; never reads outside an entry.
void read_scene(Objects3D& scene, const std::string& name);

// The texture files the scene's materials name, diffuse before glow, material by material.
std::vector<std::string> compiled_texture_files(const Objects3D& scene);
