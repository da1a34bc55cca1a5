#pragma once
// Small COLLADA documents for the scene reader's tests and the fuzz harness's seeds.
#include <string>

// A document of `libraries` (library elements, as text) and a visual scene holding `nodes`.
std::string collada_document(const std::string& libraries, const std::string& nodes = "");

// A geometry `id` of one triangle (positions (0,0,0), (1,0,0), (0,1,0)) drawn with `material`
// (no attribute when empty), inside <library_geometries>.
std::string one_triangle_geometry(const std::string& id, const std::string& material = "");

// A source `id` of a float_array holding `values`, read `stride` at a time.
std::string float_source(const std::string& id, const std::string& values, int stride);

// An animation channel `id` on `target` with key times, values (read `stride` at a time, as
// `param_type`) and interpolation names, inside no library.
std::string animation_element(const std::string& id, const std::string& target, const std::string& times,
                              const std::string& values, int stride, const std::string& param_type,
                              const std::string& interpolations);

// One document that holds every kind of element the reader takes: a perspective camera, a point
// and a directional light, a colour effect and a texture effect found through sampler and surface
// parameters, a mesh with a triangles and a polygons element, a skin on two joints, a rotation
// channel and a nested translation channel, and nodes that place a camera, a light, the mesh and
// the skin. The tests of the reader check its values.
std::string collada_sample_document();
