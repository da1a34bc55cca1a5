/*
 * Turns a model::Document into COLLADA 1.4.1 text in one pass over a string stream. write() emits
 * the libraries in a fixed order (cameras, lights, images, materials, effects, geometries,
 * controllers, animations), then the visual scene's node tree, and returns the whole text.
 * Elements refer to each other by ids made from spec names plus a suffix such as -image,
 * -material, -effect, -mesh or -skin, so each name must be unique within its kind. Names and
 * picture paths are written as they are, so they must need no XML escaping. A node or skin naming
 * a geometry that is not in the document makes the write throw std::runtime_error.
 */
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "collada_document.h"

namespace model {
namespace {

// %.6g keeps six significant digits, so 0.1234567 becomes "0.123457" and 1e-7 becomes "1e-07"; the
// + 0.0 and the "-0" check both turn a negative zero into "0".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value + 0.0);  // + 0.0: never "-0"
    return std::string(text) == "-0" ? "0" : text;
}

// Formats each element and separates them with single spaces, with no space at either end; an
// empty range gives an empty string. It serves both std::array (Rgb, Matrix) and vectors.
template <typename Range, typename Format>
std::string joined(const Range& values, Format format) {
    std::string text;
    for (const auto& value : values) {
        if (!text.empty()) text += ' ';
        text += format(value);
    }
    return text;
}

std::string numbers(const std::vector<double>& values) { return joined(values, number); }

// Holds a reference to the document, which must outlive it, and builds the text in out_;
// write_collada makes a fresh Writer for each document.
class Writer {
public:
    explicit Writer(const Document& document) : doc_(document) {}

    std::string write() {
        out_
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
            << "  <asset>\n    <unit name=\"meter\" meter=\"1\"/>\n    <up_axis>Z_UP</up_axis>\n  </asset>\n";
        cameras();
        lights();
        images();
        materials();
        effects();
        geometries();
        controllers();
        animations();
        out_ << "  <library_visual_scenes>\n    <visual_scene id=\"scene\" name=\"scene\">\n";
        // Top-level nodes start at indent level 3, six spaces, inside visual_scene; each child
        // nests one level deeper.
        for (const NodeSpec& node : doc_.nodes) this->node(node, 3);
        out_ << "    </visual_scene>\n  </library_visual_scenes>\n"
             << "  <scene>\n    <instance_visual_scene url=\"#scene\"/>\n  </scene>\n</COLLADA>\n";
        return out_.str();
    }

private:
    // Only yfov comes from the spec: every camera gets aspect 1.77778 (16:9), znear 0.1 and zfar
    // 100. The camera id is its bare name, which instance_camera refers to as "#name".
    void cameras() {
        out_ << "  <library_cameras>\n";
        for (const CameraSpec& camera : doc_.cameras)
            out_ << "    <camera id=\"" << camera.name << "\" name=\"" << camera.name << "\">\n"
                 << "      <optics><technique_common><perspective><yfov>" << number(camera.yfov)
                 << "</yfov><aspect_ratio>1.77778</aspect_ratio><znear>0.1</znear><zfar>100</zfar>"
                 << "</perspective></technique_common></optics>\n    </camera>\n";
        out_ << "  </library_cameras>\n";
    }

    // Each light is a point light with constant attenuation 1 and no linear or quadratic term, so
    // its strength does not fall off with distance. Like cameras, its id is its bare name.
    void lights() {
        out_ << "  <library_lights>\n";
        for (const LightSpec& light : doc_.lights)
            out_ << "    <light id=\"" << light.name << "\" name=\"" << light.name << "\">\n"
                 << "      <technique_common><point><color>" << joined(light.colour, number)
                 << "</color><constant_attenuation>1</constant_attenuation><linear_attenuation>0"
                 << "</linear_attenuation><quadratic_attenuation>0</quadratic_attenuation></point>"
                 << "</technique_common>\n    </light>\n";
        out_ << "  </library_lights>\n";
    }

    // Only materials with a picture get an image; its id, name-image, is what the effect's surface
    // reads via init_from.
    void images() {
        out_ << "  <library_images>\n";
        for (const MaterialSpec& material : doc_.materials)
            if (!material.picture.empty())
                out_ << "    <image id=\"" << material.name << "-image\"><init_from>" << material.picture
                     << "</init_from></image>\n";
        out_ << "  </library_images>\n";
    }

    void materials() {
        out_ << "  <library_materials>\n";
        for (const MaterialSpec& material : doc_.materials)
            out_ << "    <material id=\"" << material.name << "-material\"><instance_effect url=\"#"
                 << material.name << "-effect\"/></material>\n";
        out_ << "  </library_materials>\n";
    }

