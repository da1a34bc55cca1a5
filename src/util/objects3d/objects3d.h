#pragma once
// One 3D scene: cameras, lights, animations, materials, skins, meshes, drawable objects and the
// node tree that places them, each kind in a flat list that the scene owns. Records refer to each
// other by index into those lists; nothing is ever removed. The records and their queries need no
// GL (tms_objects3d_core); what reaches the GL through lights and shader programs is the GL layer
// (tms_objects3d). Main thread only.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/camera/camera.h"
#include "util/light/light.h"
#include "util/math/matrix.h"
#include "util/math/vector.h"
#include "util/objects3d/animation.h"
#include "util/objects3d/controller.h"
#include "util/objects3d/geomobject.h"
#include "util/objects3d/material.h"
#include "util/objects3d/mesh.h"
#include "util/objects3d/node.h"

class FBO;
class Mirror;
class ShaderLibrary;
class ShaderProgram;
class Texture;

// Shader slots: one program per kind of pass.
constexpr int OBJ_SHADER_NOTEX = 0;
constexpr int OBJ_SHADER_TEXTURE = 1;
constexpr int OBJ_SHADER_SHADOW_DEPTHWRITE = 2;
constexpr int OBJ_SHADER_SHADOW_AMBIENT = 3;
constexpr int OBJ_SHADER_SHADOW_AMBIENT_TEX = 4;
constexpr int OBJ_SHADER_SHADOW_LIGHTING = 5;
constexpr int OBJ_SHADER_SHADOW_LIGHTING_TEX = 6;
constexpr int OBJ_SHADER_NOLIGHT = 7;
constexpr int OBJ_SHADER_NOLIGHT_TEX = 8;
constexpr int OBJ_SHADER_BLUR = 9;
constexpr int OBJ_SHADER_COUNT = 10;

// The shader-library program that set_shaders puts in each slot, in slot order.
constexpr std::array<const char*, OBJ_SHADER_COUNT> OBJ_SHADER_PROGRAMS = {
    "multi_material_notex",
    "multi_material_tex",
    "shadow_depthwrite",
    "shadow_ambient",
    "shadow_ambient_tex",
    "shadow_cube_single_material_notex",
    "shadow_cube_single_material_tex",
    "none_material_notex",
    "none_material_tex",
    "blur",
};

// A scene file is a COLLADA document: its name ends in ".dae", in any case. Other names load
// nothing.
bool is_collada_file_name(const std::string& file_name);

struct BoundingBox {
    Vector min, max;
};

class Objects3D {
public:
    Objects3D();
    ~Objects3D();
    // `master` refers to the scene itself, and other scenes refer to it.
    Objects3D(const Objects3D&) = delete;
    Objects3D& operator=(const Objects3D&) = delete;

    // GL layer. Loads a scene file (a name ending in ".dae", in any case; any other name loads
    // nothing and returns false): from its compiled entries when the datafile is in read mode,
    // otherwise from the COLLADA document, whose compiled entries a build run adds to the
    // container. Then the scene is posed at time 0, drawn once without shadows and fitted
    // (fit_to_loaded_records). The name is kept in file_name either way.
    bool load(const std::string& name);

    // Computes animation_length first if it is not known yet.
    void set_looping(bool on);
    // The last key time over all animations, -1 without keys; stored in animation_length.
    float compute_animation_length();

    // The scene at `time` seconds (wrapped into the animation's length when looping, held at 0
    // before the start otherwise): every animated node's matrix rebuilt from its channels, the
    // cameras and lights on those nodes moved with them, then, unless skip_skinning, every skin
    // whose joints moved recomputed into its object's deformed arrays.
    void update(float time, bool skip_skinning);

    // cur_cam <- index when it names a camera, else -1.
    void set_current_camera(int index);

    // GL layer. Stores the drawing size and aspect and passes them on to every attached scene,
    // then sizes every light's shadow faces.
    void set_viewport(int width, int height, float aspect);
    // GL layer. Shadows on or off for every light; on, each light makes its cube map.
    void set_shadows(bool on);

    // Slot `type` of 0..OBJ_SHADER_COUNT - 1 (fatal otherwise); null: the fixed-function pipeline.
    void set_shader(int type, ShaderProgram* program);
    // GL layer. Every slot from the library, as OBJ_SHADER_PROGRAMS names them.
    void set_shaders(const ShaderLibrary& library);

    // A new object drawing `mesh` with `material`, covering every vertex, normal and texture
    // coordinate in array order. A mesh or material not yet in the scene is appended, and the
    // scene owns it from then on: it must have been made with new (a prefab's release()).
    GeomObject* create_object(Mesh* mesh, Material* material);
    // A new node holding `object` under `parent` (the master node when null), made first if the
    // scene has none. An object not yet in the scene is appended and owned, as in create_object.
    Node* add_object(GeomObject* object, Node* parent = nullptr);

    // Every node named `name` (compared in lower case) shown or hidden; fatal when none is.
    void set_node_visible(const std::string& name, bool visible);
    // m <- m * (the node's world transform), the root's matrix first.
    void world_matrix(int node_index, Matrix& m) const;

