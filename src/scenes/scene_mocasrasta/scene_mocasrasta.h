#pragma once
// A smoker's picture slides in from the left; a small flame burns in the bowl of the pipe and a
// thin column of smoke rises from it, both from fire effects drawn additively through a glow
// program; the credits appear one line at a time on the right.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/firesl/firesl.h"
#include "scenes/scene.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/text/text.h"
#include "util/texture/texture.h"

class MocasRasta : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;
    // Counts the frame; the flame or the smoke takes its next state.
    void step() override;

    // Counts every frame drawn, wrapping at 256; its parity picks the effect that steps.
    static std::uint8_t frame_counter;

    Effects::Fire fire;
    Effects::Fire smoke;
    Texture picture;
    // The last state of each effect (not owned: a target of the effect), none until it has run.
    Texture* smoke_texture = nullptr;
    Texture* fire_texture = nullptr;
    std::unique_ptr<ShaderProgram> joint_shader;
    std::unique_ptr<Text> text;
    std::vector<std::string> credits;

private:
    // The step of the frame at local beat lt.
    void step_at(float lt);
    void draw_credits(float beat);
};
