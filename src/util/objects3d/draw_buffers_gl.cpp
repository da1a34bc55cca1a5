// The buffer objects of a geom object: made on its first draw, then refilled only where the
// corner data changed.
#include <GL/glew.h>

#include "util/error/error.h"
#include "util/objects3d/geomobject.h"

bool GeomObject::create_buffers() {
    // Sorting before the first draw has built the arrays already, in height order.
    if (corner_indices.size() != ivertices.size() || corner_indices.empty()) build_corner_arrays();
    if (vertex_buffer == 0) glGenBuffers(1, &vertex_buffer);
    if (index_buffer == 0) glGenBuffers(1, &index_buffer);
    if (vertex_buffer == 0 || index_buffer == 0) return false;
    upload();
    return true;
}

bool GeomObject::update_buffers() {
    if (refresh_corner_data()) upload();
    return true;
}

void GeomObject::upload() {
    if (vertex_dirty || index_dirty) ++uploads;
    if (vertex_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        if (!buffer_allocated) {
            glBufferData(GL_ARRAY_BUFFER, positions_bytes + normals_bytes + texcoords_bytes, nullptr,
                         GL_DYNAMIC_DRAW);
            buffer_allocated = true;
        }
        if (positions_bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, positions_bytes, corner_positions.data());
        if (normals_bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, positions_bytes, normals_bytes, corner_normals.data());
        if (texcoords_bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, positions_bytes + normals_bytes, texcoords_bytes,
                            corner_texcoords.data());
        vertex_dirty = false;
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (index_dirty) {
        // The buffer begins at the first corner drawn, so that the draw starts at offset 0.
        if (skipped_indices_start < 0 || size_t(skipped_indices_start) > corner_indices.size())
            report_fatal_error("Failed assert skipped_indices_start <= ivertices.size()");
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices_bytes - 4 * skipped_indices_start,
                     corner_indices.data() + skipped_indices_start, GL_DYNAMIC_DRAW);
        index_dirty = false;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}
