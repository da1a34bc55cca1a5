#pragma once
// A feedback effect: each step a program reads the previous state, an optional image and the spark
// texture and writes the next state into the other of two 512x512 targets, so that flames, smoke
// or milky and grey smears evolve from frame to frame. The state starts black.
#include <array>
#include <memory>

#include "effects/effect.h"

class FBO;
class ShaderProgram;
class Texture;

namespace Effects {

constexpr int FIRE_MODE_FIRE = 0;
constexpr int FIRE_MODE_SMOKE = 1;
constexpr int FIRE_MODE_MILK = 2;
constexpr int FIRE_MODE_GRAY = 3;

class Fire : public Effect {
public:
    Fire();
    ~Fire() override;
    Fire(const Fire&) = delete;
    Fire& operator=(const Fire&) = delete;

    // 0 fire, 1 smoke, 2 milk, 3 gray; anything else is fatal.
    void set_mode(int m);
    void set_spark_pct(float p) { spark_pct = p; }

    // Advances the simulation one frame into the other target; the mode's program stays bound.
    void step(float time);
    // The state over the whole viewport, tinted by `color`.
    void draw() const;
    // One step, then the new state drawn.
    void render(float time) override;
    // One step; the new state as a texture (the two targets take turns).
    Texture* render_to_texture(float time);

    std::unique_ptr<ShaderProgram> fire_shader;
    std::unique_ptr<ShaderProgram> smoke_shader;
    std::unique_ptr<ShaderProgram> milk_shader;
    std::unique_ptr<ShaderProgram> gray_shader;
    std::unique_ptr<Texture> spark_texture;
    Texture* image = nullptr;  // not owned; fed into the state when set
    float image_factor = 0;
    float image_shinethrough = 0;
    float spark_pct = 0.2f;
    int current = 0;  // the target written by the last step
    std::array<std::unique_ptr<FBO>, 2> targets;
    int mode = FIRE_MODE_FIRE;
    std::array<float, 4> color = {1, 1, 1, 1};

private:
    const ShaderProgram& mode_program() const;
};

}  // namespace Effects
