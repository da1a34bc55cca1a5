#pragma once
// How deeply the elements of an XML text nest, found without parsing it: the parser and the
// readers above it walk elements recursively, so a reader refuses a document nested deeper than it
// can walk before handing it to the parser.
#include <cstddef>
#include <string>

// The deepest nesting of elements in `text` (1 for a lone root). Comments, CDATA sections,
// processing instructions and declarations do not count, nor does a '>' inside a quoted attribute
// value; an unclosed construct ends the scan.
size_t xml_nesting_depth(const std::string& text);
