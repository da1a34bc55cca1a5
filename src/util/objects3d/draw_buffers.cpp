// The GL-free half of the draw buffers: the corner arrays, the height order with its cut ranges
// and the explode offsets. The buffer objects themselves are draw_buffers_gl.cpp.
#include <algorithm>

#include "util/error/error.h"
#include "util/objects3d/geomobject.h"
#include "util/objects3d/mesh.h"

namespace {

// Keys and boxes start beyond any height or position, so that the first value sets them.
constexpr float FAR_AWAY = 999999.0f;

// What the fixed-function vertex arrays take: 2 to 4 floats per position, 3 per normal, 1 to 4
// per texture coordinate; 0 means the array is absent.
bool stride_drawable(int stride, int low, int high) {
    return stride == 0 || (stride >= low && stride <= high);
}

// One attribute of the corners: where its floats come from and how corners index them.
struct CornerSource {
    const char* what;
    const std::vector<float>& values;
    const IndexList& indices;
    int stride;
    std::vector<float>& out;
};

// Copies `stride` floats per corner; an index outside `values` is fatal rather than a read past
// the end of the array.
void copy_attribute(const CornerSource& source, size_t corners, const std::string& owner) {
    if (source.stride == 0 || source.out.empty()) return;
    const size_t stride = size_t(source.stride);
    for (size_t c = 0; c < corners; ++c) {
        const int index = source.indices[c];
        if (index < 0 || stride * (size_t(index) + 1) > source.values.size())
            report_fatal_error(source.what << " index " << index << " out of range in object " << owner);
        std::copy_n(&source.values[stride * size_t(index)], stride, &source.out[stride * c]);
    }
}

}  // namespace

void GeomObject::set_z_sort(bool on) {
    if (on != z_sort) {
        vertex_dirty = true;
        index_dirty = true;
        if (on) sort_by_height();
    }
    z_sort = on;
}

void GeomObject::build_corner_arrays() {
    if (mesh_id < 0) report_fatal_error("Failed assert mesh_id >= 0");
    if (mesh_ptr == nullptr) report_fatal_error("mesh_ptr is NULL");
    const Mesh& mesh = *mesh_ptr;
    if (!stride_drawable(mesh.vertices_stride, 2, 4) || !stride_drawable(mesh.normals_stride, 3, 3) ||
        !stride_drawable(mesh.texcoords_stride, 1, 4))
        report_fatal_error("Object " << name << " has strides " << mesh.vertices_stride << "/"
                                     << mesh.normals_stride << "/" << mesh.texcoords_stride
                                     << " (position/normal/texture coordinate), which cannot be drawn");

    const size_t corners = ivertices.size();
    // An attribute is drawn when the mesh has it; then every corner must say which element.
    auto corner_floats = [&](const char* what, const std::vector<float>& values, const IndexList& indices,
                             int stride) -> size_t {
        if (stride == 0 || values.empty()) return 0;
        if (indices.size() < corners)
            report_fatal_error("Object " << name << " has " << indices.size() << " " << what
                                         << " indices for " << corners << " corners");
        return corners * size_t(stride);
    };
    corner_positions.assign(corner_floats("vertex", mesh.vertices, ivertices, mesh.vertices_stride), 0.0f);
    corner_normals.assign(corner_floats("normal", mesh.normals, inormals, mesh.normals_stride), 0.0f);
    corner_texcoords.assign(
        corner_floats("texture coordinate", mesh.texcoords, itexcoords, mesh.texcoords_stride), 0.0f);
    corner_indices.resize(corners);
    for (size_t c = 0; c < corners; ++c) corner_indices[c] = uint32_t(c);
    positions_bytes = int(4 * corner_positions.size());
    normals_bytes = int(4 * corner_normals.size());
    texcoords_bytes = int(4 * corner_texcoords.size());
    indices_bytes = int(4 * corner_indices.size());
    copy_corner_data();
}

void GeomObject::copy_corner_data() {
    const Mesh& mesh = *mesh_ptr;
    const size_t corners = ivertices.size();
    const std::vector<float>& positions = vertices_deformed.empty() ? mesh.vertices : vertices_deformed;
    const std::vector<float>& normals = normals_deformed.empty() ? mesh.normals : normals_deformed;
    copy_attribute({"Vertex", positions, ivertices, mesh.vertices_stride, corner_positions}, corners, name);
    copy_attribute({"Normal", normals, inormals, mesh.normals_stride, corner_normals}, corners, name);
    copy_attribute(
        {"Texture coordinate", mesh.texcoords, itexcoords, mesh.texcoords_stride, corner_texcoords}, corners,
        name);
}

