/*
 * Builds COLLADA 1.4.1 test documents as plain strings by concatenation, with no XML library and
 * no escaping of the pieces passed in. The helpers nest: one_triangle_geometry uses float_source
 * for its positions, and its output can be passed as `libraries` to collada_document, which places
 * it before a single visual scene. animation_element's output sits in no library element, so it
 * needs wrapping before it goes into a document. The fixed sample document is written out whole as
 * one raw string.
 */
#include "collada_documents.h"

// Everything in `libraries` lands between the COLLADA root and <library_visual_scenes>, so it must
// be whole elements; with the default empty `nodes` the scene "Scene" holds no node.
std::string collada_document(const std::string& libraries, const std::string& nodes) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           libraries + "\n<library_visual_scenes><visual_scene id=\"Scene\">" + nodes +
           "</visual_scene></library_visual_scenes>\n</COLLADA>\n";
}

// The float_array gets the id `id`-array, and the accessor points at it with a leading '#'.
// Neither carries a count attribute, and the accessor has one unnamed float param whatever the
// stride. For example, id "T-pos" with stride 3 gives an array "T-pos-array" read as triples.
std::string float_source(const std::string& id, const std::string& values, int stride) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\">" + values +
           "</float_array><technique_common><accessor source=\"#" + id + "-array\" stride=\"" +
           std::to_string(stride) + "\"><param type=\"float\"/></accessor></technique_common></source>";
}

// Derives every id from `id`: the positions source is `id`-pos and the vertices element is
// `id`-vtx, which the single VERTEX input at offset 0 refers to. The index list 0 1 2 takes the
// three position triples in order, so "G" yields the ids G-pos, G-pos-array and G-vtx.
std::string one_triangle_geometry(const std::string& id, const std::string& material) {
    // The leading space is part of the attribute, so "<triangles" followed by the empty string
    // stays well formed.
    const std::string material_attribute = material.empty() ? "" : " material=\"" + material + "\"";
    return "<library_geometries><geometry id=\"" + id + "\"><mesh>" +
           float_source(id + "-pos", "0 0 0 1 0 0 0 1 0", 3) + "<vertices id=\"" + id +
           "-vtx\"><input semantic=\"POSITION\" source=\"#" + id + "-pos\"/></vertices><triangles" +
           material_attribute + "><input semantic=\"VERTEX\" source=\"#" + id +
           "-vtx\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry></library_geometries>";
}

// Writes three sources, a sampler that joins them as INPUT, OUTPUT and INTERPOLATION, and a
// channel that points the sampler at `target`. With id "A", the sources are A-in, A-out and
// A-interp, the sampler is A-sampler, and the channel's source is #A-sampler.
std::string animation_element(const std::string& id, const std::string& target, const std::string& times,
                              const std::string& values, int stride, const std::string& param_type,
                              const std::string& interpolations) {
    // Shared builder for the three sources: `array` picks float_array or Name_array, and `s` and
    // `type` become the accessor's stride and param type. The accessor count is written as 1 in
    // every source, whatever `text` holds.
    auto source = [&](const std::string& suffix, const std::string& array, const std::string& text, int s,
                      const std::string& type) {
        const std::string source_id = id + "-" + suffix;
        return "<source id=\"" + source_id + "\"><" + array + " id=\"" + source_id + "-array\">" + text +
               "</" + array + "><technique_common><accessor source=\"#" + source_id +
               "-array\" count=\"1\" stride=\"" + std::to_string(s) + "\"><param type=\"" + type +
               "\"/></accessor></technique_common></source>";
    };
    // Key times are always read one float at a time, and interpolation names one name at a time;
    // only the output source takes the caller's stride and param type.
    return "<animation id=\"" + id + "\">" + source("in", "float_array", times, 1, "float") +
           source("out", "float_array", values, stride, param_type) +
           source("interp", "Name_array", interpolations, 1, "name") + "<sampler id=\"" + id +
           "-sampler\"><input semantic=\"INPUT\" source=\"#" + id +
           "-in\"/><input semantic=\"OUTPUT\" source=\"#" + id +
           "-out\"/><input semantic=\"INTERPOLATION\" source=\"#" + id +
           "-interp\"/></sampler><channel source=\"#" + id + "-sampler\" target=\"" + target +
           "\"/></animation>";
}

