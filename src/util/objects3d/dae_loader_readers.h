#pragma once
// The parts of the COLLADA reader, one per library of the document, and the element helpers they
// share. Each reader appends to the scene what its library holds; later ones look up records made
// by earlier ones, so parse_collada calls them in a fixed order.
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "util/objects3d/dae_loader.h"

namespace collada {

// Image id and file name, both lower case; lives while the materials are read.
using ImageTable = std::vector<std::pair<std::string, std::string>>;

void read_cameras(const TiXmlElement* library, ColladaScene& scene);
void read_lights(const TiXmlElement* library, ColladaScene& scene);
ImageTable read_images(const TiXmlElement* library);
void read_materials(const TiXmlElement* library, ColladaScene& scene);
void read_effects(const TiXmlElement* library, const ImageTable& images, ColladaScene& scene);
void read_geometries(const TiXmlElement* library, ColladaScene& scene);
void read_controllers(const TiXmlElement* library, ColladaScene& scene);
void read_animations(const TiXmlElement* library, ColladaScene& scene);
// The first visual scene below the root, then every controller's joints resolved to nodes.
void read_visual_scene(const TiXmlElement* library, ColladaScene& scene);

// Element helpers; a null element has no children, no attributes and no text.
inline const TiXmlElement* child(const TiXmlElement* element, const char* tag) {
    return element != nullptr ? element->FirstChildElement(tag) : nullptr;
}
inline const TiXmlElement* first_child(const TiXmlElement* element) {
    return element != nullptr ? element->FirstChildElement() : nullptr;
}
inline const char* text_of(const TiXmlElement* element) {
    return element != nullptr ? element->GetText() : nullptr;
}
// The element's text, empty when it has none.
inline std::string text_string(const TiXmlElement* element) {
    const char* text = text_of(element);
    return text != nullptr ? text : "";
}
// The attribute's text, empty when it is missing.
inline std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "";
}
inline bool has_attribute(const TiXmlElement* element, const char* name) {
    return element != nullptr && element->Attribute(name) != nullptr;
}

// Every child element (or every one named `tag`) in document order.
template <typename Visit>
void for_each_child(const TiXmlElement* element, Visit visit) {
    if (element == nullptr) return;
    for (const TiXmlElement* c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        visit(c);
}
template <typename Visit>
void for_each_child(const TiXmlElement* element, const char* tag, Visit visit) {
    if (element == nullptr) return;
    for (const TiXmlElement* c = element->FirstChildElement(tag); c != nullptr;
         c = c->NextSiblingElement(tag))
        visit(c);
}

}  // namespace collada
