#pragma once
// Text for a window that shows only valid UTF-8 (GTK), from bytes that may quote a damaged file.
#include <string>

namespace platform {

// Valid UTF-8, with every byte that is not part of a valid character, and every control character
// but newline and tab, as a visible \xNN escape.
std::string displayable_text(const std::string& bytes);

}  // namespace platform