    // A picture material chains image -> surface (name-surface) -> sampler2D (name-sampler), and
    // its diffuse is a texture on that sampler with texcoord "uv"; a plain material uses its
    // colour as diffuse. Every colour gets alpha 1 appended, and specular is always 0.3 grey. For
    // a plain colour (1, 0.5, 0) the ambient is 0.3 times it: "0.3 0.15 0 1".
    void effects() {
        out_ << "  <library_effects>\n";
        for (const MaterialSpec& m : doc_.materials) {
            const std::string& n = m.name;
            out_ << "    <effect id=\"" << n << "-effect\">\n      <profile_COMMON>\n";
            if (!m.picture.empty())
                out_ << "        <newparam sid=\"" << n << "-surface\"><surface type=\"2D\"><init_from>" << n
                     << "-image</init_from></surface></newparam>\n"
                     << "        <newparam sid=\"" << n << "-sampler\"><sampler2D><source>" << n
                     << "-surface</source></sampler2D></newparam>\n";
            // A picture's colour comes from the picture: the reader doubles the ambient for it.
            const Rgb ambient = m.picture.empty()
                                    ? Rgb{m.colour[0] * 0.3, m.colour[1] * 0.3, m.colour[2] * 0.3}
                                    : Rgb{0.5, 0.5, 0.5};
            out_ << "        <technique sid=\"common\">\n          <phong>\n"
                 << "            <emission><color>" << joined(m.emission, number) << " 1</color></emission>\n"
                 << "            <ambient><color>" << joined(ambient, number) << " 1</color></ambient>\n";
            if (m.picture.empty())
                out_ << "            <diffuse><color>" << joined(m.colour, number)
                     << " 1</color></diffuse>\n";
            else
                out_ << "            <diffuse><texture texture=\"" << n
                     << "-sampler\" texcoord=\"uv\"/></diffuse>\n";
            out_ << "            <specular><color>0.3 0.3 0.3 1</color></specular>\n"
                 << "            <shininess><float>" << number(m.shininess) << "</float></shininess>\n"
                 << "          </phong>\n        </technique>\n      </profile_COMMON>\n    </effect>\n";
        }
        out_ << "  </library_effects>\n";
    }

    // Writes a float_array and an accessor over it; indent counts levels of two spaces. A float4x4
    // param covers 16 values, otherwise each param is one value, and count is the value count
    // divided by the stride (integer division). Example: 4 positions are 12 values with stride 3,
    // giving count 4.
    void source(const std::string& id, const std::vector<double>& values,
                const std::vector<std::string>& params, const std::string& type, int indent) {
        const std::string pad(indent * 2, ' ');
        const size_t stride = type == "float4x4" ? 16 : params.size();
        out_ << pad << "<source id=\"" << id << "\">\n"
             << pad << "  <float_array id=\"" << id << "-array\" count=\"" << values.size() << "\">"
             << numbers(values) << "</float_array>\n"
             << pad << "  <technique_common><accessor source=\"#" << id << "-array\" count=\""
             << values.size() / stride << "\" stride=\"" << stride << "\">";
        for (const std::string& param : params)
            out_ << "<param name=\"" << param << "\" type=\"" << type << "\"/>";
        out_ << "</accessor></technique_common>\n" << pad << "</source>\n";
    }

    // The names are joined with spaces, so a joint name containing a space would read back as two
    // names. The fixed eight-space indent places it inside a skin.
    void names_source(const std::string& id, const std::vector<std::string>& names,
                      const std::string& param) {
        out_ << "        <source id=\"" << id << "\">\n          <Name_array id=\"" << id
             << "-array\" count=\"" << names.size() << "\">"
             << joined(names, [](const std::string& s) { return s; }) << "</Name_array>\n"
             << "          <technique_common><accessor source=\"#" << id << "-array\" count=\""
             << names.size() << "\" stride=\"1\"><param name=\"" << param
             << "\" type=\"name\"/></accessor></technique_common>\n"
             << "        </source>\n";
    }

