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
    fatal_assert(mesh_id >= 0);
    fatal_null_check(mesh_ptr);
    vertices_deformed = mesh_ptr->vertices;
    fatal_assert(mesh_ptr->vertices.size() == vertices_deformed.size());
    if (mesh_ptr->normals.empty()) return;
    normals_deformed = mesh_ptr->normals;
    fatal_assert(mesh_ptr->normals.size() == normals_deformed.size());
    // One list per float of the vertex array; skinning reads the first vertex-count of them.
    normals_from_vertex.assign(mesh_ptr->vertices.size(), IndexList());
    // A corner whose indices lie outside the arrays would be written past them.
    if (inormals.size() != ivertices.size())
        report_fatal_error("Object " << name << " has " << ivertices.size() << " vertex indices but "
                                     << inormals.size() << " normal indices");
    for (size_t c = 0; c < ivertices.size(); ++c) {
        if (ivertices[c] < 0 || size_t(ivertices[c]) >= normals_from_vertex.size())
            report_fatal_error("Object " << name << " has vertex index " << ivertices[c]
                                         << " outside its mesh");
        normals_from_vertex[size_t(ivertices[c])].push_back(inormals[c]);
    }
    fatal_assert(normals_from_vertex.size() == mesh_ptr->vertices.size());
}
