#pragma once
// The scene records refer to each other by position in the lists of their Objects3D, never by
// pointer, so that a scene can be written out and read back as it is.
#include <cstdint>
#include <vector>

// Positions in one of the scene's lists; -1 means none.
using IndexList = std::vector<int32_t>;
