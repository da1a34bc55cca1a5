#pragma once
// A 16 x 9 floor of textured cubes, green, yellow and red by rows, hopping under gravity; the
// drum notes kick them up round one of two cells. The look-at swings in from the side as the scene
// starts and out again as it ends, and the picture behind fades to black over the last two beats.
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "scenes/scene.h"
#include "util/math/vector.h"
#include "util/objects3d/objects3d.h"
#include "util/texture/texture.h"

class ZozudErede : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    // The physics of one frame: the drum notes' bounces, then every cube moved.
    void step() override;
    bool steps_shared_state() const override { return true; }

    Objects3D scene;
    std::vector<Material*> materials;  // owned by scene
    Texture texture;
    float gravity = 50.0f;
    float damping = 0.5f;
    unsigned columns = 16;
    unsigned rows = 9;
    float floor_height = 1.0f;
    std::vector<Vector> velocities;
    std::vector<Vector> positions;
    std::vector<Node*> nodes;  // owned by scene
    std::unique_ptr<Effects::Fader> fader;

    // Every cube's vertical speed replaced by the impulse centred on cell (bounce_x, bounce_y).
    void bounce(unsigned bounce_x, unsigned bounce_y);
};
