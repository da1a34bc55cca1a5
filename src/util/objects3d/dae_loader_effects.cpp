// Images, materials and effects: a material names its effect, and an effect's colours, shininess,
// transparency and textures go to every material that names it.
#include <algorithm>
#include <cmath>

#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// A slot with no element of its name keeps this colour, and a color element with fewer than four
// numbers keeps its unread channels from it.
const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// The colour of a slot that holds a texture.
const Color TEXTURED{-1.0f, -1.0f, -1.0f, -1.0f};
// Shininess above this is halved until it fits the range the fixed-function light model takes.
constexpr float MAX_SHININESS = 128.0f;

// One colour slot of an effect (emission, diffuse, ...): a colour, or a texture file and the
// TEXTURED colour.
struct Slot {
    Color colour = WHITE;
    std::string texture_file;  // empty: no texture
};

// Searches the table in order, so the first pair with a matching id wins. The pointer points into
// `images` and is valid only while that table lives. Returns nullptr when no id matches.
const std::string* find_image(const ImageTable& images, const std::string& id) {
    for (const auto& [image_id, file] : images)
        if (image_id == id) return &file;
    return nullptr;
}

// Returns the first newparam child whose lower-cased sid equals `sid`, or null when there is none.
// Callers pass `sid` already lower-cased, so case in the document doesn't matter.
const TiXmlElement* find_newparam(const TiXmlElement* profile, const std::string& sid) {
    const TiXmlElement* found = nullptr;
    for_each_child(profile, "newparam", [&](const TiXmlElement* param) {
        if (found == nullptr && lower_case(attribute(param, "sid")) == sid) found = param;
    });
    return found;
}

// The image file a texture refers to: an image id itself, or a sampler parameter whose source is
// a surface parameter whose init_from is an image id.
const std::string& texture_image(const TiXmlElement* texture, const TiXmlElement* profile,
                                 const ImageTable& images) {
    // The key is lower-cased like the table's ids, so texture="Wood-sampler" looks up
    // "wood-sampler". When no image has that id, the key is taken as the sid of a sampler
    // parameter.
    const std::string key = lower_case(attribute(texture, "texture"));
    if (const std::string* file = find_image(images, key)) return *file;
    const TiXmlElement* sampler = find_newparam(profile, key);
    if (sampler == nullptr) report_fatal_error("Couldn't find match for texture sampler " << key);
    // The source child of the sampler parameter's first child holds the surface's sid. A missing
    // element gives an empty sid, which then matches no parameter.
    const std::string surface_sid = lower_case(text_string(child(first_child(sampler), "source")));
    const TiXmlElement* surface = find_newparam(profile, surface_sid);
    if (surface == nullptr) report_fatal_error("Couldn't find match for texture surface " << surface_sid);
    const std::string image_id = lower_case(text_string(child(first_child(surface), "init_from")));
    const std::string* file = find_image(images, image_id);
    if (file == nullptr) report_fatal_error("Couldn't find match for texture name " << image_id);
    return *file;
}

// An absent element leaves the white default. A color child is read as up to four numbers. A
// texture child resolves to a file beside the document, and that file is appended to
// scene.texture_files on every call, repeats included. Any other child, or no child, is fatal.
Slot read_slot(const TiXmlElement* shading, const char* name, const TiXmlElement* profile,
               const ImageTable& images, ColladaScene& scene) {
    Slot slot;
    const TiXmlElement* element = child(shading, name);
    if (element == nullptr) return slot;
    const TiXmlElement* value = first_child(element);
    const std::string tag = value != nullptr ? lower_case(value->Value()) : "";
    if (tag == "color") {
        // Seeding from the white default keeps the unread channels: "0.5 0.2" gives {0.5, 0.2, 1,
        // 1}.
        float rgba[4] = {slot.colour.r, slot.colour.g, slot.colour.b, slot.colour.a};
        scan_floats(text_of(value), rgba, 4);
        slot.colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
    } else if (tag == "texture") {
        const std::string& file = texture_image(value, profile, images);
        // Only the file's own name counts; it is looked for beside the document.
        const size_t cut = file.find_last_of("/\\");
        slot.texture_file =
            scene.document_directory + (cut == std::string::npos ? file : file.substr(cut + 1));
        slot.colour = TEXTURED;
        scene.texture_files.push_back(slot.texture_file);
    } else {
        report_fatal_error("  Couldn't find either color or texture for this material, child is " << tag);
    }
    return slot;
}

Color with_alpha(Color colour, float alpha) {
    colour.a = alpha;
    return colour;
}

}  // namespace

// Every child of the library becomes one pair, whatever its tag, in document order. A missing id
// or init_from gives an empty string. Duplicate ids are kept, but find_image only returns the
// first.
ImageTable read_images(const TiXmlElement* library) {
    ImageTable images;
    for_each_child(library, [&](const TiXmlElement* image) {
        images.emplace_back(lower_case(attribute(image, "id")),
                            lower_case(text_string(child(image, "init_from"))));
    });
    return images;
}

