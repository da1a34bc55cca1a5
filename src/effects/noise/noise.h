#pragma once
// Animated grey noise drawn by a program, over the screen or into its own 512x512 target. The same
// time value always gives the same picture.
#include <array>
#include <memory>

#include "effects/effect.h"

class FBO;
class ShaderProgram;
class Texture;

namespace Effects {

class Noise : public Effect {
public:
    Noise();
    ~Noise() override;
    Noise(const Noise&) = delete;
    Noise& operator=(const Noise&) = delete;

    // Over the whole viewport, tinted by `color` and blended by its alpha.
    void render(float time) override;
    // The same drawing into `target`, cleared first; returns its colour texture.
    Texture* render_to_texture(float time);
    // What drawing at `time` does to the show's generator, which it reseeds from the time, without
    // drawing.
    static void advance_random_numbers(float time);
    // The last render_to_texture result.
    Texture* get_texture() const;

    std::unique_ptr<ShaderProgram> noise_shader;
    std::array<float, 4> color = {1, 1, 1, 1};
    std::unique_ptr<FBO> target;

private:
    void draw(float time) const;
};

}  // namespace Effects
