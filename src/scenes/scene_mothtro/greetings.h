#pragma once
// The closing greetings: a heading and seventeen names, two beats each from beat 212, the colour
// stepping through three every beat.
#include <array>
#include <cstddef>
#include <optional>

constexpr float GREETINGS_START_BEAT = 212.0f;
constexpr int GREETING_BEATS = 2;

constexpr std::array<const char*, 18> GREETINGS = {
    "Greetz to",     "Velvet Lanterns", "Quillfern",       "Dusk Cartographers", "Pollen Assembly",
    "Brassmoor",     "Saltwick Signal", "The Amber Loom",  "Cobalt Hummers",     "Fernwhistle",
    "Lowtide Choir", "Glimmerbog",      "Rustpetal Crew",  "Mossgrave Radio",    "Inkwell Drift",
    "Tallowmere",    "Nocturne Kiln",   "Paperwing Union",
};

// Red, gold, green (each a byte / 256).
constexpr std::array<std::array<float, 3>, 3> GREETING_COLORS = {{
    {0.796875f, 0.01953125f, 0.01953125f},
    {0.99609375f, 0.609375f, 0.0f},
    {0.1171875f, 0.3984375f, 0.0078125f},
}};

// The greeting shown at `beat`, of `count`: entry n from beat 212 + 2n to 214 + 2n (whole beats);
// none before beat 212 or once every entry has had its turn.
std::optional<std::size_t> greeting_index(float beat, std::size_t count);

// The colour of the greeting at `beat`: the whole beat modulo 3.
std::size_t greeting_color_index(float beat);
