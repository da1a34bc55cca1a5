#include "util/xml/xml_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "util/data/data.h"

namespace {

bool names_collada_document(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".dae";
}

}  // namespace

bool load_xml_document(TiXmlDocument& document, const std::string& path) {
    document.SetValue(path);
    FILE* file = names_collada_document(path) ? std::fopen(path.c_str(), "rb") : open_file(path, "rb");
    if (file == nullptr) {
        // The error TinyXML gives when it opens a file by name and fails.
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const bool loaded = document.LoadFile(file);
    std::fclose(file);
    return loaded;
}
