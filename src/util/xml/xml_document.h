#pragma once
// Opening XML documents, the one way every document is read: a COLLADA document (a name ending in
// ".dae", in any case) from disk, every other document through the datafile. The parser and the
// readers above it walk elements recursively, so a document nested deeper than XML_MAX_NESTING is
// refused before it is parsed: a crafted document must not exhaust the stack.
#include <tinyxml.h>

#include <cstddef>
#include <string>

// Real documents stay far below this.
constexpr size_t XML_MAX_NESTING = 1000;

// Loads `path` into `document`. False when it can't be opened, is nested too deeply or can't be
// parsed; `why`, when given, then says why (the parser's ErrorDesc() for its own errors).
bool load_xml_document(TiXmlDocument& document, const std::string& path, std::string* why = nullptr);
