#pragma once
// The text layer over the whole show: the subtitle of each spoken phrase while it is heard, and
// the fade to black over the last eight beats. Last in the timeline, so it draws over everything.
#include <memory>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "scenes/scene.h"
#include "util/text/text.h"

class MothText : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;

    std::unique_ptr<Text> text;
    std::vector<std::string> lines;
    std::vector<float> start_times;  // seconds of the phrases' clock
    std::vector<float> durations;    // seconds
    std::unique_ptr<Effects::Fader> fader;
};
