// Cameras and lights: one record per child of their library, whatever its tag.
#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// A "%f" value of an optional element; absent or unreadable keeps `value`.
void read_scalar(const TiXmlElement* element, float& value) { scan_floats(text_of(element), &value, 1); }

// "%f %f %f" with alpha 1 as the light's ambient, diffuse and specular colour, when it has one.
void read_light_colour(const TiXmlElement* light_type, Light& light) {
    const TiXmlElement* color = child(light_type, "color");
    if (color == nullptr) return;
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    scan_floats(text_of(color), rgb, 3);
    const Color colour{rgb[0], rgb[1], rgb[2], 1.0f};
    light.set_ambient(colour);
    light.set_diffuse(colour);
    light.set_specular(colour);
}

}  // namespace

void read_cameras(const TiXmlElement* library, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* element) {
        auto camera = std::make_unique<Camera>();
        camera->set_name(attribute(element, "id"));
        const TiXmlElement* perspective =
            child(child(child(element, "optics"), "technique_common"), "perspective");
        if (perspective == nullptr)
            report_fatal_error("No camera perspective info found for camera " << camera->get_name());
        read_scalar(child(perspective, "yfov"), camera->yfov);
        read_scalar(child(perspective, "xfov"), camera->xfov);
        read_scalar(child(perspective, "znear"), camera->znear);
        read_scalar(child(perspective, "zfar"), camera->zfar);
        scene.cameras.push_back(std::move(camera));
    });
}

void read_lights(const TiXmlElement* library, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* element) {
        auto light = std::make_unique<Light>();
        light->set_name(attribute(element, "id"));
        const TiXmlElement* technique = child(element, "technique_common");
        if (const TiXmlElement* point = child(technique, "point")) {
            light->type = LIGHT_TYPE_POINT;
            read_light_colour(point, *light);
            read_scalar(child(point, "constant_attenuation"), light->constant_attenuation);
            read_scalar(child(point, "linear_attenuation"), light->linear_attenuation);
            read_scalar(child(point, "quadratic_attenuation"), light->quadratic_attenuation);
        } else if (const TiXmlElement* directional = child(technique, "directional")) {
            light->type = LIGHT_TYPE_DIRECTIONAL;
            read_light_colour(directional, *light);
        } else if (const TiXmlElement* ambient = child(technique, "ambient")) {
            light->type = LIGHT_TYPE_AMBIENT;
            read_light_colour(ambient, *light);
        }
        // Any other kind (a spot light) keeps every default of a new light.
        scene.lights.push_back(std::move(light));
    });
}

}  // namespace collada
