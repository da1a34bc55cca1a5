#pragma once
// How the COLLADA reader turns element text and attributes into values. Element text arrives
// from the XML parser with its white space condensed to single spaces, so number lists are the
// pieces between single spaces (see for_each_piece). A null text (an empty element) is no piece
// at all.
#include <cstdint>
#include <string>
#include <vector>

#include "util/math/matrix.h"

namespace collada {

std::string lower_case(std::string text);

// A reference ("#id") without its first character, lower-cased; the character is dropped whatever
// it is. An empty reference stays empty.
std::string reference_id(const std::string& reference);

// Lists, piece by piece. Plain float lists convert each piece as atof does (a piece that is no
// number gives 0); scanned lists ("%f" pieces: matrices, triples) and integer lists ("%i": any
// base C accepts, 010 is 8) repeat the previous value for a piece that does not convert, 0 at the
// start. Name lists keep every piece, lower-cased.
std::vector<float> parse_float_list(const char* text);
std::vector<float> parse_scanned_float_list(const char* text);
std::vector<int32_t> parse_int_list(const char* text);
std::vector<std::string> parse_name_list(const char* text);

// Up to `count` numbers scanned as "%f %f ...": any white space between them; the first that does
// not convert ends the scan. Returns how many were read; the others keep their values.
int scan_floats(const char* text, float* values, int count);
// The same for one integer ("%i").
bool scan_int(const char* text, int32_t& value);

// 16 numbers in the document's row-major order, stored column-major.
Matrix matrix_from_rows(const float* rows);
// One matrix written as 16 numbers with any white space between them; numbers that are missing
// keep those of the identity.
Matrix parse_matrix(const char* text);

}  // namespace collada