    // Positions, normals and uvs are flattened into float lists. Each triangle corner uses one
    // index for all three inputs (offsets 0, 1 and 2), so the mesh's positions, normals and uvs
    // must be parallel arrays of equal length.
    void geometries() {
        out_ << "  <library_geometries>\n";
        for (const GeometrySpec& g : doc_.geometries) {
            const std::string id = g.name + "-mesh";
            std::vector<double> positions, normals, uvs;
            for (const V3& p : g.mesh.positions) positions.insert(positions.end(), {p.x, p.y, p.z});
            for (const V3& n : g.mesh.normals) normals.insert(normals.end(), {n.x, n.y, n.z});
            for (const Uv& t : g.mesh.uvs) uvs.insert(uvs.end(), {t[0], t[1]});
            out_ << "    <geometry id=\"" << id << "\" name=\"" << g.name << "\">\n      <mesh>\n";
            source(id + "-positions", positions, {"X", "Y", "Z"}, "float", 4);
            source(id + "-normals", normals, {"X", "Y", "Z"}, "float", 4);
            source(id + "-uvs", uvs, {"S", "T"}, "float", 4);
            out_ << "        <vertices id=\"" << id << "-vertices\"><input semantic=\"POSITION\" source=\"#"
                 << id << "-positions\"/></vertices>\n"
                 << "        <triangles material=\"" << g.material << "-material\" count=\""
                 << g.mesh.triangles.size() / 3 << "\">\n"
                 << "          <input semantic=\"VERTEX\" source=\"#" << id << "-vertices\" offset=\"0\"/>\n"
                 << "          <input semantic=\"NORMAL\" source=\"#" << id << "-normals\" offset=\"1\"/>\n"
                 << "          <input semantic=\"TEXCOORD\" source=\"#" << id
                 << "-uvs\" offset=\"2\" set=\"0\"/>\n"
                 << "          <p>"
                 << joined(g.mesh.triangles,
                           [](int i) {
                               // Index 5 becomes "5 5 5": the same slot in the vertices, normals
                               // and uvs.
                               return std::to_string(i) + ' ' + std::to_string(i) + ' ' + std::to_string(i);
                           })
                 << "</p>\n        </triangles>\n      </mesh>\n    </geometry>\n";
        }
        out_ << "  </library_geometries>\n";
    }

    // The bind shape matrix is always identity. vcount holds each vertex's number of influences. v
    // holds, per influence, the joint index and then that weight's index into the flattened
    // weights, which is the running count of weights pushed so far. For influences
    // {{(0,0.7),(1,0.3)},{(1,1)}} this gives vcount "2 1", v "0 0 1 1 1 2" and weights "0.7 0.3
    // 1".
    void controllers() {
        out_ << "  <library_controllers>\n";
        for (const SkinSpec& s : doc_.skins) {
            const std::string id = s.name + "-skin";
            out_ << "    <controller id=\"" << id << "\">\n      <skin source=\"#" << s.geometry
                 << "-mesh\">\n"
                 << "        <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n";
            names_source(id + "-joints", s.joints, "JOINT");
            std::vector<double> binds, weights;
            for (const Matrix& m : s.inverse_binds) binds.insert(binds.end(), m.begin(), m.end());
            std::string vcount, v;
            for (const auto& influences : s.influences) {
                vcount += (vcount.empty() ? "" : " ") + std::to_string(influences.size());
                for (const auto& [joint, weight] : influences) {
                    v +=
                        (v.empty() ? "" : " ") + std::to_string(joint) + ' ' + std::to_string(weights.size());
                    weights.push_back(weight);
                }
            }
            // Each inverse bind matrix adds 16 values, so the accessor count is the number of
            // matrices, one per entry of joints.
            source(id + "-bind_poses", binds, {"TRANSFORM"}, "float4x4", 4);
            source(id + "-weights", weights, {"WEIGHT"}, "float", 4);
            out_ << "        <joints><input semantic=\"JOINT\" source=\"#" << id << "-joints\"/>"
                 << "<input semantic=\"INV_BIND_MATRIX\" source=\"#" << id << "-bind_poses\"/></joints>\n"
                 << "        <vertex_weights count=\"" << s.influences.size() << "\">\n"
                 << "          <input semantic=\"JOINT\" source=\"#" << id << "-joints\" offset=\"0\"/>\n"
                 << "          <input semantic=\"WEIGHT\" source=\"#" << id << "-weights\" offset=\"1\"/>\n"
                 << "          <vcount>" << vcount << "</vcount>\n          <v>" << v << "</v>\n"
                 << "        </vertex_weights>\n      </skin>\n    </controller>\n";
        }
        out_ << "  </library_controllers>\n";
    }

