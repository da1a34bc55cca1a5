// Loading a scene file: from its compiled entries when the datafile serves the container,
// otherwise from the COLLADA document on disk (compiled into the container as well in a build
// run); then posed at time 0, drawn once so that every draw buffer exists, and its lights fitted
// to it.
#include "util/data/data.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/internal_format.h"
#include "util/objects3d/objects3d.h"

bool Objects3D::load(const std::string& name) {
    file_name = name;
    if (!is_collada_file_name(name)) return false;

    if (get_datafile_mode() == DATAFILE_MODE_READ) {
        read_scene(*this, name);
        master_node = nodes.empty() ? nullptr : nodes[0].get();
        load_scene_textures(*this, compiled_texture_files(*this));
    } else {
        auto root = std::make_unique<Node>();
        master_node = root.get();
        ColladaScene loaded = parse_collada(name, std::move(root));
        place_collada_scene(loaded, *this);
        load_scene_textures(*this, loaded.texture_files);
        if (get_datafile_mode() == DATAFILE_MODE_WRITE) write_scene(*this, name);
    }

    update(0.0f, false);
    render(false);
    fit_to_loaded_records();
    return true;
}
