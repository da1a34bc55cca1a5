#pragma once
// The compiled entries of small scenes (under the name "s.dae"), written by the compiled-scene
// writer from documents the COLLADA reader reads, each as a decoded container body and as a whole
// container file, and two bodies whose nodes are no tree: the starting inputs of the compiled-scene
// harness.
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> compiled_scene_seed_files();
