#pragma once
// One drawable: one mesh drawn with one material, corner by corner through index lists, plus the
// per-object settings of the draw buffers (height order with cut-offs, explode).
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
    // For a skinned object, once: the deformed arrays start as copies of the mesh's, and each mesh
    // vertex lists the normal of every corner that uses it (duplicates kept).
    void prepare_deformation();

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
};
