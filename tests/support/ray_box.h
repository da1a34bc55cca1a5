#pragma once
// Where shadows must fall, worked out without the GL: boxes and the segments that pass through
// them, for the tests that render a cube's shadow and class each sample as surely dark or lit.
#include "util/math/vector.h"

struct Box {
    Vector low, high;
};

// The cube of half edge `half` around `centre`.
Box cube_around(const Vector& centre, float half);

// Whether the segment from a to b passes through the box (slab test).
bool segment_hits(const Vector& a, const Vector& b, const Box& box);
