#pragma once
// A scene as the model generator describes it before writing it as a COLLADA document: materials
// (a colour or a picture beside the document), meshes, skins, cameras, point lights, a node tree
// and animation channels on node transforms.
#include <array>
#include <string>
#include <vector>

#include "shapes.h"

namespace model {

using Rgb = std::array<double, 3>;
using Matrix = std::array<double, 16>;  // row-major, as the document writes it

struct MaterialSpec {
    std::string name;
    Rgb colour{};
    std::string picture;  // file beside the document; empty for a plain colour
    Rgb emission{};
    double shininess = 20;
};

struct GeometrySpec {
    std::string name;
    std::string material;
    MeshData mesh;
};

// Bends a geometry by joints: per vertex of the mesh its (joint, weight) influences.
struct SkinSpec {
    std::string name;
    std::string geometry;
    std::vector<std::string> joints;  // node names
    std::vector<Matrix> inverse_binds;
    std::vector<std::vector<std::pair<int, double>>> influences;
};

struct CameraSpec {
    std::string name;
    double yfov = 40;
};

struct LightSpec {
    std::string name;
    Rgb colour{};
};

struct Transform {
    enum Kind { TRANSLATE, ROTATE, MATRIX } kind;
    std::string sid;
    std::vector<double> values;  // x y z | axis x y z and degrees | 16 row-major
};

struct NodeSpec {
    std::string name;
    bool joint = false;
    std::vector<Transform> transforms;
    std::string geometry;  // instance_geometry
    std::string skin;      // instance_controller
    std::string camera;    // instance_camera
    std::string light;     // instance_light
    std::vector<NodeSpec> children;
};

// Keys of one transform element of one node: times in seconds, a value per key (x y z for a
// translation, degrees in x for a rotation about the axis the sid names).
struct ChannelSpec {
    std::string node;
    std::string sid;  // "translate", "rotateX", "rotateY" or "rotateZ"
    std::vector<double> times;
    std::vector<V3> values;
};

struct Document {
    std::vector<MaterialSpec> materials;
    std::vector<GeometrySpec> geometries;
    std::vector<SkinSpec> skins;
    std::vector<CameraSpec> cameras;
    std::vector<LightSpec> lights;
    std::vector<NodeSpec> nodes;  // the visual scene's top level
    std::vector<ChannelSpec> channels;
};

// The document as COLLADA 1.4.1 text, Z up, numbers with six significant digits.
std::string write_collada(const Document& document);

}  // namespace model
