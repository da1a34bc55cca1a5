/*
 * Named colours as RGB triples in Cairo's 0..1 range, with two helpers that apply one, at an alpha
 * that defaults to opaque, either as the context's source or as a gradient stop.
 */
#pragma once

#include <cairo.h>

namespace pictures {

// The show's warm colours, as Cairo takes them (0..1 per channel).
struct Colour {
    double r, g, b;
};

inline constexpr Colour NIGHT_DEEP{0.020, 0.022, 0.045};
inline constexpr Colour NIGHT_BLUE{0.055, 0.065, 0.120};
inline constexpr Colour LAMP_AMBER{1.000, 0.640, 0.220};
inline constexpr Colour GOLD{0.980, 0.760, 0.200};
inline constexpr Colour PALE_GOLD{1.000, 0.900, 0.600};
inline constexpr Colour EMBER{0.800, 0.220, 0.100};
inline constexpr Colour DEEP_RED{0.480, 0.080, 0.060};
inline constexpr Colour LEAF_GREEN{0.160, 0.520, 0.240};
inline constexpr Colour DARK_GREEN{0.050, 0.200, 0.110};
inline constexpr Colour BODY_BROWN{0.240, 0.150, 0.090};
inline constexpr Colour CREAM{0.990, 0.940, 0.830};

inline void set_colour(cairo_t* cr, const Colour& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The offset runs from 0 at the gradient's start to 1 at its end.
inline void add_stop(cairo_pattern_t* p, double offset, const Colour& c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

}  // namespace pictures
