#pragma once
// The launcher dialog shown before any window opens: display mode, anti-aliasing, aspect ratio,
// fullscreen and vsync, written into display_settings as the viewer changes them. On a software GL
// renderer a note under the anti-aliasing choice says that the show may be slow.
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gl_renderer.h"

// Control ids.
constexpr int IDC_RESOLUTION = 100;
constexpr int IDC_FULLSCREEN = 101;
constexpr int IDC_ANTIALIAS = 102;
constexpr int IDC_VSYNC = 103;
constexpr int IDC_ASPECT = 104;
constexpr int IDC_GET_MP3 = 105;
constexpr int IDC_GET_AVI = 106;
constexpr int IDC_SOFTWARE_NOTE = 107;

// What the launcher asks of the rest of the system.
struct LauncherServices {
    // Fullscreen modes as the display reports them, largest first; `every_size` when any size is
    // possible. Called once, while the dialog initialises.
    std::function<void(std::vector<std::pair<int, int>>& modes, bool& every_size)> list_modes;
    // "Get &mp3": exports the stored sound track; the dialog stays open.
    std::function<void()> export_sound_track;
    // The GL renderer's name (GL_RENDERER), "" when unknown; the display's by default. Called once,
    // before the dialog is built.
    std::function<std::string()> gl_renderer = platform::gl_renderer_name;
};

// The short name of a software GL renderer ("llvmpipe", "softpipe", "swrast") found in a
// GL_RENDERER string; "" for any other renderer.
std::string software_renderer(const std::string& gl_renderer);

// The dialog; with a software renderer's short name it holds the note on that renderer.
platform::DialogTemplate launcher_template(const std::string& software_renderer_name = "");

// Shows the launcher; returns IDOK (run), IDC_GET_AVI (capture run), IDCANCEL (quit) or
// DIALOG_FAILED.
int run_launcher(platform::DialogBackend& backend, const LauncherServices& services);

// The display's fullscreen modes through SDL (SDL video must be initialised).
void list_sdl_fullscreen_modes(std::vector<std::pair<int, int>>& modes, bool& every_size);
