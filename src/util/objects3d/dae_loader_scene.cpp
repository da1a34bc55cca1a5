// The visual scene: its node tree below the root, each node's transform elements and the
// geometries, skins, cameras and lights it instantiates; then every skin's joint names resolved
// to nodes.
#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// Walks the node tree depth first. It adds each node to scene.nodes, composes the node's
// transforms and binds what the node instantiates by index.
class NodeWalk {
public:
    explicit NodeWalk(ColladaScene& scene) : scene_(scene) {}

    // Children are visited in document order, so transforms compose in that order. A camera or
    // light sees only the transforms that come before it in its node.
    void walk(Node& node, const TiXmlElement* element) {
        for_each_child(element, [&](const TiXmlElement* c) { visit(node, c); });
    }

private:
    // Unlisted tags are ignored. `v` starts at zero, so missing numbers read as 0: scale "2 2"
    // scales z by 0. A rotate element lists the axis first, but its angle is passed first.
    void visit(Node& node, const TiXmlElement* c) {
        const std::string tag = c->Value();
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (tag == "node") {
            add_node(node, c);
        } else if (tag == "translate") {
            scan_floats(text_of(c), v, 3);
            node.matrix.translate(v[0], v[1], v[2]);
        } else if (tag == "scale") {
            scan_floats(text_of(c), v, 3);
            node.matrix.scale(v[0], v[1], v[2]);
        } else if (tag == "rotate") {
            scan_floats(text_of(c), v, 4);
            node.matrix.rotate(v[3], v[0], v[1], v[2]);
        } else if (tag == "matrix") {
            // Replaces everything this node's earlier transform elements built; values the text
            // lacks come from the identity matrix.
            node.matrix = parse_matrix(text_of(c));
        } else if (tag == "instance_geometry") {
            bind_geometry(node, reference_id(attribute(c, "url")), c);
        } else if (tag == "instance_controller") {
            bind_controllers(node, reference_id(attribute(c, "url")), c);
        } else if (tag == "instance_camera") {
            bind_cameras(node, reference_id(attribute(c, "url")));
        } else if (tag == "instance_light") {
            bind_lights(node, reference_id(attribute(c, "url")));
        }
    }

    // A node's index is its position in scene.nodes. It is pushed before its children are walked,
    // so every parent's index is below its children's. Nodes without an id all share the name
    // default_node.
    void add_node(Node& parent, const TiXmlElement* c) {
        if (parent.this_index < 0) report_fatal_error("Failed assert node->this_index >= 0");
        auto node = std::make_unique<Node>(parent.this_index);
        node->name = lower_case(has_attribute(c, "id") ? attribute(c, "id") : "default_node");
        node->joint_depth = parent.joint_depth + (attribute(c, "type") == "JOINT" ? 1 : 0);
        // Animations are matched by target name, so they must be read before the visual scene.
        for (size_t a = 0; a < scene_.animations.size(); ++a)
            if (scene_.animations[a]->target == node->name) node->animations.push_back(int(a));
        node->this_index = int(scene_.nodes.size());
        parent.children.push_back(node->this_index);
        Node& added = *node;
        scene_.nodes.push_back(std::move(node));
        walk(added, c);
    }

