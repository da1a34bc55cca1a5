#pragma once
// The close: the peace picture, centred, and the greetings one at a time over it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scenes/scene.h"
#include "util/text/text.h"
#include "util/texture/texture.h"

class Mothtro : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;

    Texture picture;
    std::unique_ptr<Text> text;
    std::vector<std::string> greetings;
    std::vector<std::array<float, 4>> colors;
};
