// Geometries: one mesh per geometry with its position, normal and texture-coordinate arrays, and
// one geom object per triangles or polygons element, indexing into them corner by corner.
#include <algorithm>
#include <climits>

#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// The offset of an input when it has one (else `offset` stays), and the corner tuple widened to
// hold it.
void read_input_offset(const TiXmlElement* input, int& offset, Mesh& mesh) {
    // QueryIntAttribute leaves `offset` unchanged when the attribute is missing or not an integer.
    input->QueryIntAttribute("offset", &offset);
    // The stride becomes at least offset + 1. The sum is worked in long long, so an offset of
    // INT_MAX can't overflow before the cap. Offsets 0, 1 and 2 give stride 3; a kept offset of -1
    // changes nothing.
    mesh.stride = int(std::min<long long>(std::max<long long>(mesh.stride, (long long)offset + 1), INT_MAX));
}

// read_geometries calls this only for a mesh's first primitive element, so every geom object of
// the mesh shares these offsets and this stride.
void read_primitive_inputs(const TiXmlElement* primitive, Mesh& mesh) {
    for_each_child(primitive, "input", [&](const TiXmlElement* input) {
        const std::string semantic = attribute(input, "semantic");
        if (semantic == "VERTEX") {
            mesh.vertex_source = reference_id(attribute(input, "source"));
            read_input_offset(input, mesh.offvertex, mesh);
        } else if (semantic == "NORMAL") {
            mesh.normal_source = reference_id(attribute(input, "source"));
            read_input_offset(input, mesh.offnormal, mesh);
        } else if (semantic == "TEXCOORD") {
            mesh.texcoord_source = reference_id(attribute(input, "source"));
            read_input_offset(input, mesh.offtexcoord, mesh);
        } else if (semantic == "COLOR") {
            // The offset is discarded, but widening the stride keeps the other offsets picking the
            // right entries.
            int offset = -1;  // colours are not drawn, but they take their place in the tuple
            read_input_offset(input, offset, mesh);
        } else {
            report_fatal_error("Unimplemented input type " << semantic);
        }
    });
}

// The stride is left as it was when the accessor lacks the attribute. Values are appended to
// `values`. An empty or missing float_array is fatal.
void read_source(const TiXmlElement* source, std::vector<float>& values, int& stride) {
    const TiXmlElement* accessor = child(child(source, "technique_common"), "accessor");
    if (accessor == nullptr) report_fatal_error("Failed to retrieve accessor src_el!");
    scan_int(accessor->Attribute("stride"), stride);
    const std::vector<float> read = parse_float_list(text_of(child(source, "float_array")));
    if (read.empty()) report_fatal_error("Failed to parse source");
    values.insert(values.end(), read.begin(), read.end());
}

// Ids are lower-cased like the reference ids they are compared with. Positions match either the
// VERTEX input's source or the vertices element's POSITION source, and a source matching no id is
// skipped.
void read_sources(const TiXmlElement* mesh_element, Mesh& mesh) {
    for_each_child(mesh_element, "source", [&](const TiXmlElement* source) {
        const std::string id = lower_case(attribute(source, "id"));
        if (id == mesh.vertex_source || id == mesh.position_source)
            read_source(source, mesh.vertices, mesh.vertices_stride);
        else if (id == mesh.normal_source)
            read_source(source, mesh.normals, mesh.normals_stride);
        else if (id == mesh.texcoord_source)
            read_source(source, mesh.texcoords, mesh.texcoords_stride);
    });
}

// The indices at `offset` of each corner tuple of `stride` indices.
std::vector<int32_t> select_corners(const std::vector<int32_t>& indices, int offset, int stride) {
    // Picks each index whose position modulo stride equals offset. Indices 0 1 2 3 4 5 with stride
    // 3 and offset 1 give {1, 4}. A trailing partial tuple still gives up its entries.
    std::vector<int32_t> selected;
    for (size_t i = 0; i < indices.size(); ++i)
        if (static_cast<long long>(i % size_t(stride)) == offset) selected.push_back(indices[i]);
    return selected;
}

// Member pointers let one loop fill all three index lists.
struct IndexInput {
    IndexList GeomObject::*list;
    int Mesh::*offset;
    const char* list_name;    // as the failed polygon assertion quotes them
    const char* offset_name;  //
};

constexpr IndexInput INDEX_INPUTS[] = {
    {&GeomObject::ivertices, &Mesh::offvertex, "ivertices", "offvertex"},
    {&GeomObject::inormals, &Mesh::offnormal, "inormals", "offnormal"},
    {&GeomObject::itexcoords, &Mesh::offtexcoord, "itexcoords", "offtexcoord"},
};

// One polygon's corners as a fan of triangles around its first corner.
void append_fan(const std::vector<int32_t>& corners, const IndexInput& input, IndexList& out) {
    // Fewer than three corners is fatal. Five corners give (0,1,2), (0,2,3) and (0,3,4): n corners
    // make n - 2 triangles.
    if (corners.size() <= 2)
        report_fatal_error("Failed assert parse_indices_from_polygons_string( &geom_object->"
                           << input.list_name << ", ind_el->GetText(), geom_object->mesh_ptr->"
                           << input.offset_name << ", geom_object->mesh_ptr->stride )");
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        out.push_back(corners[0]);
        out.push_back(corners[k]);
        out.push_back(corners[k + 1]);
    }
}

