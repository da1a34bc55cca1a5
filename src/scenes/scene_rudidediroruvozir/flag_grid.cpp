/*
 * Builds the flag mesh, which is a fixed strip index list, fixed texture coordinates and positions
 * recomputed from the beat. All three put vertex (row i, column j) at i * FLAG_GRID_SIZE + j, so
 * the positions and texture coordinates can share one buffer and be drawn with the same index
 * list.
 */
#include "scenes/scene_rudidediroruvozir/flag_grid.h"

#include <cmath>

namespace {

constexpr float FLAG_WIDTH = 3.0f;
constexpr float FLAG_HEIGHT = 1.0f;
constexpr float SLANT = 0.785f;
constexpr float ROW_PHASE = 0.2f, ROW_AMPLITUDE = 0.05f;
constexpr float COLUMN_PHASE = 0.17f, COLUMN_AMPLITUDE = 0.15f;
constexpr float DEPTH_PHASE = 0.12f, DEPTH_AMPLITUDE = 0.02f;

}  // namespace

std::vector<uint32_t> flag_strip_indices() {
    std::vector<uint32_t> indices;
    indices.reserve(FLAG_INDEX_COUNT);
    for (unsigned r = 0; r < FLAG_SEGMENTS; ++r) {
        for (unsigned k = 0; k < FLAG_GRID_SIZE; ++k) {
            // Odd rows walk the columns from 32 down to 0, so each row's strip starts where the
            // last one ended: r = 1, k = 0 gives c = 32.
            const unsigned c = r % 2 == 0 ? k : FLAG_SEGMENTS - k;
            // Each column adds a pair, first in row r and then in row r + 1, which a triangle
            // strip turns into two triangles per cell.
            indices.push_back(r * FLAG_GRID_SIZE + c);
            indices.push_back((r + 1) * FLAG_GRID_SIZE + c);
        }
    }
    return indices;
}

void fill_flag_texcoords(float* texcoords) {
    const float step = 1.0f / float(FLAG_SEGMENTS);
    for (unsigned i = 0; i < FLAG_GRID_SIZE; ++i) {
        for (unsigned j = 0; j < FLAG_GRID_SIZE; ++j) {
            float* st = texcoords + (i * FLAG_GRID_SIZE + j) * 2;
            st[0] = float(j) * step;
            st[1] = float(i) * step;
        }
    }
}

void fill_flag_positions(float local_beat, float* positions) {
    const float column_step = FLAG_WIDTH / float(FLAG_SEGMENTS);
    const float row_step = FLAG_HEIGHT / float(FLAG_SEGMENTS);
    for (unsigned i = 0; i < FLAG_GRID_SIZE; ++i) {
        // fx and fy divide by 33, not 32, so they reach 32/33 at the far edge. Because fx is 0 at
        // j = 0, the pole column has no ripple and no depth, leaving only its fixed fy * SLANT
        // lean.
        const float fy = float(i) / float(FLAG_GRID_SIZE);
        for (unsigned j = 0; j < FLAG_GRID_SIZE; ++j) {
            const float fx = float(j) / float(FLAG_GRID_SIZE);
            // a depends only on the row and b only on the column, yet both are recomputed for
            // every vertex.
            const float a = std::sin(local_beat + float(i) * ROW_PHASE) * ROW_AMPLITUDE;
            const float b = std::sin(local_beat + float(j) * COLUMN_PHASE) * COLUMN_AMPLITUDE;
            float* p = positions + (i * FLAG_GRID_SIZE + j) * 3;
            p[0] = float(j) * column_step + a * fx + fy * SLANT;
            p[1] = float(i) * row_step + b * fx;
            p[2] = std::cos(local_beat + float(i + j) * DEPTH_PHASE) * DEPTH_AMPLITUDE * fx;
        }
    }
}
