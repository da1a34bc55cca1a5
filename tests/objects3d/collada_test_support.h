#pragma once
// Reading a COLLADA document written into a temporary folder, as the scene loader reads files.
#include <memory>
#include <string>

#include "temp_folder.h"
#include "util/objects3d/dae_loader.h"

class ColladaFiles {
public:
    // The document as `name` in the folder, read with a fresh root node.
    ColladaScene read(const std::string& document, const std::string& name = "scene.dae") const {
        return parse_collada(folder.write(name, document), std::make_unique<Node>());
    }
    TempFolder folder{"tms-collada"};
};
