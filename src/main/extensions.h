#pragma once
// The OpenGL extensions the show relies on, checked once after the context exists.
#include <string>
#include <vector>

// Names of the required extensions that the driver lacks, in check order.
std::vector<std::string> missing_extensions();

// The question put to the viewer when extensions are missing.
std::string missing_extensions_text(const std::vector<std::string>& missing);

// Returns when nothing is missing or the viewer chose to go on; otherwise ends with status 1.
void check_extensions();