    // The animation id is node-sid. A translation keeps x y z per key (stride 3); a rotation keeps
    // only v.x as the angle. Every key is LINEAR. The target is "node/sid", plus ".ANGLE" for
    // rotations, and it resolves because each node's sid is its name. For node "arm" and sid
    // "rotateZ", the id is "arm-rotateZ" and the target is "arm/rotateZ.ANGLE".
    void animations() {
        out_ << "  <library_animations>\n";
        for (const ChannelSpec& c : doc_.channels) {
            const std::string id = c.node + "-" + c.sid;
            const bool translation = c.sid == "translate";
            std::vector<double> values;
            for (const V3& v : c.values)
                if (translation)
                    values.insert(values.end(), {v.x, v.y, v.z});
                else
                    values.push_back(v.x);
            out_ << "    <animation id=\"" << id << "\">\n";
            source(id + "-input", c.times, {"TIME"}, "float", 3);
            source(id + "-output", values,
                   translation ? std::vector<std::string>{"X", "Y", "Z"} : std::vector<std::string>{"ANGLE"},
                   "float", 3);
            out_ << "      <source id=\"" << id << "-interpolation\">\n        <Name_array id=\"" << id
                 << "-interpolation-array\" count=\"" << c.times.size() << "\">"
                 << joined(c.times, [](double) { return std::string("LINEAR"); }) << "</Name_array>\n"
                 << "        <technique_common><accessor source=\"#" << id
                 << "-interpolation-array\" count=\"" << c.times.size()
                 << "\" stride=\"1\"><param name=\"INTERPOLATION\" type=\"name\"/></accessor>"
                 << "</technique_common>\n      </source>\n"
                 << "      <sampler id=\"" << id << "-sampler\">\n"
                 << "        <input semantic=\"INPUT\" source=\"#" << id << "-input\"/>\n"
                 << "        <input semantic=\"OUTPUT\" source=\"#" << id << "-output\"/>\n"
                 << "        <input semantic=\"INTERPOLATION\" source=\"#" << id << "-interpolation\"/>\n"
                 << "      </sampler>\n      <channel source=\"#" << id << "-sampler\" target=\"" << c.node
                 << "/" << c.sid << (translation ? "" : ".ANGLE") << "\"/>\n    </animation>\n";
        }
        out_ << "  </library_animations>\n";
    }

    // symbol and target are both name-material, the same string the triangles' material attribute
    // carries, so the binding matches. The extra two spaces nest it inside the instance element.
    void bound_material(const std::string& material, int indent) {
        const std::string pad(indent * 2, ' ');
        out_ << pad << "  <bind_material><technique_common><instance_material symbol=\"" << material
             << "-material\" target=\"#" << material << "-material\"/></technique_common></bind_material>\n";
    }

    // Linear search returning the first geometry with that name; if there is none it throws, which
    // ends write_collada without a result.
    const std::string& material_of(const std::string& geometry) const {
        for (const GeometrySpec& g : doc_.geometries)
            if (g.name == geometry) return g.material;
        throw std::runtime_error("no geometry named " + geometry);
    }

    // The node's id, name and sid are all its name, and animation targets address it through the
    // sid. Transforms are written in list order, since order decides how they compose.
    void node(const NodeSpec& n, int indent) {
        const std::string pad(indent * 2, ' ');
        out_ << pad << "<node id=\"" << n.name << "\" name=\"" << n.name << "\" sid=\"" << n.name
             << "\" type=\"" << (n.joint ? "JOINT" : "NODE") << "\">\n";
        // Indexed by Transform::Kind, so the order must match TRANSLATE, ROTATE, MATRIX.
        static const char* const TAGS[] = {"translate", "rotate", "matrix"};
        for (const Transform& t : n.transforms)
            out_ << pad << "  <" << TAGS[t.kind] << " sid=\"" << t.sid << "\">" << numbers(t.values) << "</"
                 << TAGS[t.kind] << ">\n";
        if (!n.geometry.empty()) {
            out_ << pad << "  <instance_geometry url=\"#" << n.geometry << "-mesh\">\n";
            bound_material(material_of(n.geometry), indent);
            out_ << pad << "  </instance_geometry>\n";
        }
        // Every skin whose name matches is written, and no match writes nothing. skeleton points
        // at the skin's first joint, so a skin used here needs at least one joint.
        if (!n.skin.empty()) {
            for (const SkinSpec& s : doc_.skins)
                if (s.name == n.skin) {
                    out_ << pad << "  <instance_controller url=\"#" << s.name << "-skin\">\n"
                         << pad << "    <skeleton>#" << s.joints.front() << "</skeleton>\n";
                    bound_material(material_of(s.geometry), indent);
                    out_ << pad << "  </instance_controller>\n";
                }
        }
        if (!n.camera.empty()) out_ << pad << "  <instance_camera url=\"#" << n.camera << "\"/>\n";
        if (!n.light.empty()) out_ << pad << "  <instance_light url=\"#" << n.light << "\"/>\n";
        for (const NodeSpec& child : n.children) node(child, indent + 1);
        out_ << pad << "</node>\n";
    }

    const Document& doc_;
    std::ostringstream out_;
};

}  // namespace

// Writer is built fresh and discarded, so each call starts with an empty stream.
std::string write_collada(const Document& document) { return Writer(document).write(); }

}  // namespace model