// The drawing code reads every corner's entries without checking them, so each list must be as
// long as the vertex list and stay inside its array.
void check_indices(const GeomObject& object, const IndexList& indices, const char* kind, const char* kinds,
                   const std::vector<float>& values, int stride) {
    if (indices.size() != object.ivertices.size())
        report_fatal_error("Mesh " << object.name << " has " << object.ivertices.size()
                                   << " vertex indices but " << indices.size() << " " << kind << " indices");
    // Counts whole tuples of `stride` floats: 24 floats at stride 3 make 8, so indices 0 to 7
    // pass. A stride of zero or less leaves no valid index.
    const long long count = stride > 0 ? (long long)(values.size() / size_t(stride)) : 0;
    for (int32_t index : indices)
        if (index < 0 || index >= count)
            report_fatal_error("Mesh " << object.name << " has " << kind << " index " << index << " but only "
                                       << count << " " << kinds);
}

// Builds one geom object for the scene's last mesh, so read_geometries must have pushed that mesh
// first. The object takes the mesh's name, which bind_geometry matches against instance urls.
void read_geom_object(const TiXmlElement* primitive, bool polygons, ColladaScene& scene) {
    auto object = std::make_unique<GeomObject>();
    object->mesh_id = int(scene.meshes.size() - 1);
    object->mesh_ptr = scene.meshes.back().get();
    const Mesh& mesh = *object->mesh_ptr;
    object->name = mesh.name;
    // Without a material attribute the symbol keeps its default until bind_geometry resolves it.
    if (has_attribute(primitive, "material"))
        object->material_symbol = lower_case(attribute(primitive, "material"));

    const TiXmlElement* ind_el = child(primitive, "p");
    fatal_null_check(ind_el);
    // Every p element adds to the same lists. For polygons each p is one polygon, fanned into
    // triangles; for triangles the corners are copied as they stand.
    for_each_child(primitive, "p", [&](const TiXmlElement* p) {
        const std::vector<int32_t> indices = parse_int_list(text_of(p));
        for (const IndexInput& input : INDEX_INPUTS) {
            const int offset = mesh.*input.offset;
            // An offset of -1 skips that input, so its list stays empty and is not checked below.
            if (offset == -1) continue;
            const std::vector<int32_t> corners = select_corners(indices, offset, mesh.stride);
            IndexList& list = (*object).*input.list;
            if (polygons)
                append_fan(corners, input, list);
            else
                list.insert(list.end(), corners.begin(), corners.end());
        }
    });

    check_indices(*object, object->ivertices, "vertex", "vertices", mesh.vertices, mesh.vertices_stride);
    if (!object->inormals.empty())
        check_indices(*object, object->inormals, "normal", "normals", mesh.normals, mesh.normals_stride);
    if (!object->itexcoords.empty())
        check_indices(*object, object->itexcoords, "texture coordinate", "texture coordinates",
                      mesh.texcoords, mesh.texcoords_stride);
    scene.geom_objects.push_back(std::move(object));
}

}  // namespace

// The mesh is pushed before its primitives are read, so read_geom_object finds it last. `m` stays
// valid after the move because the object itself never moves.
void read_geometries(const TiXmlElement* library, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* geometry) {
        const TiXmlElement* mesh_element = first_child(geometry);
        auto mesh = std::make_unique<Mesh>();
        mesh->name = lower_case(attribute(geometry, "id"));
        Mesh& m = *mesh;
        scene.meshes.push_back(std::move(mesh));

        // This element is optional. When present, its first child must be a POSITION input, whose
        // source read_sources then looks for.
        if (const TiXmlElement* vertices = child(mesh_element, "vertices")) {
            const TiXmlElement* vert_el = first_child(vertices);
            const std::string tag = vert_el != nullptr ? vert_el->Value() : "";
            if (tag != "input") report_fatal_error("Unexpected vert_el in vertices: " << tag);
            const std::string semantic = attribute(vert_el, "semantic");
            if (semantic != "POSITION")
                report_fatal_error(
                    "Uhm, got input semantic other than POSITION from a vertices vert_el: " << semantic);
            m.position_source = reference_id(attribute(vert_el, "source"));
        }

        // Only the first triangles element, or else the first polygons element, supplies the
        // inputs. Inputs are read before sources because read_sources matches the ids they set.
        const TiXmlElement* primitive = child(mesh_element, "triangles");
        if (primitive == nullptr) primitive = child(mesh_element, "polygons");
        if (primitive == nullptr)
            report_fatal_error("Found neither triangles nor polygons in mesh " << m.name);
        read_primitive_inputs(primitive, m);
        read_sources(mesh_element, m);

        for_each_child(mesh_element, "triangles",
                       [&](const TiXmlElement* p) { read_geom_object(p, false, scene); });
        for_each_child(mesh_element, "polygons",
                       [&](const TiXmlElement* p) { read_geom_object(p, true, scene); });
    });
}

}  // namespace collada