    // The transform of `node` from the first node below the root down, as it stands so far.
    Matrix world_transform(const Node& node) const {
        // Parents are followed while the index is above 0, so the root's matrix is left out. For
        // node 5 under node 2 under the root, the chain is {5, 2} and the result is M2 * M5.
        std::vector<const Node*> chain;  // node first
        for (const Node* n = &node; n->this_index > 0; n = scene_.nodes[size_t(n->parent)].get())
            chain.push_back(n);
        Matrix world;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) world = world * (*it)->matrix;
        return world;
    }

    // Binds every geom object of geometry `url` to `node`; returns the last one's index.
    int bind_geometry(Node& node, const std::string& url, const TiXmlElement* instance) {
        // This is null without a bind_material, and then the symbol is looked up unchanged.
        const TiXmlElement* bindings = child(child(instance, "bind_material"), "technique_common");
        int last = -1;
        for (size_t i = 0; i < scene_.geom_objects.size(); ++i) {
            GeomObject& object = *scene_.geom_objects[i];
            if (object.name != url) continue;
            node.objects.push_back(int(i));
            last = int(i);
            // A binding whose symbol matches replaces the symbol with its target, so "#Wood" gives
            // "wood".
            for_each_child(bindings, "instance_material", [&](const TiXmlElement* binding) {
                if (lower_case(attribute(binding, "symbol")) == object.material_symbol)
                    object.material_symbol = reference_id(attribute(binding, "target"));
            });
            // When the name isn't found, the lookup retries with "-material" appended, and the
            // suffix stays in the symbol.
            int material = find_material(object.material_symbol);
            if (material < 0) {
                object.material_symbol += "-material";
                material = find_material(object.material_symbol);
            }
            if (material < 0)
                report_fatal_error("Couldn't find material \"" << object.material_symbol
                                                               << "\" entry for object \"" << object.name
                                                               << "\". Corrupt file?");
            object.material_index = material;
            // The object is drawn textured only when it has texture coordinates and its material
            // has a diffuse texture.
            object.textured =
                !object.itexcoords.empty() && !scene_.materials[size_t(material)]->diff_tex_fname.empty();
        }
        if (last < 0)
            report_fatal_error("    Warning: couldn't find matching geometry for "
                               << url << ". Probably unsupported polygon description type\n");
        return last;
    }

    int find_material(const std::string& name) const {
        for (size_t m = 0; m < scene_.materials.size(); ++m)
            if (scene_.materials[m]->name == name) return int(m);
        return -1;
    }

    // Every controller with this id is recorded and its skin_source geometry is bound. The check
    // and deformation setup then run once, for the last matching controller's last bound geom
    // object.
    void bind_controllers(Node& node, const std::string& url, const TiXmlElement* instance) {
        int last = -1;
        const Controller* skin = nullptr;
        for (size_t c = 0; c < scene_.controllers.size(); ++c) {
            const Controller& controller = *scene_.controllers[c];
            if (controller.id != url) continue;
            node.controllers.push_back(int(c));
            last = bind_geometry(node, controller.skin_source, instance);
            skin = &controller;
        }
        if (skin == nullptr) report_fatal_error("    Warning: couldn't find matching controller for " << url);
        GeomObject& object = *scene_.geom_objects[size_t(last)];
        check_skin(*skin, object);
        object.prepare_deformation();
    }

    // Skinning reads every (joint, weight) pair, the joint's inverse bind matrix and the vertex it
    // moves without checking them.
    static void check_skin(const Controller& skin, const GeomObject& object) {
        const Mesh& mesh = *object.mesh_ptr;
        // Counts whole vertices: 30 floats at stride 3 make 10.
        const size_t vertex_count =
            mesh.vertices_stride > 0 ? mesh.vertices.size() / size_t(mesh.vertices_stride) : 0;
        if (skin.vcounts.size() > vertex_count)
            report_fatal_error("Controller " << skin.id << " weighs " << skin.vcounts.size()
                                             << " vertices of mesh " << mesh.name << ", which has "
                                             << vertex_count);
        // `v` holds flattened (joint, weight) index pairs, and `pair` counts those used so far.
        // Comparing against the remaining count avoids computing pair + count. With 5 pairs,
        // counts {2, 2, 1} fit, but {2, 2, 2} fail at the third, since 2 > 5 - 4.
        size_t pair = 0;
        for (int32_t count : skin.vcounts) {
            if (count < 0 || size_t(count) > skin.v.size() / 2 - pair)
                report_fatal_error("Controller " << skin.id
                                                 << " has fewer (joint, weight) pairs than its counts");
            for (const size_t end = pair + size_t(count); pair < end; ++pair) {
                const int32_t joint = skin.v[2 * pair], weight = skin.v[2 * pair + 1];
                // A joint index must fit both the joint list and the inverse bind matrices.
                if (joint < 0 || size_t(joint) >= skin.joints.size() ||
                    size_t(joint) >= skin.inv_bind_matrices.size())
                    report_fatal_error("Controller " << skin.id << " names joint " << joint << " of "
                                                     << skin.joints.size() << " joints and "
                                                     << skin.inv_bind_matrices.size() << " bind matrices");
                if (weight < 0 || size_t(weight) >= skin.weights.size())
                    report_fatal_error("Controller " << skin.id << " names weight " << weight << " of "
                                                     << skin.weights.size());
            }
        }
    }

    void bind_cameras(Node& node, const std::string& url) {
        bool found = false;
        for (size_t c = 0; c < scene_.cameras.size(); ++c) {
            if (scene_.cameras[c]->get_name() != url) continue;
            node.cameras.push_back(int(c));
            // Each camera with this name gets the inverse of the node's world transform as it
            // stands so far.
            scene_.cameras[c]->set_matrix(world_transform(node).inverse());
            found = true;
        }
        if (!found) report_fatal_error("Couldn't find matching camera for " << url << ". Corrupt file?");
    }

    void bind_lights(Node& node, const std::string& url) {
        bool found = false;
        for (size_t l = 0; l < scene_.lights.size(); ++l) {
            if (scene_.lights[l]->get_name() != url) continue;
            node.lights.push_back(int(l));
            const Matrix world = world_transform(node);
            // matrix_from_rows stores entries column by column, so entries 12 to 14 are the last
            // column; w = 1 makes the position a point.
            scene_.lights[l]->set_position(Vector{world[12], world[13], world[14], 1.0f});
            found = true;
        }
        if (!found) report_fatal_error("Couldn't find matching light for " << url << ". Corrupt file?");
    }

    ColladaScene& scene_;
};

// Each joint name is checked against every node, and a later node with the same name overwrites an
// earlier match. It is fatal only when none of the controller's names matches.
void resolve_joints(ColladaScene& scene) {
    for (size_t ctrl = 0; ctrl < scene.controllers.size(); ++ctrl) {
        Controller& controller = *scene.controllers[ctrl];
        bool any = false;
        for (size_t j = 0; j < controller.joint_strings.size(); ++j)
            for (const auto& node : scene.nodes)
                if (node->name == controller.joint_strings[j]) {
                    controller.joints[j] = node->this_index;
                    any = true;
                }
        if (!any) report_fatal_error("    Couldn't look up joint strings!\n");
        if (controller.joint_strings.size() != controller.joints.size())
            report_fatal_error(
                "Failed assert controllers[ ctrl ]->joint_strings.size() == controllers[ ctrl "
                "]->joints.size()");
    }
}

}  // namespace

// Only the library's first child is walked, into the root at scene.nodes[0]. Cameras, lights,
// materials, geom objects, controllers and animations must be read before this. Joints are
// resolved once every node exists.
void read_visual_scene(const TiXmlElement* library, ColladaScene& scene) {
    const TiXmlElement* scene_element = first_child(library);
    fatal_null_check(scene_element);
    NodeWalk(scene).walk(*scene.nodes[0], scene_element);
    resolve_joints(scene);
}

}  // namespace collada
