#pragma once
// Grey smoke over the whole picture, rising from the bottom edge: the fire effect in its smoke
// mode, drawn in a mid grey.
#include "effects/firesl/firesl.h"
#include "scenes/scene.h"

class Smokin : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    // The smoke's next state.
    void step() override;

    Effects::Fire fire;
};
