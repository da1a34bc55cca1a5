#include "util/objects3d/geomobject.h"

#include <algorithm>

#include "util/error/error.h"
#include "util/objects3d/mesh.h"

void GeomObject::set_explode(bool on) {
    if (on != explode) {
        vertex_dirty = true;
        index_dirty = true;
    }
    explode = on;
}

void GeomObject::set_explode_factor(float factor) {
    if (factor != explode_factor) vertex_dirty = true;
    explode_factor = factor;
}

// The draw buffers compare the cut values with those of their last build, so no flag is set.
void GeomObject::set_cut_low(float fraction) { cut_low = std::clamp(fraction, 0.0f, 1.0f); }

void GeomObject::set_cut_high(float fraction) { cut_high = std::clamp(fraction, 0.0f, 1.0f); }

void GeomObject::prepare_deformation() {
    if (!normals_from_vertex.empty()) return;
    if (mesh_id < 0) report_fatal_error("Failed assert mesh_id >= 0");
    if (mesh_ptr == nullptr) report_fatal_error("mesh_ptr is NULL");
    const Mesh& mesh = *mesh_ptr;
    vertices_deformed = mesh.vertices;
    if (mesh.normals.empty()) return;
    normals_deformed = mesh.normals;

    // One list per float of the positions, as many as the skinning pass may ask for; only the
    // first vertex-count lists get entries.
    normals_from_vertex.assign(mesh.vertices.size(), IndexList());
    if (inormals.size() < ivertices.size())
        report_fatal_error("Object " << name << " has " << inormals.size() << " normal indices for "
                                     << ivertices.size() << " corners");
    for (size_t corner = 0; corner < ivertices.size(); ++corner) {
        const int vertex = ivertices[corner];
        if (vertex < 0 || size_t(vertex) >= normals_from_vertex.size())
            report_fatal_error("Vertex index " << vertex << " out of range in object " << name);
        normals_from_vertex[size_t(vertex)].push_back(inormals[corner]);
    }
}
