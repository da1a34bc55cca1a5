/*
 * Builds deterministic test bodies of a requested byte length. Each public function seeds its own
 * std::mt19937 with a fixed seed, so the same size always yields the same bytes. The append
 * helpers grow a shared vector until it reaches an absolute target length, then trim it to exactly
 * that length. mixed_body cycles through all four helpers in 256 KiB blocks that draw from one
 * generator, so each block depends on every block before it.
 */
#include "benchmark_bodies.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// append_text picks from this table and from OPERATORS by index; both counts come from sizeof, so
// entries can be added without other changes.
const char* const KEYWORDS[] = {
    "uniform",        "varying", "vec2", "vec3",  "vec4",      "float", "void", "return",    "texture2D",
    "normalize",      "dot",     "mix",  "clamp", "if",        "for",   "int",  "sampler2D", "gl_FragColor",
    "gl_TexCoord[0]", "max",     "pow",  "const", "attribute", "mat4"};
const char* const OPERATORS[] = {" = ", " * ",  " + ", " - ",  ", ",   "(",  ")",
                                 ";\n", ".xyz", " / ", ".rgb", " += ", "[i]"};

// The name is 2 to 11 characters long; sizeof letters - 1 leaves out the terminating NUL, so only
// the 53 listed characters are drawn.
std::string identifier(std::mt19937& random) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    std::string name;
    const int length = 2 + int(random() % 10);
    for (int i = 0; i < length; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

// Every call draws a fresh set of 200 names. Each line gets 0, 4, 8 or 12 spaces of indent and 3
// to 11 tokens. Cases 3 and 4 both fall to default, so operators come up two times in five.
void append_text(std::vector<uint8_t>& body, size_t size, std::mt19937& random) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back(identifier(random));
    std::string line;
    while (body.size() < size) {
        line.assign(4 * (random() % 4), ' ');
        const int tokens = 3 + int(random() % 9);
        for (int t = 0; t < tokens; ++t) {
            switch (random() % 5) {
            case 0:
                line += KEYWORDS[random() % (sizeof KEYWORDS / sizeof *KEYWORDS)];
                line += ' ';
                break;
            case 1:
                line += names[random() % names.size()];
                break;
            case 2:
                // This yields numbers such as "417.7" or "3.42", since the fraction is 0 to 99
                // with no padding.
                line += std::to_string(random() % 1000) + "." + std::to_string(random() % 100);
                break;
            default:
                line += OPERATORS[random() % (sizeof OPERATORS / sizeof *OPERATORS)];
                break;
            }
        }
        // About one line in eight gets a trailing comment, and every line then ends with ";\n",
        // including the commented ones.
        if (random() % 8 == 0) line += " // " + names[random() % names.size()] + " " + identifier(random);
        line += ";\n";
        body.insert(body.end(), line.begin(), line.end());
    }
    // The last line usually overshoots the target, so this cut can end the body partway through a
    // line.
    body.resize(size);
}

// One byte is added per step, so the body stops exactly at size; only the low 8 bits of each draw
// are kept.
void append_random(std::vector<uint8_t>& body, size_t size, std::mt19937& random) {
    while (body.size() < size) body.push_back(uint8_t(random()));
}

void append_vertices(std::vector<uint8_t>& body, size_t size, std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    while (body.size() < size) {
        // Rounding to a multiple of 1/64 zeroes the low mantissa bits, which gives the floats
        // repeating byte patterns. The bytes are copied in host order.
        const float value = std::round(coordinate(random) * 64.0f) / 64.0f;
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        body.insert(body.end(), bytes, bytes + 4);
    }
    body.resize(size);
}

// Smooth gradients with noise, like uncompressed RGBA texture rows.
void append_image(std::vector<uint8_t>& body, size_t size, std::mt19937& random) {
    // The pixel count restarts at 0 on every call, and each row is 512 pixels wide. For example,
    // pixel 1000 has x = 488 and y = 1, so it stores R = 244 plus 0 to 3, G = 0 plus 0 to 3, B =
    // 122 and A = 255.
    for (size_t pixel = 0; body.size() < size; ++pixel) {
        const int x = int(pixel % 512), y = int(pixel / 512);
        body.push_back(uint8_t(x / 2 + random() % 4));
        body.push_back(uint8_t(y / 2 + random() % 4));
        body.push_back(uint8_t((x + y) / 4));
        body.push_back(255);
    }
    body.resize(size);
}

}  // namespace

std::vector<uint8_t> text_body(size_t size) {
    // Each body kind has its own seed, so text, random and mixed bodies never share a sequence.
    std::mt19937 random(1);
    std::vector<uint8_t> body;
    append_text(body, size, random);
    return body;
}

std::vector<uint8_t> random_body(size_t size) {
    std::mt19937 random(2);
    std::vector<uint8_t> body;
    append_random(body, size, random);
    return body;
}

std::vector<uint8_t> mixed_body(size_t size) {
    std::mt19937 random(3);
    std::vector<uint8_t> body;
    const size_t block = 256 * 1024;
    // end is an absolute length passed to the helpers. An 8 MiB body is 32 blocks, eight of each
    // kind; the last block is shorter when size is not a multiple of 256 KiB.
    for (int kind = 0; body.size() < size; kind = (kind + 1) % 4) {
        const size_t end = std::min(size, body.size() + block);
        switch (kind) {
        case 0:
            append_text(body, end, random);
            break;
        case 1:
            append_random(body, end, random);
            break;
        case 2:
            append_vertices(body, end, random);
            break;
        default:
            append_image(body, end, random);
            break;
        }
    }
    return body;
}
