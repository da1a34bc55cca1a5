/*
 * Draws smoke across the picture: each render advances the fire effect to the music's beat and
 * then draws it.
 */
#include "scenes/scene_smokin/scene_smokin.h"

#include <array>

#include "util/music/music.h"

namespace {

constexpr std::array<float, 4> SMOKE_GREY = {0.6f, 0.6f, 0.6f, 1.0f};

}  // namespace

void Smokin::init() { fire.set_mode(Effects::FIRE_MODE_SMOKE); }

void Smokin::reshape(int width, int height) { Scene::reshape(width, height); }

void Smokin::render() {
    step();
    fire.draw();
}

void Smokin::step() {
    // Mode and colour are set again on every step, so each step runs as grey smoke whatever they
    // were before.
    fire.set_mode(Effects::FIRE_MODE_SMOKE);
    fire.color = SMOKE_GREY;
    fire.step(music->get_beat());
}
