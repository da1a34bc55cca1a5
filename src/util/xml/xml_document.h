#pragma once
// Opening XML documents: a COLLADA document (a name ending in ".dae", in any case) is read from
// disk, every other document through the datafile.
#include <tinyxml.h>

#include <string>

// Loads `path` into `document`. False when it can't be opened or parsed; the document's
// ErrorDesc() then says why.
bool load_xml_document(TiXmlDocument& document, const std::string& path);