void GeomObject::sort_by_height() {
    if (z_sorted) return;
    if (mesh_id < 0) report_fatal_error("Failed assert mesh_id >= 0");
    if (mesh_ptr == nullptr) report_fatal_error("mesh_ptr is NULL");
    // The order is written into the corner list, which exists once the object has been drawn; an
    // object sorted before its first draw gets its corner arrays here.
    if (corner_indices.size() != ivertices.size()) build_corner_arrays();
    const Mesh& mesh = *mesh_ptr;
    const size_t stride = size_t(mesh.vertices_stride);
    auto height = [&](int corner) {
        const int vertex = ivertices[size_t(corner)];
        if (stride == 0) return -FAR_AWAY;
        if (vertex < 0 || stride * (size_t(vertex) + 1) > mesh.vertices.size())
            report_fatal_error("Vertex index " << vertex << " out of range in object " << name);
        return mesh.vertices[stride * (size_t(vertex) + 1) - 1];
    };

    sort_keys.clear();
    // Whole triangles only: corners left over at the end keep their place.
    for (size_t t = 0; t + 2 < ivertices.size(); t += 3) {
        float key = -FAR_AWAY;
        for (int j = 0; j < 3; ++j) key = std::max(key, height(int(t) + j));
        sort_keys.push_back({key, int(t)});
    }
    std::sort(sort_keys.begin(), sort_keys.end(), [](const HeightKey& a, const HeightKey& b) {
        return a.key < b.key || (a.key == b.key && a.first_corner < b.first_corner);
    });
    for (size_t s = 0; s < sort_keys.size(); ++s)
        for (size_t j = 0; j < 3; ++j)
            corner_indices[3 * s + j] = uint32_t(sort_keys[s].first_corner) + uint32_t(j);
    z_sorted = true;
    index_dirty = true;
}

void GeomObject::apply_height_cuts() {
    const float range = height_max - height_min;
    const float low = cut_low >= 0.0f ? height_min + range * cut_low : 0.0f;
    const float high = cut_high >= 0.0f ? height_max - range * cut_high : 0.0f;
    cut_cache_low = cut_low;
    cut_cache_high = cut_high;
    const int keys = int(sort_keys.size());
    const int corners = int(ivertices.size());

    // The top cut leaves out the triangles from the highest one down to the first whose key lies
    // below `high`, that one included; all of them when no key from the second one up does.
    skipped_indices_end = 0;
    if (cut_high > 0.0f && keys > 0) {
        int k = keys - 1;
        while (k > 0 && high <= sort_keys[size_t(k)].key) --k;
        skipped_indices_end = corners - 3 * k;
        if (skipped_indices_end > corners)
            report_fatal_error("Failed assert skipped_indices_end <= ivertices.size()");
    }
    // The bottom cut leaves out the triangles below the highest one whose key lies below `low`.
    skipped_indices_start = 0;
    if (cut_low > 0.0f) {
        for (int k = keys - 1; k >= 1; --k) {
            if (low > sort_keys[size_t(k)].key) {
                skipped_indices_start = 3 * k;
                if (skipped_indices_start > corners)
                    report_fatal_error("Failed assert skipped_indices_start <= ivertices.size()");
                break;
            }
        }
    }
    if (skipped_indices_start != start_cache) {
        index_dirty = true;
        start_cache = skipped_indices_start;
    }
}

void GeomObject::explode_corners() {
    if (ivertices.size() % 3 != 0) report_fatal_error("Failed assert 0 == ivertices.size() % 3");
    if (mesh_ptr->vertices_stride != 3) report_fatal_error("Failed assert 3 == mesh_ptr->vertices_stride");
    // Normals and texture coordinates as they are; the positions are moved below.
    copy_corner_data();

    // The centre of the box around every corner's source position.
    Vector low{FAR_AWAY, FAR_AWAY, FAR_AWAY, 1.0f}, high{-FAR_AWAY, -FAR_AWAY, -FAR_AWAY, 1.0f};
    for (size_t c = 0; c < corner_positions.size(); c += 3) {
        low = {std::min(low.x, corner_positions[c]), std::min(low.y, corner_positions[c + 1]),
               std::min(low.z, corner_positions[c + 2]), 1.0f};
        high = {std::max(high.x, corner_positions[c]), std::max(high.y, corner_positions[c + 1]),
                std::max(high.z, corner_positions[c + 2]), 1.0f};
    }
    center = 0.5f * low + 0.5f * high;

    // Each triangle moves rigidly by its first corner's offset from the centre, scaled.
    const float centre[3] = {center.x, center.y, center.z};
    for (size_t t = 0; t + 9 <= corner_positions.size(); t += 9)
        for (size_t j = 0; j < 3; ++j) {
            const float d = (corner_positions[t + j] - centre[j]) * explode_factor;
            for (size_t corner = 0; corner < 3; ++corner) corner_positions[t + 3 * corner + j] += d;
        }
}

bool GeomObject::refresh_corner_data() {
    if (mesh_id < 0) report_fatal_error("Failed assert mesh_id >= 0");
    if (mesh_ptr == nullptr) report_fatal_error("mesh_ptr is NULL");
    if (!vertex_dirty && !index_dirty && !z_sort) return false;

    if (z_sort) {
        // Without a skin and with the cuts of the last build, nothing can have changed.
        if (vertices_deformed.empty() && cut_low == cut_cache_low && cut_high == cut_cache_high) return false;
        if (!vertices_deformed.empty() || height_range_dirty) {
            const Mesh& mesh = *mesh_ptr;
            const size_t stride = size_t(mesh.vertices_stride);
            for (size_t k = 0; stride > 0 && stride * (k + 1) <= mesh.vertices.size(); ++k) {
                height_min = std::min(height_min, mesh.vertices[stride * (k + 1) - 1]);
                height_max = std::max(height_max, mesh.vertices[stride * (k + 1) - 1]);
            }
            height_range_dirty = false;
        }
        if (!z_sorted) report_fatal_error("Failed assert z_sorted");
        apply_height_cuts();
    } else {
        skipped_indices_start = 0;
        skipped_indices_end = 0;
    }

    if (explode)
        explode_corners();
    else
        copy_corner_data();
    return true;
}
