#pragma once
// Sixty-four coloured balls dropped onto a transparent, reflecting floor: first seen full screen
// from a fixed camera beside a picture, later on a wall of twelve screens seen from below, each
// showing noise until a beat gives it a new picture of the heap from a camera circling it.
#include <memory>
#include <optional>
#include <vector>

#include "effects/noise/noise.h"
#include "scenes/scene.h"
#include "scenes/scene_ballscreens/ball_physics.h"
#include "util/fbo/fbo.h"
#include "util/objects3d/objects3d.h"
#include "util/texture/texture.h"

class BallScreens : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    bool clears_window(float t) const override;
    // The drops or throws and the balls' fall; once the screens are up, the beat's screen gets a
    // new picture of the heap, drawn before the next frame that shows it.
    void step() override;
    bool steps_shared_state() const override { return true; }

    // The periods at which the balls were last dropped and thrown.
    static int last_drop_period;
    static int last_throw_period;

    Effects::Noise noise;
    Objects3D balls;
    std::vector<Material*> ball_materials;  // owned by balls
    Texture* noise_texture = nullptr;
    Texture bottom_texture;
    Texture top_texture;
    float floor_size = 2000.0f;
    BallWorld world{9.81f, 0.8f, 1.0f, 2000.0f};
    unsigned balls_per_side = 4;
    Balls state;
    std::vector<Node*> ball_nodes;  // owned by balls
    // Before the targets: it outlives them. They are drawn one at a time and cleared when bound.
    SharedDepthBuffers screen_depth;
    std::vector<std::unique_ptr<FBO>> screen_targets;
    std::vector<Material*> screen_materials;  // owned by screens
    Objects3D screens;
    std::vector<Node*> screen_nodes;  // owned by screens
    float screen_width = 12.0f;
    float screen_height = 9.0f;

private:
    // A screen's picture of the heap as it was at local beat `local_beat`, not drawn yet.
    struct DeferredPicture {
        float local_beat;
        std::vector<Vector> positions;
    };

    // The step of the frame at local beat lt; a refreshed screen's picture is drawn now or, when
    // not `drawing`, kept for draw_deferred_pictures: one refreshed again by then costs nothing.
    void step_at(float lt, bool drawing);
    void reset_balls(float vy, float lift);
    void update_balls();
    void place_balls(const std::vector<Vector>& positions);
    // The heap at local beat t, full screen or (into_target) as a screen's picture.
    void draw_balls(bool into_target, float t);
    void draw_screen_picture(unsigned screen, float t);
    void draw_deferred_pictures();
    void draw_screens();

    std::vector<std::optional<DeferredPicture>> deferred_pictures;  // one per screen
};
