#include "util/objects3d/geomobject.h"

#include <algorithm>

void GeomObject::set_explode(bool on) {
    if (on != explode) {
        vertex_dirty = true;
        index_dirty = true;
    }
    explode = on;
}

void GeomObject::set_explode_factor(float factor) {
    if (factor != explode_factor) vertex_dirty = true;
    explode_factor = factor;
}

// The draw buffers compare the cut values with those of their last build, so no flag is set.
void GeomObject::set_cut_low(float fraction) { cut_low = std::clamp(fraction, 0.0f, 1.0f); }

void GeomObject::set_cut_high(float fraction) { cut_high = std::clamp(fraction, 0.0f, 1.0f); }
