#include "platform/displayable_text.h"

#include <cstdio>

namespace platform {
namespace {

// Length of the UTF-8 character at `at` (1 to 4), or 0 when the bytes there are not one.
size_t utf8_character_length(const std::string& bytes, size_t at) {
    const auto byte = [&](size_t i) { return at + i < bytes.size() ? (unsigned char)bytes[at + i] : 0u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

bool is_hidden_control(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }

}  // namespace

std::string displayable_text(const std::string& bytes) {
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char c = (unsigned char)bytes[at];
        const size_t length = utf8_character_length(bytes, at);
        if (length == 0 || (length == 1 && is_hidden_control(c))) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            shown += escape;
            ++at;
        } else {
            shown.append(bytes, at, length);
            at += length;
        }
    }
    return shown;
}

}  // namespace platform
