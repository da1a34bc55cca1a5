#pragma once
// The opening: a crowned spaniel at the left edge and a flag waving beside it, composed in the
// shared render target and slid across the screen from right to left with two pauses, with white
// flashes on the drum hits of the score.
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "scenes/scene.h"
#include "util/camera/camera.h"
#include "util/light/light.h"
#include "util/texture/texture.h"

class RudidediroRuvozir : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;

    Texture flag_texture;
    Camera camera;
    Light light;
    unsigned segments = 0;
    unsigned grid_size = 0;
    unsigned vertex_count = 0;
    unsigned position_floats = 0;
    std::unique_ptr<float[]> positions;
    unsigned texcoord_floats = 0;
    std::unique_ptr<float[]> texcoords;
    std::vector<uint32_t> indices;
    // GL names live until the process ends, with the context they belong to.
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    Texture spaniel_texture;
    std::unique_ptr<Effects::Blinker> blinker;

private:
    void draw_flag();
    void draw_composed(float x);
};
