#pragma once
// A Demo of chosen timeline rows in the test window, started and held at chosen beats, with
// pixel counts over its frames: what the 3D scene tests share.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "demo_fixture.h"
#include "read_back.h"

template <typename SceneType>
Scene* make_scene() {
    return new SceneType;
}

class HeldDemoFixture : public DemoFixture {
protected:
    static std::unique_ptr<Demo> started(const std::vector<TimelineEntry>& rows) {
        auto demo = std::make_unique<Demo>(WIDTH, HEIGHT, 16.0f / 9, false, rows);
        demo->reshape(WIDTH, HEIGHT);
        demo->start();
        return demo;
    }

    // Holds the music at `beat` and draws `frames` frames there. The beat step the scenes see is
    // `step` in the first frame (the tempo statistics average over ten frames) and 0 after it.
    static void draw_at(Demo& demo, float beat, int frames = 1, float step = 0.0f) {
        hold_at_beat(demo, beat);
        Music& music = *demo.music;
        const float now = music.get_beat();
        for (float& b : music.beat_history) b = now;
        music.beat_history[0] = now - step * 10.0f;
        for (int i = 0; i < frames; ++i) demo.render_frame();
    }
};

// Pixels of the frame in the window rectangle [x0, x1) x [y0, y1) (y up) that pass `test`.
template <typename Test>
int count_pixels(const BackBufferFrame& frame, int x0, int x1, int y0, int y1, Test test) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) n += test(frame.at(x, y)) ? 1 : 0;
    return n;
}

inline bool reddish(const Rgb& p) { return p.r > 60 && p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20; }
inline bool yellowish(const Rgb& p) {
    return p.r > 60 && p.g > 60 && p.b * 2 < std::min(p.r, p.g) && std::abs(p.r - p.g) * 3 < p.r;
}
inline bool greenish(const Rgb& p) { return p.g > 60 && p.g > 2 * p.r + 20 && p.g > 2 * p.b + 20; }
inline bool lit(const Rgb& p) { return p.r + p.g + p.b > 30; }