// A grey fallback material goes in ahead of the document's materials, so theirs start at index 1.
// Each later one gets its colours when read_effects finds its effect.
void read_materials(const TiXmlElement* library, ColladaScene& scene) {
    auto dummy = std::make_unique<Material>();
    dummy->emission = dummy->ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    dummy->diffuse = dummy->specular = {0.6f, 0.6f, 0.6f, 1.0f};
    dummy->shininess = 20.0f;
    scene.materials.push_back(std::move(dummy));
    for_each_child(library, [&](const TiXmlElement* element) {
        auto material = std::make_unique<Material>();
        material->name = lower_case(attribute(element, "id"));
        // The url loses its first character and is lower-cased: "#Wood-fx" gives "wood-fx", the
        // form read_effects compares with effect ids.
        material->fx = reference_id(attribute(child(element, "instance_effect"), "url"));
        scene.materials.push_back(std::move(material));
    });
}

// Each child of the library is one effect. It is copied into every material whose fx equals its
// id, so read_materials must run first. An effect that no material names is fatal.
void read_effects(const TiXmlElement* library, const ImageTable& images, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* effect) {
        const std::string id = lower_case(attribute(effect, "id"));
        // The shading element (phong, for instance) is the first child of the profile's technique;
        // if either one is missing, the null check stops.
        const TiXmlElement* profile = first_child(effect);
        const TiXmlElement* element = first_child(child(profile, "technique"));
        fatal_null_check(element);

        const Slot emission = read_slot(element, "emission", profile, images, scene);
        const Slot ambient = read_slot(element, "ambient", profile, images, scene);
        Slot diffuse = read_slot(element, "diffuse", profile, images, scene);
        const Slot specular = read_slot(element, "specular", profile, images, scene);
        // Glow contributes only a texture file name; its colour is not used.
        const Slot glow = read_slot(element, "glow", profile, images, scene);
        // Under a diffuse texture the surface is lit as twice its ambient colour.
        if (!diffuse.texture_file.empty()) {
            const Color& a = ambient.colour;
            // Each channel is doubled and capped at 1: ambient {0.3, 0.6, 0.2, 1} gives diffuse
            // {0.6, 1, 0.4, 1}.
            diffuse.colour = {std::min(2.0f * a.r, 1.0f), std::min(2.0f * a.g, 1.0f),
                              std::min(2.0f * a.b, 1.0f), std::min(2.0f * a.a, 1.0f)};
        }

        // The default 20 is kept when there is no shininess element or its value can't be read.
        float shininess = 20.0f;
        if (const TiXmlElement* shininess_element = child(element, "shininess")) {
            // Halving example: 600 becomes 300, then 150, then 75. Values of 128 or less,
            // negatives included, stay as read.
            scan_floats(text_of(first_child(shininess_element)), &shininess, 1);
            // Halving never brings an infinity (or NaN) into range.
            if (!std::isfinite(shininess))
                report_fatal_error("Invalid shininess " << shininess << " in effect " << id);
            while (shininess > MAX_SHININESS) shininess *= 0.5f;
        }

        bool opaque_direct = false;  // A_ONE: alpha is the transparency itself, not its complement
        // Set when transparency comes from a texture. The transparency factor is then skipped and
        // the colours keep their own alpha.
        bool texture_transparency = false;
        float transparent[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (const TiXmlElement* transparent_element = child(element, "transparent")) {
            // The match is exact and case-sensitive. Any other opaque value, or none, makes alpha
            // one minus the factor.
            if (attribute(transparent_element, "opaque") == "A_ONE") opaque_direct = true;
            if (const TiXmlElement* color = child(transparent_element, "color"))
                scan_floats(text_of(color), transparent, 4);
            else if (child(transparent_element, "texture") != nullptr)
                texture_transparency = true;
            else
                report_fatal_error("Found neither texture nor color for transparency parsing material "
                                   << id);
        }
        Color colours[4] = {emission.colour, ambient.colour, diffuse.colour, specular.colour};
        if (const TiXmlElement* transparency = child(element, "transparency");
            transparency && !texture_transparency) {
            float t = 1.0f;
            scan_floats(text_of(first_child(transparency)), &t, 1);
            const float average = (transparent[0] + transparent[1] + transparent[2]) / 3.0f;
            // With transparent {0.5, 0.5, 0.5} and a factor of 0.25, the product is 0.125. That
            // gives alpha 0.875 normally and 0.125 under A_ONE. An unreadable factor stays 1.
            const float alpha = opaque_direct ? t * average : 1.0f - t * average;
            for (Color& colour : colours) colour = with_alpha(colour, alpha);
        }

        // Every material sharing this effect gets the same values, and a later effect with the
        // same id overwrites them.
        bool matched = false;
        for (const auto& material : scene.materials) {
            if (material->fx != id) continue;
            matched = true;
            material->emission = colours[0];
            material->ambient = colours[1];
            material->diffuse = colours[2];
            material->specular = colours[3];
            material->shininess = shininess;
            // A slot without a texture leaves any file name the material already had.
            if (!diffuse.texture_file.empty()) material->diff_tex_fname = diffuse.texture_file;
            if (!glow.texture_file.empty()) material->glow_tex_fname = glow.texture_file;
        }
        if (!matched) report_fatal_error("Couldn't find material fx match for " << id);
    });
}

}  // namespace collada
