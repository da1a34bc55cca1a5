#pragma once
// The sound-system shot: a model from the viewer's table, framed by three generated cameras, its
// animation running on the music's position and rendered with shadows, the camera jolting three
// times a beat until the pulses stop.
#include "scenes/scene.h"
#include "util/math/matrix.h"
#include "util/math/vector.h"
#include "util/objects3d/objects3d.h"

class SpeakerWobble : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    // The animation at the music's position and the camera's jolt, which draws random numbers.
    void step() override;
    bool steps_shared_state() const override { return true; }

    Objects3D scene;
    Vector bounds_min{0, 0, 0, 1}, bounds_max{0, 0, 0, 1};
    Vector bounds_center{0, 0, 0, 1};
    float bounds_size = 0.0f;  // the box's diagonal
    unsigned camera_index = 3;
    bool shadows_enabled = true;

    // The selected camera's transform at the first frame the scene draws or steps: every jolt moves
    // away from it. The show builds the scene once, so that is its first frame in the process; a
    // seek builds it again and takes it again, as a show started there does.
    Matrix base_camera_transform;
    bool base_camera_captured = false;

private:
    void add_framing_cameras();
    void add_default_light_if_none();
    void keep_only_the_second_light();
    void jolt_camera(float beat);
};
