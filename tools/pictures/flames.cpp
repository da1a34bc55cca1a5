#include "flames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "seeded_random.h"

namespace pictures {
namespace {

// Value noise on a lattice that repeats every `period_x` by `period_y` cells, so that the picture
// tiles when a whole number of cells spans it.
class PeriodicNoise {
public:
    PeriodicNoise(int period_x, int period_y, std::uint32_t seed) : px_(period_x), py_(period_y) {
        SeededRandom random(seed);
        values_.resize(size_t(px_) * size_t(py_));
        for (double& v : values_) v = random.next();
    }

    // (u, v) in cells; smooth (quintic) between lattice values.
    double at(double u, double v) const {
        const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
        const double fx = fade(u - x0), fy = fade(v - y0);
        const double a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        const double c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    double lattice(int x, int y) const {
        x = ((x % px_) + px_) % px_;
        y = ((y % py_) + py_) % py_;
        return values_[size_t(y) * size_t(px_) + size_t(x)];
    }

    int px_, py_;
    std::vector<double> values_;
};

// Turbulence: octaves of |2n - 1|, cells taller than wide so that the wisps stand like flames.
double turbulence(const std::vector<PeriodicNoise>& octaves, double x, double y) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (size_t o = 0; o < octaves.size(); ++o) {
        const double cells_x = 6.0 * double(1 << o), cells_y = 3.0 * double(1 << o);
        sum += amplitude * std::fabs(2 * octaves[o].at(x * cells_x, y * cells_y) - 1);
        total += amplitude;
        amplitude *= 0.55;
    }
    return sum / total;
}

void paint_wisps(cairo_t* cr, int width, int height) {
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    std::vector<PeriodicNoise> octaves;
    for (int o = 0; o < 5; ++o) octaves.emplace_back(6 << o, 3 << o, 0x51a3e9u + std::uint32_t(o) * 7919u);
    const PeriodicNoise warp(4, 4, 0xf1a4e5u);

    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // A slow sideways warp bends the wisps into licking tongues.
            const double bend = 0.08 * (warp.at(u * 4, v * 4) - 0.5);
            const double t = turbulence(octaves, u + bend, v);
            // Thin bright ridges where the turbulence folds, dark lanes between them.
            const double heat = std::pow(std::clamp(1.0 - t * 1.7, 0.0, 1.0), 2.2);
            const double r = std::min(1.0, 0.06 + 0.92 * heat);
            const double g = 0.55 * heat * heat;
            const double b = 0.10 * heat * heat * heat;
            row[x] = (std::uint32_t(r * 255) << 16) | (std::uint32_t(g * 255) << 8) | std::uint32_t(b * 255);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// A spark with its glow at (x, y), and again across each edge it comes near, so the tiling holds.
void spark(cairo_t* cr, int width, int height, double x, double y, double radius, double trail) {
    const double reach = radius * 5 + trail;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const double cx = x + dx * width, cy = y + dy * height;
            if (cx < -reach || cx > width + reach || cy < -reach || cy > height + reach) continue;
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius * 5);
            cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.62, 0.18, 0.55);
            cairo_pattern_add_color_stop_rgba(glow, 1.0, 0.9, 0.25, 0.05, 0.0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, cx, cy, radius * 5, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
            if (trail > 0) {
                // Sparks fly upwards: a fading streak below the hot head (y grows downwards).
                cairo_pattern_t* streak = cairo_pattern_create_linear(cx, cy, cx, cy + trail);
                cairo_pattern_add_color_stop_rgba(streak, 0.0, 1.0, 0.85, 0.55, 0.9);
                cairo_pattern_add_color_stop_rgba(streak, 1.0, 1.0, 0.4, 0.1, 0.0);
                cairo_set_source(cr, streak);
                cairo_set_line_width(cr, radius * 1.2);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + trail * 0.15, cy + trail);
                cairo_stroke(cr);
                cairo_pattern_destroy(streak);
            }
            cairo_set_source_rgb(cr, 1.0, 0.97, 0.86);
            cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

}  // namespace

void draw_flames(cairo_t* cr, int width, int height) {
    cairo_save(cr);
    paint_wisps(cr, width, height);
    SeededRandom seed(0x2c9e17u);
    const int sparks = width * height / 1100;
    for (int i = 0; i < sparks; ++i) {
        const double x = seed.next() * width, y = seed.next() * height;
        // Mostly tiny embers, a few big ones; one in eight trails a streak.
        const double radius = 0.7 + 2.4 * std::pow(seed.next(), 3.0);
        const double trail = seed.next() < 0.125 ? 6 + 22 * seed.next() : 0;
        spark(cr, width, height, x, y, radius, trail);
    }
    cairo_restore(cr);
}

}  // namespace pictures
