#include "pictures.h"

#include <cairo.h>

#include "ascii_chart.h"
#include "ball_screen_moths.h"
#include "canvas.h"
#include "field_sprites.h"
#include "flag.h"
#include "flames.h"
#include "icon.h"
#include "logo.h"
#include "mocasrasta.h"
#include "peace.h"
#include "sound_system_surfaces.h"
#include "spaniel.h"

namespace pictures {
namespace {

struct Picture {
    const char* path;
    int width;
    int height;
    void (*draw)(cairo_t*, int, int);
    bool transparent = false;  // written with an alpha channel, clear where nothing is drawn
};

// One row per picture; a new picture is one more drawing function, one more row and its path in
// CMakeLists.txt. A path ending in ".jpg" is written as JPEG, any other as PNG.
const Picture PICTURES[] = {
    {LOGO_PICTURE, 1920, 1080, draw_logo},
    {ASCII_CHART_PICTURE, 128, 192, draw_ascii_chart},
    {FLAMES_PICTURE, 512, 512, draw_flames},
    {FLAG_PICTURE, 1536, 512, draw_flag},
    {SPANIEL_PICTURE, 512, 1024, draw_spaniel, true},
    {PEACE_PICTURE, 1920, 1080, draw_peace},
    {MOCASRASTA_PICTURE, 1024, 1024, draw_mocasrasta, true},
    {SOUND_SYSTEM_FOLDER "/speaker_grille.png", 256, 256, draw_speaker_grille},
    {SOUND_SYSTEM_FOLDER "/amplifier_panel.png", 512, 128, draw_amplifier_panel},
    {SOUND_SYSTEM_FOLDER "/mixing_desk.png", 512, 512, draw_mixing_desk},
    {SOUND_SYSTEM_FOLDER "/stage_planks.png", 512, 512, draw_stage_planks},
    {SOUND_SYSTEM_FOLDER "/sound_banner.png", 512, 256, draw_sound_banner},
    {PIPE_PICTURE, 512, 512, draw_pipe, true},
    {STAR_PICTURE, 512, 512, draw_star, true},
    {POT_PICTURE, 512, 512, draw_pot, true},
    {GIRAFFE_PICTURE, 512, 512, draw_giraffe, true},
    {MOTH_TOP_PICTURE, 1024, 800, draw_moth_in_glow, true},
    {MOTH_BOTTOM_PICTURE, 1024, 800, draw_moth_at_bulb, true},
};

// The sizes the icon theme is given, from the build.
const int ICON_SIZE_LIST[] = {ICON_SIZES};

}  // namespace

std::vector<std::string> generate_all(const std::string& output_dir) {
    std::vector<std::string> written;
    for (const Picture& picture : PICTURES) {
        Canvas canvas(picture.width, picture.height, picture.transparent);
        picture.draw(canvas.context(), picture.width, picture.height);
        canvas.write(output_dir + "/" + picture.path);
        written.emplace_back(picture.path);
    }
    return written;
}

std::vector<std::string> generate_icons(const std::string& output_dir) {
    std::vector<std::string> written;
    for (const int size : ICON_SIZE_LIST) {
        Canvas canvas(size, size, true);
        draw_icon(canvas.context(), size, size);
        const std::string side = std::to_string(size);
        const std::string path = "hicolor/" + side + "x" + side + "/apps/" ICON_NAME ".png";
        canvas.write_png(output_dir + "/" + path);
        written.push_back(path);
    }
    return written;
}

}  // namespace pictures
