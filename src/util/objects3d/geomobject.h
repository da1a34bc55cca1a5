#pragma once
// One drawable: one mesh drawn with one material, corner by corner through index lists, plus its
// draw buffers: an array buffer with the geometry expanded per corner and an element buffer with
// the corners in draw order, optionally in order of height with cut-offs or exploded. Building the
// corner arrays, the height order, the cut ranges and the explode offsets needs no GL
// (draw_buffers.cpp); creating and filling the buffer objects is the GL layer
// (draw_buffers_gl.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "util/math/matrix.h"
#include "util/math/vector.h"
#include "util/objects3d/index_list.h"

struct Mesh;

struct GeomObject {
    // Changing a setting marks the draw data for rebuild only when the value really changes, so
    // that scenes may call these every frame.
    void set_explode(bool on);
    void set_explode_factor(float factor);
    // Clamped to 0..1.
    void set_cut_low(float fraction);
    void set_cut_high(float fraction);
    // Switching on computes the height order (once).
    void set_z_sort(bool on);

    // For a skinned object, once: the deformed arrays start as copies of the mesh's, and each mesh
    // vertex lists the normal of every corner that uses it (duplicates kept).
    void prepare_deformation();

    // The triangles in order of their highest corner (the last coordinate of its position in the
    // mesh, never the skinned copy), computed once; builds the corner arrays first if they are
    // not there yet.
    void sort_by_height();
    // The corner arrays from the mesh or its skinned copy, every corner in its own order. Fatal
    // on strides the draw cannot take and on indices outside the mesh's arrays.
    void build_corner_arrays();
    // What update_buffers does before it uploads: the height cuts and the explode offsets applied
    // to the corner arrays. False when nothing needs uploading.
    bool refresh_corner_data();

    // GL layer. Both buffers made and filled from the corner arrays (built first when needed);
    // false when the GL gave no buffer name.
    bool create_buffers();
    // GL layer. refresh_corner_data, then the dirty parts uploaded. Needs create_buffers first.
    bool update_buffers();
    // GL layer. The array buffer when vertex_dirty, the element buffer from skipped_indices_start
    // on when index_dirty; each flag is cleared by its upload.
    void upload();

    bool enabled = true;
    std::string name;  // its mesh's geometry id; several objects of one mesh share it
    std::string material_symbol = "dummy";
    // Per corner, in units of the mesh's strides: vertex, normal and texture coordinate.
    IndexList ivertices;
    IndexList inormals;
    IndexList itexcoords;
    int mesh_id = -1;
    int material_index = 0;
    bool textured = false;                 // drawn with the material's diffuse texture
    Mesh* mesh_ptr = nullptr;              // meshes[mesh_id] of its scene once set
    std::vector<float> vertices_deformed;  // skinned copy of the mesh's vertices
    std::vector<float> normals_deformed;
    std::vector<IndexList> normals_from_vertex;  // per mesh vertex: the normals its corners use
    int skipped_indices_start = 0;               // corners left out of the height-sorted order
    int skipped_indices_end = 0;
    Matrix object_matrix;  // multiplied onto the node transform when drawn

    // The corner arrays and the index order must be rebuilt and uploaded before the next draw.
    bool vertex_dirty = true;
    bool index_dirty = true;

    bool z_sort = false;  // triangles in order of height, with cut-off ranges
    bool z_sorted = false;
    float cut_low = -1.0f;  // fractions of the height range cut away; negative: off
    float cut_high = -50.0f;
    float height_min = 1e9f;  // scanned on demand
    float height_max = -1e9f;
    bool explode = false;  // every triangle moved away from center
    float explode_factor = 1.0f;
    Vector center{0.0f, 0.0f, 0.0f, 1.0f};

    // Draw buffers. The array buffer holds all positions, then all normals, then all texture
    // coordinates, tightly packed floats; the element buffer 32-bit corner numbers.
    unsigned int vertex_buffer = 0;  // GL buffer names
    unsigned int index_buffer = 0;
    bool buffer_allocated = false;        // the array buffer's storage exists
    unsigned uploads = 0;                 // counts the uploads: data drawn from the buffers changed
    std::vector<float> corner_positions;  // vertices_stride floats per corner
    std::vector<float> corner_normals;
    std::vector<float> corner_texcoords;
    std::vector<uint32_t> corner_indices;  // draw order
    int positions_bytes = 0;
    int normals_bytes = 0;
    int texcoords_bytes = 0;
    int indices_bytes = 0;
    // One per triangle: its highest corner and its first corner, in height order once sorted.
    struct HeightKey {
        float key;
        int first_corner;
    };
    std::vector<HeightKey> sort_keys;
    bool height_range_dirty = true;  // height_min and height_max still to be scanned
    // The cut values and start of the last build, so that unchanged cuts cost nothing.
    float cut_cache_low = -1.0f;
    float cut_cache_high = -50.0f;
    int start_cache = 0;

private:
    // Positions, normals and texture coordinates of every corner copied again from their sources
    // (the skinned copies where there are any), positions moved by explode when it is on.
    void copy_corner_data();
    void explode_corners();
    // skipped_indices_start and skipped_indices_end from the height order and the cut values.
    void apply_height_cuts();
};
