#pragma once
// The arithmetic of the overlay effects, apart from their drawing so that it is tested without a
// display: how strong a flash is at a moment, and how far a fade has come.
#include <array>
#include <optional>
#include <vector>

namespace Effects {

using Rgba = std::array<float, 4>;

// The flash alpha at `t` for the first moment T of `times` whose window T - attack .. T + release
// holds t: rising from 0 to 1 over the attack, 1 at T, falling back to 0 over the release. None when
// no window holds t.
std::optional<float> blink_alpha(const std::vector<float>& times, float attack, float release, float t);

// How far a fade from start_time to end_time has come at `t`: none before it begins, then 0 rising
// to 1 at end_time, and 1 from then on.
std::optional<float> fade_amount(float start_time, float end_time, float t);

// (1 - f) * from + f * to, per component, alpha included.
Rgba mix_color(const Rgba& from, const Rgba& to, float f);

}  // namespace Effects
