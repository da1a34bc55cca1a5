/*
 * Draws the loading screen from one file-level state record: init_loading_screen stores the window
 * size and aspect and marks it initialised, load_logo adds the logo texture, and
 * draw_loading_screen, called repeatedly while assets load, redraws at most every 40 ms unless
 * forced. Each draw first polls for quit requests and recounts progress, then paints logo and bar
 * into a letterboxed viewport. finish_loading_screen fades to black over 500 ms and sets finished,
 * after which every draw call returns at once.
 */
#include "util/data/loading_screen.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/interrupt.h"
#include "util/data/data.h"
#include "util/error/error.h"
#include "util/math/letterbox.h"
#include "util/texture/texture.h"

namespace {

const char* const LOGO_FILE = "data/common/images/tarvolin_logo_16_9.png";
constexpr uint32_t DRAW_INTERVAL_MS = 40;
constexpr uint32_t FADE_MS = 500;

struct LoadingScreen {
    bool initialised = false;  // nothing is drawn before init_loading_screen
    int width = 0, height = 0;
    float aspect = 16.0f / 9.0f;
    Texture* logo = nullptr;  // lives until the process ends
    uint32_t next_draw_time = 0;
    uint32_t entries_used = 0;
    // Cycle length of the bar when no container is being read; in read mode update_progress
    // overwrites it with the entry count.
    uint32_t entries_total = 150;
    bool finished = false;
};

LoadingScreen screen;
// Exit status used only when the platform reports an interrupt; Escape or closing the window
// always exits with 1.
int interrupt_status = 1;

void clear_all_buffers() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
}

// Escape, closing the window, Ctrl+C or kill while loading ends the run at once, leaving no
// temporary file.
void handle_quit_requests() {
    const bool interrupted = platform::interrupt_requested();
    bool quit = interrupted;
    SDL_Event event;
    // Polling stops at the first quit event; any other event read here is dropped.
    while (!quit && SDL_PollEvent(&event)) {
        const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
        quit = event.type == SDL_QUIT || escape;
    }
    if (quit) {
        delete_temp_files();
        std::exit(interrupted ? interrupt_status : 1);
    }
}

void update_progress() {
    if (get_datafile_mode() == DATAFILE_MODE_READ) {
        const std::vector<DataEntry>& entries = datafile_entries();
        screen.entries_total = uint32_t(entries.size());
        screen.entries_used = 0;
        // Progress is the number of entries flagged used, so 30 used of 150 gives a bar one fifth
        // full.
        for (const DataEntry& entry : entries) screen.entries_used += entry.used ? 1 : 0;
    } else {
        // Without a container there is nothing to count: the bar fills and starts again.
        screen.entries_used = (screen.entries_used + 1) % screen.entries_total;
    }
}

void quad(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

// The outline's horizontal edges are 0.005 x aspect high, so all four edges are equally thick
// in pixels.
void draw_bar() {
    const float a = screen.aspect;
    // The four outline quads frame the rectangle 0.1..0.9 by 0.05..0.1; with aspect 16/9 the
    // horizontal edges are about 0.0089 high. The fill spans 0.8 times the used share, so 75 of
    // 150 entries ends it at x = 0.5.
    glBegin(GL_QUADS);
    quad(0.1f, 0.1f - 0.005f * a, 0.9f, 0.1f);
    quad(0.1f, 0.05f, 0.9f, 0.05f + 0.005f * a);
    quad(0.095f, 0.05f, 0.1f, 0.1f);
    quad(0.9f, 0.05f, 0.905f, 0.1f);
    // An empty container has no fill (and no share to divide out).
    if (screen.entries_total > 0)
        quad(0.1f, 0.05f, 0.1f + 0.8f * float(screen.entries_used) / float(screen.entries_total), 0.1f);
    glEnd();
}

}  // namespace

void init_loading_screen(int width, int height, float aspect) {
    screen.width = width;
    screen.height = height;
    screen.aspect = aspect;
    screen.initialised = true;
    // Clearing and swapping twice blanks both front and back buffers before the first frame.
    for (int i = 0; i < 2; ++i) {
        clear_all_buffers();
        SDL_GL_SwapBuffers();
    }
    screen.logo = nullptr;
    // First draw at full brightness, showing only the bar because no logo is loaded yet.
    draw_loading_screen(1.0f, false);
}

void load_logo() {
    Texture* logo = new Texture();
    const bool tex_loading = logo->load(LOGO_FILE, false, false, GL_LINEAR, GL_LINEAR);
    fatal_assert(tex_loading);
    screen.logo = logo;
    draw_loading_screen(1.0f, false);
}

void draw_loading_screen(float brightness, bool force) {
    if (!screen.initialised || screen.finished) return;
    const uint32_t now = platform::tick_count();
    // A draw at tick 1000 sets the next time to 1040, so an unforced call at 1020 returns without
    // drawing.
    if (!force && now < screen.next_draw_time) return;
    screen.next_draw_time = now + DRAW_INTERVAL_MS;

    handle_quit_requests();
    update_progress();

    if (screen.height == 0) screen.height = 1;
    const Letterbox box = letterbox(screen.width, screen.height, screen.aspect);
    glViewport(box.x, box.y, box.width, box.height);

    clear_all_buffers();
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor4f(brightness, brightness, brightness, 1.0f);
    if (screen.logo) screen.logo->draw(0.0f, 0.0f, 1.0f, 1.0f);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glDisable(GL_TEXTURE_2D);
    // Up to half progress the bar is white; past that it keeps the brightness grey set above, so
    // it dims with the fade.
    if (screen.entries_used <= screen.entries_total / 2) glColor4f(1, 1, 1, 1);
    draw_bar();
    SDL_GL_SwapBuffers();
}

void finish_loading_screen() {
    if (!screen.initialised) return;  // never shown: nothing to fade
    const uint32_t end = platform::tick_count() + FADE_MS;
    uint32_t now = 0;
    do {
        now = platform::tick_count();
        // Brightness falls linearly: 250 ms before the end it is 250 / 500 = 0.5. Forced draws
        // bypass the 40 ms throttle, and the loop draws at least once.
        const float brightness = now >= end ? 0.0f : float(end - now) / float(FADE_MS);
        draw_loading_screen(brightness, true);
    } while (now < end);
    // A last black frame, then finished stops every later draw.
    draw_loading_screen(0.0f, true);
    screen.finished = true;
}

void set_loading_interrupt_status(int status) { interrupt_status = status; }

void reset_loading_screen_for_tests() { screen = LoadingScreen{}; }
