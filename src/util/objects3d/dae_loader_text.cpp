#include "util/objects3d/dae_loader_text.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace collada {

namespace {

// Calls piece(text) for each piece of `text` between single spaces, the last piece included. A
// space right at the start of a piece (two spaces in a row, a leading space) gives an empty piece
// and ends the list; so does a trailing space.
template <typename Piece>
void for_each_piece(const char* text, Piece piece) {
    if (text == nullptr) return;
    const size_t size = std::strlen(text);
    size_t start = 0;
    for (;;) {
        const char* space = static_cast<const char*>(std::memchr(text + start, ' ', size - start));
        const size_t end = space != nullptr ? size_t(space - text) : size;
        piece(std::string(text + start, end - start));
        if (space == nullptr || end == start) return;
        start = end + 1;
    }
}

// "%f": strtof converts exactly what the scan conversion does, white space first included.
bool scan_float(const char* text, float& value, const char** end) {
    char* stop = nullptr;
    const float read = std::strtof(text, &stop);
    if (stop == text) return false;
    value = read;
    if (end != nullptr) *end = stop;
    return true;
}

}  // namespace

std::string lower_case(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string reference_id(const std::string& reference) {
    return reference.empty() ? std::string() : lower_case(reference.substr(1));
}

std::vector<float> parse_float_list(const char* text) {
    std::vector<float> values;
    for_each_piece(text,
                   [&](const std::string& piece) { values.push_back(float(std::atof(piece.c_str()))); });
    return values;
}

std::vector<float> parse_scanned_float_list(const char* text) {
    std::vector<float> values;
    float last = 0.0f;
    for_each_piece(text, [&](const std::string& piece) {
        scan_float(piece.c_str(), last, nullptr);
        values.push_back(last);
    });
    return values;
}

std::vector<int32_t> parse_int_list(const char* text) {
    std::vector<int32_t> values;
    int32_t last = 0;
    for_each_piece(text, [&](const std::string& piece) {
        scan_int(piece.c_str(), last);
        values.push_back(last);
    });
    return values;
}

std::vector<std::string> parse_name_list(const char* text) {
    std::vector<std::string> names;
    for_each_piece(text, [&](const std::string& piece) { names.push_back(lower_case(piece)); });
    return names;
}

int scan_floats(const char* text, float* values, int count) {
    if (text == nullptr) return 0;
    int read = 0;
    while (read < count && scan_float(text, values[read], &text)) ++read;
    return read;
}

bool scan_int(const char* text, int32_t& value) {
    if (text == nullptr) return false;
    char* stop = nullptr;
    const long long read = std::strtoll(text, &stop, 0);
    if (stop == text) return false;
    // Out of range is undefined for the scan; here it is the nearest value that fits.
    value = int32_t(read < INT32_MIN ? INT32_MIN : read > INT32_MAX ? INT32_MAX : read);
    return true;
}

Matrix matrix_from_rows(const float* rows) {
    Matrix m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m[column * 4 + row] = rows[row * 4 + column];
    return m;
}

Matrix parse_matrix(const char* text) {
    const Matrix identity;
    float rows[16];
    for (int k = 0; k < 16; ++k) rows[k] = identity[k];
    scan_floats(text, rows, 16);
    return matrix_from_rows(rows);
}

}  // namespace collada
