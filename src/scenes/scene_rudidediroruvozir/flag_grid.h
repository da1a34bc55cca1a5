#pragma once
// The waving flag's grid: 32 x 32 cells over a flag 3 units wide and 1 high, with its pole along
// the left column. Indices and texture coordinates are fixed; positions move every frame.
#include <cstdint>
#include <vector>

constexpr unsigned FLAG_SEGMENTS = 32;
constexpr unsigned FLAG_GRID_SIZE = FLAG_SEGMENTS + 1;
constexpr unsigned FLAG_VERTEX_COUNT = FLAG_GRID_SIZE * FLAG_GRID_SIZE;
constexpr unsigned FLAG_POSITION_FLOATS = FLAG_VERTEX_COUNT * 3;
constexpr unsigned FLAG_TEXCOORD_FLOATS = FLAG_VERTEX_COUNT * 2;
constexpr unsigned FLAG_INDEX_COUNT = FLAG_SEGMENTS * FLAG_GRID_SIZE * 2;

// One triangle strip over the whole grid, snaking left to right on even rows and back on odd ones;
// vertex (row i, column j) is number i * FLAG_GRID_SIZE + j.
std::vector<uint32_t> flag_strip_indices();

// s = j / 32, t = i / 32 for every vertex, FLAG_TEXCOORD_FLOATS floats.
void fill_flag_texcoords(float* texcoords);

// x, y, z of every vertex at `local_beat`, FLAG_POSITION_FLOATS floats: the cloth ripples more the
// further it is from the pole column (j = 0), which stays still; the upper rows lean right.
void fill_flag_positions(float local_beat, float* positions);