    // The box around the vertices of every node named `name` and all nodes below them (every node
    // when no name is given), in world space, skinned positions where there are any. Attached
    // scenes add the nodes of the same name of their own. Fatal when no node matched.
    BoundingBox get_bounding_box(const std::optional<std::string>& name, bool include_attached) const;
    Vector get_center(const std::optional<std::string>& name, bool include_attached) const;
    // The length of the box's diagonal, attached scenes included.
    float get_size(const std::optional<std::string>& name) const;

    // The same setting on every geom object (GeomObject's setters).
    void set_explode(bool on);
    void set_explode_factor(float factor);
    void set_cut_low(float fraction);
    void set_cut_high(float fraction);
    // Switching on computes each object's height order.
    void set_z_sort(bool on);

    // GL layer. Draws the scene through the master's current camera (see objects3d_render.cpp):
    // without shadows every light on the fixed-function units at once; with shadows an ambient
    // pass, then per light its depth cube map and its contribution added. Then the glow, when
    // enabled. Leaves the modelview matrix as it found it.
    void render(bool shadows);
    // GL layer. The subtree at `node` (a node of this scene) in draw mode `mode` (OBJ_DRAW_*), for
    // the master's light `light_index` in the shadow passes.
    void draw_node(const Node& node, int mode, int light_index);
    // GL layer. One geom object with its material, texture and draw buffers, under the current
    // program.
    void draw_object(int object_index, int mode);
    // GL layer. The master's lights on GL_LIGHT0 onwards, the others off.
    void apply_lights();

    // What a load does once the records are in place and the scene has been drawn once: every
    // light's shadow range and attenuation fitted to the whole scene, the first camera made
    // current and, with animations, looping on.
    void fit_to_loaded_records();

    std::vector<std::unique_ptr<Camera>> cameras;
    std::vector<std::unique_ptr<Light>> lights;
    std::string file_name;  // as given to load; also names its compiled entries
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Controller>> controllers;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<GeomObject>> geom_objects;
    std::vector<std::unique_ptr<Node>> nodes;  // nodes[0] is the root after a load
    Node* master_node = nullptr;
    std::array<ShaderProgram*, OBJ_SHADER_COUNT> shaders{};  // not owned
    float animation_length = -1.0f;                          // seconds; negative: not known yet
    bool looping = false;                                    // update wraps time by animation_length
    int cur_cam = -1;
    int viewport_width = -1;
    int viewport_height = -1;
    float aspect = -1.0f;
    // Render options.
    bool use_camera = true;
    bool glow_enabled = false;
    bool shadow_cull_front = true;
    // The scene whose camera, lights and shaders draw this one; normally itself.
    Objects3D* master = this;
    // Scenes that follow this one's viewport and bounding box; not owned.
    std::vector<Objects3D*> attached_scenes;
    std::vector<Mirror*> mirrors;  // drawn with the scene; not owned
    std::shared_ptr<FBO> glow_fbo;

    // A digest of all that the depth cube map of `light` is drawn from (the light's place, range
    // and map; every node's transform and visibility and every object's transform, state,
    // transparency, buffers and their uploads). Equal digests draw equal faces, so a render keeps
    // the faces when the digest is the one they were drawn with. 0 (never kept) with mirrors.
    std::uint64_t depth_pass_signature(const Light& light) const;
    // Textures the loaders made for the materials, kept for the scene's lifetime.
    std::vector<std::shared_ptr<Texture>> textures;

private:
    void draw_node(const Node& node, int mode, int light_index, size_t depth);
    // The program of `mode` for `object` bound with its uniforms, or the fixed-function pipeline.
    void bind_program(int mode, const GeomObject& object, int light_index);
    // The scene, the attached scenes and the mirrors in one draw mode.
    void draw_all(int mode, int light_index);
    void render_mirrors(bool shadows);
    void render_with_shadows();
    void render_without_shadows();
    // The glow target filled with the emissive look of everything; then added, blurred.
    void render_glow();
    void composite_glow();
    // The master's current camera; fatal when cur_cam names none.
    Camera& current_camera();

    // The node pass: node_index, then its children, `depth` levels below the master node.
    void update_node(int node_index, float time, size_t depth);
    // The skinning pass of one node; nothing for a node without a skin.
    void skin_node(const Node& node);
    // Widens `box` with this scene's own matching nodes; true if any matched.
    bool widen_box(const std::optional<std::string>& name, BoundingBox& box) const;
    // The same for the subtree at node_index, `depth` levels below the master node.
    bool widen_box(int node_index, const std::optional<std::string>& name, bool matched, size_t depth,
                   BoundingBox& box) const;
};

// GL layer. Makes the textures the scene's documents named, each distinct file once in the order
// given (the texture's own fatal report when one can't be loaded), keeps them in scene.textures and points
// every material whose diffuse or glow file name is one of them at it. The COLLADA reader leaves the file
// names in the materials (and every name in ColladaScene::texture_files) for this step.
void load_scene_textures(Objects3D& scene, const std::vector<std::string>& texture_files);
