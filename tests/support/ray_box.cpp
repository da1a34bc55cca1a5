/*
 * Geometry for the shadow checks. cube_around turns a centre and half edge into an axis-aligned
 * box. segment_hits narrows the segment's parameter range, from 0 to 1, against each axis slab in
 * turn.
 */
#include "ray_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

Box cube_around(const Vector& centre, float half) {
    return {{centre.x - half, centre.y - half, centre.z - half, 1},
            {centre.x + half, centre.y + half, centre.z + half, 1}};
}

bool segment_hits(const Vector& a, const Vector& b, const Box& box) {
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float low[3] = {box.low.x, box.low.y, box.low.z}, high[3] = {box.high.x, box.high.y, box.high.z};
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // The code cannot divide by a near-zero step. Along such an axis the segment hits only if
        // it lies inside that slab.
        if (std::fabs(d) < 1e-9f) {
            if (from[i] < low[i] || from[i] > high[i]) return false;
            continue;
        }
        float t0 = (low[i] - from[i]) / d, t1 = (high[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // Once the entering parameter passes the leaving one, the slab intervals no longer overlap
        // anywhere on the segment.
        if (enter > leave) return false;
    }
    return true;
}
