// Skin controllers: the joints by name (resolved to nodes once the visual scene is read), their
// weights, the (joint, weight) pairs of each vertex and the bind matrices.
#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// A bind matrix is sixteen floats.
constexpr size_t MATRIX_VALUES = 16;

// Semantics are compared exactly as written, in capitals, and any other semantic is fatal. This
// runs for both <joints> and <vertex_weights> into the same controller, so a repeated WEIGHT or
// INV_BIND_MATRIX keeps the later source.
void read_skin_inputs(const TiXmlElement* element, Controller& controller) {
    for_each_child(element, "input", [&](const TiXmlElement* input) {
        const std::string semantic = attribute(input, "semantic");
        if (semantic == "JOINT") {
            // The joint list of <joints> has no offset; the one of the weights names the source.
            if (input->QueryIntAttribute("offset", &controller.joint_offset) == TIXML_SUCCESS)
                controller.joint_source = reference_id(attribute(input, "source"));
        } else if (semantic == "WEIGHT") {
            controller.weight_source = reference_id(attribute(input, "source"));
            // Without an offset attribute, weight_offset stays -1.
            input->QueryIntAttribute("offset", &controller.weight_offset);
        } else if (semantic == "INV_BIND_MATRIX") {
            controller.bind_matrix_source = reference_id(attribute(input, "source"));
        } else {
            report_fatal_error("Unimplemented input type " << semantic);
        }
    });
}

// The child `tag` of the skin's `parent`, which must be there: the report quotes the lookup.
#define REQUIRED_CHILD(parent, tag, quoted_lookup)                           \
    [&]() {                                                                  \
        const TiXmlElement* found_ = (parent)->FirstChildElement(tag);       \
        if (found_ == nullptr) report_fatal_error(quoted_lookup " is NULL"); \
        return found_;                                                       \
    }()

const char* float_array_text(const TiXmlElement* src_el) {
    return text_of(REQUIRED_CHILD(src_el, "float_array", "src_el->FirstChildElement( \"float_array\" )"));
}

void read_skin_source(const TiXmlElement* src_el, Controller& controller) {
    const std::string id = lower_case(attribute(src_el, "id"));
    // The accessor must be there, although nothing is read from it.
    if (child(child(src_el, "technique_common"), "accessor") == nullptr)
        report_fatal_error("Accessor not found in source element " << id);
    // The lowercased id is matched against the sources named by the inputs; a source matching none
    // of them is skipped.
    if (id == controller.joint_source) {
        const TiXmlElement* names =
            REQUIRED_CHILD(src_el, "Name_array", "src_el->FirstChildElement( \"Name_array\" )");
        for (std::string& name : parse_name_list(text_of(names))) {
            controller.joint_strings.push_back(std::move(name));
            // Joint 0 is a placeholder for each name until the names are resolved to nodes. The
            // two lists are kept parallel.
            controller.joints.push_back(0);
        }
        if (controller.joints.size() != controller.joint_strings.size())
            report_fatal_error("Failed assert controller->joints.size() == controller->joint_strings.size()");
    } else if (id == controller.weight_source) {
        const std::vector<float> weights = parse_float_list(float_array_text(src_el));
        // Appended rather than assigned, so a second source with the weight id adds its values
        // after the first.
        controller.weights.insert(controller.weights.end(), weights.begin(), weights.end());
    } else if (id == controller.bind_matrix_source) {
        const std::vector<float> values = parse_scanned_float_list(float_array_text(src_el));
        // Numbers short of a whole matrix at the end are dropped; for example, 40 numbers give two
        // matrices.
        for (size_t k = 0; k + MATRIX_VALUES <= values.size(); k += MATRIX_VALUES)
            controller.inv_bind_matrices.push_back(matrix_from_rows(&values[k]));
    }
}

void read_controller(const TiXmlElement* el_skin, Controller& controller) {
    controller.skin_source = reference_id(attribute(el_skin, "source"));
    // This is optional; without it, the controller keeps its default-constructed matrix.
    if (const TiXmlElement* bind_shape = el_skin->FirstChildElement("bind_shape_matrix"))
        controller.bind_shape_matrix = parse_matrix(text_of(bind_shape));
    const TiXmlElement* joints =
        REQUIRED_CHILD(el_skin, "joints", "el_skin->FirstChildElement( \"joints\" )");
    const TiXmlElement* weights =
        REQUIRED_CHILD(el_skin, "vertex_weights", "el_skin->FirstChildElement( \"vertex_weights\" )");
    // The order matters: <joints>' JOINT input has no offset and sets nothing, so joint_source and
    // joint_offset come from <vertex_weights>, and the sources below are matched against them.
    read_skin_inputs(joints, controller);
    read_skin_inputs(weights, controller);
    controller.vcounts = parse_int_list(text_of(
        REQUIRED_CHILD(weights, "vcount",
                       "el_skin->FirstChildElement( \"vertex_weights\" )->FirstChildElement( \"vcount\" )")));
    controller.v = parse_int_list(text_of(REQUIRED_CHILD(
        weights, "v", "el_skin->FirstChildElement( \"vertex_weights\" )->FirstChildElement( \"v\" )")));
    // At least one source must exist; the element found is not otherwise used.
    REQUIRED_CHILD(el_skin, "source", "el_skin->FirstChildElement( \"source\" )");
    for_each_child(el_skin, "source",
                   [&](const TiXmlElement* src_el) { read_skin_source(src_el, controller); });
}

}  // namespace

void read_controllers(const TiXmlElement* library, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* element) {
        const TiXmlElement* el_skin = element->FirstChildElement("skin");
        if (el_skin == nullptr) return;  // a morph or another kind: not read
        auto controller = std::make_unique<Controller>();
        // The id is lowercased; an element without one gets an empty id.
        controller->id = lower_case(attribute(element, "id"));
        read_controller(el_skin, *controller);
        scene.controllers.push_back(std::move(controller));
    });
}

}  // namespace collada
