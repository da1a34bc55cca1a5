/*
 * Composes the opening picture. init loads both images and the drum events and builds the flag's
 * index and vertex buffers. Each render draws the spaniel and the flag into the shared render
 * target. It then draws that target's texture shifted by slide_x, and the blinker on top. The
 * vertex buffer holds all positions first and the texture coordinates after them, and only the
 * positions are rewritten each frame. render relies on init having created the buffers, arrays and
 * blinker.
 */
#include "scenes/scene_rudidediroruvozir/scene_rudidediroruvozir.h"

#include <optional>

#include "scenes/scene_rudidediroruvozir/flag_grid.h"
#include "scenes/scene_rudidediroruvozir/slide.h"
#include "util/error/error.h"
#include "util/fbo/fbo.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/timer/pass_timing.h"

namespace {

const char* const FLAG_IMAGE = "data/mothtro/flagg.png";
const char* const SPANIEL_IMAGE = "data/mothtro/spanielofjudah.png";
const char* const DRUM_TRACK = "IntroDrums Sync";
const char* const DRUM_NOTE = "C5";

// The flag's lower-left corner in the camera's view: right of the spaniel, a little above the middle.
constexpr float FLAG_X = -2.217f, FLAG_Y = 0.642f;
constexpr float CAMERA_DISTANCE = 10.5f;
constexpr float CAMERA_NEAR = 0.001f, CAMERA_FAR = 1000.0f;
constexpr float CAMERA_YFOV = 25.0f;
constexpr float LIGHT_X = 2.0f, LIGHT_Y = 2.0f, LIGHT_Z = -10.0f;
constexpr float LIGHT_RANGE = 30.0f;

}  // namespace

void RudidediroRuvozir::init() {
    // If either image fails to load, the scene reports a fatal error. The flag is loaded with
    // linear filtering both ways.
    if (!flag_texture.load(FLAG_IMAGE, true, false, GL_LINEAR, GL_LINEAR) ||
        !spaniel_texture.load(SPANIEL_IMAGE, false, false))
        report_fatal_error("Failed to load image!");

    blinker = std::make_unique<Effects::Blinker>();
    // Releases come as negative times; the blinker keeps them, as the score lists them.
    for (float event : music->get_note_events(DRUM_TRACK, DRUM_NOTE)) blinker->add_time(event);

    // These sizes come from the flag grid's constants. position_floats and texcoord_floats set
    // both the array lengths and the buffer byte counts used here and in draw_flag.
    segments = FLAG_SEGMENTS;
    grid_size = FLAG_GRID_SIZE;
    vertex_count = FLAG_VERTEX_COUNT;
    position_floats = FLAG_POSITION_FLOATS;
    texcoord_floats = FLAG_TEXCOORD_FLOATS;
    positions = std::make_unique<float[]>(position_floats);
    texcoords = std::make_unique<float[]>(texcoord_floats);
    glGenBuffers(1, &vertex_buffer);
    glGenBuffers(1, &index_buffer);

    // The indices never change after this, so the buffer is static. The vector is kept because
    // draw_flag takes its size as the element count.
    indices = flag_strip_indices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    fill_flag_texcoords(texcoords.get());
    // Positions at beat 0 give the buffer defined contents before the first frame rewrites them.
    fill_flag_positions(0.0f, positions.get());
    const GLsizeiptr position_bytes = GLsizeiptr(position_floats * sizeof(float));
    const GLsizeiptr texcoord_bytes = GLsizeiptr(texcoord_floats * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    // One allocation covers both ranges: positions go at offset 0 and texture coordinates at
    // offset position_bytes, which is the offset draw_flag gives glTexCoordPointer.
    glBufferData(GL_ARRAY_BUFFER, position_bytes + texcoord_bytes, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, position_bytes, positions.get());
    glBufferSubData(GL_ARRAY_BUFFER, position_bytes, texcoord_bytes, texcoords.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    texture_2d = true;
}

void RudidediroRuvozir::reshape(int width, int height) { Scene::reshape(width, height); }

void RudidediroRuvozir::render() {
    // The scope is held in an optional so reset() can close the composition timing before the next
    // timed pass begins, not at the end of the function.
    std::optional<pass_timing::Scope> composition(std::in_place, "composition");
    fbo->bind(true);
    glEnable(GL_BLEND);
    // With depth testing off, the spaniel and the flag stack in call order, the flag over the
    // spaniel.
    glDisable(GL_DEPTH_TEST);
    spaniel_texture.draw_with_height(0, 0, 1, aspect, true);

    // The camera is set up again every frame: it sits 10.5 units out on z, looks at the origin and
    // keeps y up.
    camera.look_at(0, 0, CAMERA_DISTANCE, 0, 0, 0, 0, 1, 0);
    camera.set_znear(CAMERA_NEAR);
    camera.set_zfar(CAMERA_FAR);
    camera.set_yfov(CAMERA_YFOV);
    camera.apply(window_width, window_height, aspect, 1.0f);
    light.set_position(LIGHT_X, LIGHT_Y, LIGHT_Z);
    light.set_attenuation_range(LIGHT_RANGE);
    light.apply(0);
    glColor4f(1, 1, 1, 1);

    // The scene's local time drives both the wave and the slide.
    fill_flag_positions(local_time(), positions.get());
    draw_flag();
    fbo->unbind();
    composition.reset();

    {
        pass_timing::Scope timed("composed picture");
        // The whole composed picture moves as one image, so the spaniel and the flag slide
        // together.
        draw_composed(slide_x(local_time()));
    }
    pass_timing::Scope timed("blinker");
    // The blinker comes last, so its flashes cover everything drawn before it.
    blinker->render(music->get_beat());
}

void RudidediroRuvozir::draw_composed(float x) { fbo->get_texture(0)->draw(x, 0, 1, 1); }

void RudidediroRuvozir::draw_flag() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    const GLsizeiptr position_bytes = GLsizeiptr(position_floats * sizeof(float));
    // Only the position range is re-uploaded; the texture coordinates written in init stay in
    // place.
    glBufferSubData(GL_ARRAY_BUFFER, 0, position_bytes, positions.get());
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // While a buffer is bound, this argument is a byte offset into it, not a memory address.
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(position_bytes));
    shader_library->get("nolight_tex")->bind();
    glTranslatef(FLAG_X, FLAG_Y, 0);
    glColor4f(1, 1, 1, 1);
    flag_texture.bind(0);
    glDrawElements(GL_TRIANGLE_STRIP, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    // nolight_tex stays bound: the composed picture is drawn through it.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Unbinding leaves later client-array drawing reading from memory pointers, not from these
    // buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
