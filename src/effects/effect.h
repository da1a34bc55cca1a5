#pragma once
// The effects scenes own and draw: each derives from Effect and is drawn once a frame with the
// scene's current time. Blinker and Fader lay one colour over the whole viewport.
#include <vector>

#include "effects/overlay_math.h"

namespace Effects {

class Effect {
public:
    // Virtual although scenes hold effects by their concrete type: deleting one through a base
    // pointer must still reach the right destructor.
    virtual ~Effect() = default;
    // Every effect overrides it; reaching the base's is a fatal report with the location only.
    virtual void render(float time);
};

// Flashes `color` around given moments: up over `attack`, down over `release`.
class Blinker : public Effect {
public:
    void add_time(float t) { times.push_back(t); }
    // Draws the flash of the first moment whose window holds `time`; outside every window it draws
    // nothing and changes no GL state.
    void render(float time) override;

    std::vector<float> times;
    float attack = 0.1f;
    float release = 0.1f;
    Rgba color = {1, 1, 1, 1};  // the alpha is overwritten by every flash drawn
};

// Fades from start_color at start_time to end_color at end_time and holds end_color afterwards.
class Fader : public Effect {
public:
    Fader(float start_time, float end_time, const Rgba& start_color, const Rgba& end_color)
        : start_time(start_time), end_time(end_time), start_color(start_color), end_color(end_color) {}
    // Nothing before start_time.
    void render(float time) override;

    float start_time;
    float end_time;
    Rgba start_color;
    Rgba end_color;
};

// The state of a blended full-screen layer in `color`: blending by alpha, no texture, depth test,
// lighting or program, colour material on.
void set_overlay_state(const Rgba& color);

// One quad of `color` over the unit square, blended by its alpha, with no texture, depth test,
// lighting or program. Leaves blending on, the unit orthographic projection and the modelview
// matrix selected.
void draw_overlay(const Rgba& color);

}  // namespace Effects