// In the Box mesh each index in <p> is read under three inputs with offsets 0, 1 and 2. The
// triangles' list 0 0 0 1 0 1 2 0 2 therefore names the corners (position 0, normal 0, uv 0), (1,
// 0, 1) and (2, 0, 2), and the polygons' list adds (3, 0, 3) for a four-corner face. All corners
// share the one normal 0 0 1. The Skin-geo triangle has two inputs, so 0 0 1 1 2 0 pairs positions
// 0, 1 and 2 with normals 0, 1 and 0. Materials are named by the symbols RedSym and WoodSym, which
// BoxNode binds to targets.
std::string collada_sample_document() {
    // The skin's vertex_weights read JOINT at offset 0 and WEIGHT at offset 1, and vcount 1 2 1
    // splits v into one, two and one pairs. Vertex 0 gets joint 0 with weight 1, vertex 1 gets
    // joints 0 and 1 with 0.5 each, and vertex 2 gets joint 1 with weight 1. The first inverse
    // bind matrix translates x by -1 and the second translates y by -2. Turn keys the angles 0, 90
    // and 180 at times 0, 1 and 2. Slide, nested inside another animation, moves from (0, 0, 0) at
    // time 0 to (3, 2, 1) at time 4. BoxNode's matrix places the box at (5, 6, 7).
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Z_UP</up_axis></asset>
  <library_cameras>
    <camera id="Cam"><optics><technique_common><perspective>
      <yfov>40</yfov><znear>0.5</znear><zfar>300</zfar>
    </perspective></technique_common></optics></camera>
  </library_cameras>
  <library_lights>
    <light id="Lamp"><technique_common><point>
      <color>1 0.5 0.25</color>
      <constant_attenuation>2</constant_attenuation>
      <linear_attenuation>0.5</linear_attenuation>
      <quadratic_attenuation>0.25</quadratic_attenuation>
    </point></technique_common></light>
    <light id="Sun"><technique_common><directional><color>0.5 0.5 0.5</color></directional></technique_common></light>
  </library_lights>
  <library_images>
    <image id="Wood_png"><init_from>textures\Wood.PNG</init_from></image>
  </library_images>
  <library_materials>
    <material id="Red"><instance_effect url="#Red-fx"/></material>
    <material id="Wood-material"><instance_effect url="#Wood-fx"/></material>
  </library_materials>
  <library_effects>
    <effect id="Red-fx"><profile_COMMON><technique sid="common"><phong>
      <emission><color>0 0 0 1</color></emission>
      <ambient><color>0.2 0 0 1</color></ambient>
      <diffuse><color>0.8 0 0 1</color></diffuse>
      <specular><color>1 1 1 1</color></specular>
      <shininess><float>500</float></shininess>
    </phong></technique></profile_COMMON></effect>
    <effect id="Wood-fx"><profile_COMMON>
      <newparam sid="Wood-surface"><surface type="2D"><init_from>Wood_png</init_from></surface></newparam>
      <newparam sid="Wood-sampler"><sampler2D><source>Wood-surface</source></sampler2D></newparam>
      <technique sid="common"><lambert>
        <ambient><color>0.3 0.4 0.6 1</color></ambient>
        <diffuse><texture texture="Wood-sampler" texcoord="UV"/></diffuse>
      </lambert></technique>
    </profile_COMMON></effect>
  </library_effects>
  <library_geometries>
    <geometry id="Box"><mesh>
      <source id="Box-pos">
        <float_array id="Box-pos-array" count="12">
		0 0 0
		1 0 0
		1 1 0
		0 1 0
        </float_array>
        <technique_common><accessor source="#Box-pos-array" count="4" stride="3"/></technique_common>
      </source>
      <source id="Box-nrm">
        <float_array id="Box-nrm-array" count="3">0 0 1</float_array>
        <technique_common><accessor source="#Box-nrm-array" count="1" stride="3"/></technique_common>
      </source>
      <source id="Box-uv">
        <float_array id="Box-uv-array" count="8">0 0 1 0 1 1 0 1</float_array>
        <technique_common><accessor source="#Box-uv-array" count="4" stride="2"/></technique_common>
      </source>
      <vertices id="Box-vtx"><input semantic="POSITION" source="#Box-pos"/></vertices>
      <triangles material="RedSym" count="1">
        <input semantic="VERTEX" source="#Box-vtx" offset="0"/>
        <input semantic="NORMAL" source="#Box-nrm" offset="1"/>
        <input semantic="TEXCOORD" source="#Box-uv" offset="2" set="0"/>
        <p>0 0 0 1 0 1 2 0 2</p>
      </triangles>
      <polygons material="WoodSym" count="1">
        <input semantic="VERTEX" source="#Box-vtx" offset="0"/>
        <input semantic="NORMAL" source="#Box-nrm" offset="1"/>
        <input semantic="TEXCOORD" source="#Box-uv" offset="2" set="0"/>
        <p>0 0 0 1 0 1 2 0 2 3 0 3</p>
      </polygons>
    </mesh></geometry>
    <geometry id="Skin-geo"><mesh>
      <source id="Skin-pos">
        <float_array id="Skin-pos-array" count="9">0 0 0 2 0 0 0 2 0</float_array>
        <technique_common><accessor source="#Skin-pos-array" count="3" stride="3"/></technique_common>
      </source>
      <source id="Skin-nrm">
        <float_array id="Skin-nrm-array" count="6">0 0 1 0 0 -1</float_array>
        <technique_common><accessor source="#Skin-nrm-array" count="2" stride="3"/></technique_common>
      </source>
      <vertices id="Skin-vtx"><input semantic="POSITION" source="#Skin-pos"/></vertices>
      <triangles count="1">
        <input semantic="VERTEX" source="#Skin-vtx" offset="0"/>
        <input semantic="NORMAL" source="#Skin-nrm" offset="1"/>
        <p>0 0 1 1 2 0</p>
      </triangles>
    </mesh></geometry>
  </library_geometries>
  <library_controllers>
    <controller id="Skin"><skin source="#Skin-geo">
      <bind_shape_matrix>1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1</bind_shape_matrix>
      <source id="Skin-joints">
        <Name_array id="Skin-joints-array" count="2">Bone1 Bone2</Name_array>
        <technique_common><accessor source="#Skin-joints-array" count="2"><param name="JOINT" type="name"/></accessor></technique_common>
      </source>
      <source id="Skin-bind">
        <float_array id="Skin-bind-array" count="32">1 0 0 -1 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 -2 0 0 1 0 0 0 0 1</float_array>
        <technique_common><accessor source="#Skin-bind-array" count="2" stride="16"/></technique_common>
      </source>
      <source id="Skin-weights">
        <float_array id="Skin-weights-array" count="2">1 0.5</float_array>
        <technique_common><accessor source="#Skin-weights-array" count="2"/></technique_common>
      </source>
      <joints>
        <input semantic="JOINT" source="#Skin-joints"/>
        <input semantic="INV_BIND_MATRIX" source="#Skin-bind"/>
      </joints>
      <vertex_weights count="3">
        <input semantic="JOINT" source="#Skin-joints" offset="0"/>
        <input semantic="WEIGHT" source="#Skin-weights" offset="1"/>
        <vcount>1 2 1</vcount>
        <v>0 0 0 1 1 1 1 0</v>
      </vertex_weights>
    </skin></controller>
  </library_controllers>
  <library_animations>
    <animation id="Turn">
      <source id="Turn-in">
        <float_array id="Turn-in-array" count="3">0 1 2</float_array>
        <technique_common><accessor source="#Turn-in-array" count="3"><param name="TIME" type="float"/></accessor></technique_common>
      </source>
      <source id="Turn-out">
        <float_array id="Turn-out-array" count="3">0 90 180</float_array>
        <technique_common><accessor source="#Turn-out-array" count="3"><param name="ANGLE" type="float"/></accessor></technique_common>
      </source>
      <source id="Turn-interp">
        <Name_array id="Turn-interp-array" count="3">LINEAR LINEAR BEZIER</Name_array>
        <technique_common><accessor source="#Turn-interp-array" count="3"><param name="INTERPOLATION" type="name"/></accessor></technique_common>
      </source>
      <sampler id="Turn-sampler">
        <input semantic="INPUT" source="#Turn-in"/>
        <input semantic="OUTPUT" source="#Turn-out"/>
        <input semantic="INTERPOLATION" source="#Turn-interp"/>
      </sampler>
      <channel source="#Turn-sampler" target="Bone1/rotateY.ANGLE"/>
    </animation>
    <animation id="Slide"><animation id="Slide-inner">
      <source id="Slide-in">
        <float_array id="Slide-in-array" count="2">0 4</float_array>
        <technique_common><accessor source="#Slide-in-array" count="2"><param name="TIME" type="float"/></accessor></technique_common>
      </source>
      <source id="Slide-out">
        <float_array id="Slide-out-array" count="6">0 0 0 3 2 1</float_array>
        <technique_common><accessor source="#Slide-out-array" count="2" stride="3"><param name="X" type="float"/></accessor></technique_common>
      </source>
      <source id="Slide-interp">
        <Name_array id="Slide-interp-array" count="2">LINEAR LINEAR</Name_array>
        <technique_common><accessor source="#Slide-interp-array" count="2"><param name="INTERPOLATION" type="name"/></accessor></technique_common>
      </source>
      <sampler id="Slide-sampler">
        <input semantic="INPUT" source="#Slide-in"/>
        <input semantic="OUTPUT" source="#Slide-out"/>
        <input semantic="INTERPOLATION" source="#Slide-interp"/>
      </sampler>
      <channel source="#Slide-sampler" target="Bone2/translate"/>
    </animation></animation>
  </library_animations>
  <library_visual_scenes>
    <visual_scene id="Scene">
      <node id="CamNode"><translate>0 0 5</translate><instance_camera url="#Cam"/></node>
      <node id="LampNode">
        <translate>1 2 3</translate>
        <rotate>0 0 2 90</rotate>
        <instance_light url="#Lamp"/>
        <node id="LampChild"><scale>2 3 4</scale></node>
      </node>
      <node id="BoxNode">
        <matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>
        <instance_geometry url="#Box"><bind_material><technique_common>
          <instance_material symbol="RedSym" target="#Red"/>
          <instance_material symbol="WoodSym" target="#Wood"/>
        </technique_common></bind_material></instance_geometry>
      </node>
      <node id="Bone1" type="JOINT"><node id="Bone2" type="JOINT"/></node>
      <node id="SkinNode"><instance_controller url="#Skin"/></node>
    </visual_scene>
  </library_visual_scenes>
</COLLADA>
)";
}
