/*
 * Builds and runs the launcher dialog. launcher_template lays out the controls, and when
 * software_renderer recognises a renderer that draws on the processor, it inserts a note and
 * pushes the lower rows down. run_launcher passes each message to on_init or on_command. on_init
 * fills the lists from display_settings, then sends every control a selection notice, so
 * on_command writes the preselected values back into display_settings along the same path a
 * viewer's change takes.
 */
#include "main/launcher.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "main/display_choices.h"
#include "main/display_settings.h"
#include "util/error/error.h"

using platform::Dialog;
using platform::DialogControl;
using platform::DialogMessage;
using platform::DialogMessageKind;
using platform::DialogTemplate;

namespace {

constexpr int DEFAULT_ASPECT_INDEX = 1;  // 16:9 for any other stored pair

// Mesa's renderers that draw on the processor, as GL_RENDERER names them ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "Gallium 0.4 on softpipe", the older "Software Rasterizer"), matched without case.
struct SoftwareRenderer {
    // found is the lower-case text searched for in the renderer string; name is the short name
    // reported, so two texts can share one name.
    const char* found;
    const char* name;
};
// Tried in order, and the first match wins; "software rasterizer" is reported as "swrast".
const SoftwareRenderer SOFTWARE_RENDERERS[] = {{"llvmpipe", "llvmpipe"},
                                               {"softpipe", "softpipe"},
                                               {"swrast", "swrast"},
                                               {"software rasterizer", "swrast"}};

// Frames per second of the slowest row of the show's timeline at 1280x720, with the preselected 4
// samples (RastaBars) and with none (BallScreens): show_frames_benchmark, Release build, on a 2-core
// x86_64 with Mesa llvmpipe under Xvfb, the best of five runs.
constexpr int SLOWEST_FPS_4_SAMPLES = 8;
constexpr int SLOWEST_FPS_NO_SAMPLES = 20;

// Four lines, each within the dialog's width in its font: the dialog does not wrap text.
std::string software_note(const std::string& renderer) {
    // snprintf cuts the text at 256 bytes rather than writing past the buffer when given a long
    // renderer name.
    char text[256];
    std::snprintf(text, sizeof text,
                  "No graphics acceleration (%s):\n"
                  "the show may be slow. Anti-aliasing\n"
                  "None is much faster than 4x: %d\n"
                  "against %d frames/s at 1280x720.",
                  renderer.c_str(), SLOWEST_FPS_NO_SAMPLES, SLOWEST_FPS_4_SAMPLES);
    return text;
}

// The note's place under the anti-aliasing row; what lies below it moves down by NOTE_ROOM.
constexpr int NOTE_TOP = 34;
constexpr int NOTE_HEIGHT = 26;
// NOTE_ROOM is NOTE_HEIGHT plus 2 units of spacing.
constexpr int NOTE_ROOM = 28;

void add_software_note(DialogTemplate& dialog, const std::string& renderer) {
    // Every control at y 34 or below moves down 28. The aspect row goes from 35 to 63, just under
    // the note's end at 60, the buttons go from 50 and 60 to 78 and 88, and the dialog grows from
    // 75 to 103.
    for (DialogControl& control : dialog.controls)
        if (control.y >= NOTE_TOP) control.y += NOTE_ROOM;
    dialog.cy += NOTE_ROOM;
    const auto antialiasing = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                           [](const DialogControl& c) { return c.id == IDC_ANTIALIAS; });
    // Inserted directly after the anti-aliasing combo box, so the control list stays in
    // top-to-bottom order.
    dialog.controls.insert(antialiasing + 1,
                           DialogControl{"STATIC", IDC_SOFTWARE_NOTE, software_note(renderer),
                                         WS_CHILD | WS_VISIBLE, 5, NOTE_TOP, 125, NOTE_HEIGHT});
}

// "1280x720" -> 1280 and 720; the number after the 'x' is 0 when there is none.
void split_at_x(const std::string& text, int& before, int& after) {
    const size_t x = text.find('x');
    // atoi reads the text before the 'x', or the whole text when there is none. "1280x720" gives
    // 1280 and 720, and "4x" gives 4 and 0.
    before = std::atoi(text.substr(0, x).c_str());
    after = x == std::string::npos ? 0 : std::atoi(text.c_str() + x + 1);
}

void fill_resolutions(Dialog& dialog, const std::vector<std::pair<int, int>>& modes, bool every_size) {
    if (every_size) {
        // When any size goes, the fixed list is offered and its first entry selected, whatever
        // size was remembered.
        for (const char* mode : FIXED_MODES) dialog.add_string(IDC_RESOLUTION, mode);
        dialog.set_selection(IDC_RESOLUTION, 0);
        return;
    }
    int chosen = -1;
    int index = 0;
    // Rows are added in reverse, smallest mode first, and the remembered size's row, if it is
    // listed, becomes the selection.
    for (auto mode = modes.rbegin(); mode != modes.rend(); ++mode, ++index) {
        char text[32];
        std::snprintf(text, sizeof text, "%ix%i", mode->first, mode->second);
        dialog.add_string(IDC_RESOLUTION, text);
        if (mode->first == display_settings.width && mode->second == display_settings.height) chosen = index;
    }
    // index equals the number of rows here, so index - 1 is the last, largest mode. For example,
    // modes 1920x1080 and 1280x720 are listed as 1280x720, 1920x1080, and an unset size selects
    // 1920x1080. A remembered size that is not listed leaves chosen at -1.
    if (display_settings.width == -1 || display_settings.height == -1) chosen = index - 1;
    dialog.set_selection(IDC_RESOLUTION, chosen);
}

void fill_antialiasing(Dialog& dialog) {
    // Starting at row 0, "None", means a sample count outside the list selects no anti-aliasing.
    int chosen = 0;
    for (int i = 0; i < int(std::size(ANTIALIAS_CHOICES)); ++i) {
        dialog.add_string(IDC_ANTIALIAS, ANTIALIAS_CHOICES[i].text);
        if (ANTIALIAS_CHOICES[i].samples == display_settings.antialias_samples) chosen = i;
    }
    dialog.set_selection(IDC_ANTIALIAS, chosen);
}

void fill_aspects(Dialog& dialog) {
    int chosen = DEFAULT_ASPECT_INDEX;
    for (int i = 0; i < int(std::size(ASPECT_CHOICES)); ++i) {
        const AspectChoice& aspect = ASPECT_CHOICES[i];
        dialog.add_string(IDC_ASPECT, aspect.text);
        if (aspect.numerator == display_settings.aspect_numerator &&
            aspect.denominator == display_settings.aspect_denominator)
            chosen = i;
    }
    dialog.set_selection(IDC_ASPECT, chosen);
}

void on_init(Dialog& dialog, const LauncherServices& services) {
    std::vector<std::pair<int, int>> modes;
    bool every_size = false;
    services.list_modes(modes, every_size);
    // With neither listed modes nor every size, the lists stay empty and nothing is sent back, so
    // display_settings keeps what it had.
    if (modes.empty() && !every_size) return;

    fill_resolutions(dialog, modes, every_size);
    fill_antialiasing(dialog);
    fill_aspects(dialog);
    // Any non-zero flags count as fullscreen.
    dialog.set_checked(IDC_FULLSCREEN, display_settings.video_flags != 0);
    dialog.set_checked(IDC_VSYNC, display_settings.vsync != 0);

    // Write the preselected values even if the viewer changes nothing.
    for (int id : {IDC_RESOLUTION, IDC_ANTIALIAS, IDC_FULLSCREEN, IDC_VSYNC, IDC_ASPECT})
        dialog.send_command(id, CBN_SELENDOK);
}

// Copies the chosen aspect's pair into display_settings; a text that ASPECT_CHOICES does not hold
// goes to report_fatal_error instead.
void on_aspect_chosen(const std::string& text) {
    if (const AspectChoice* aspect = aspect_choice(text)) {
        display_settings.aspect_numerator = aspect->numerator;
        display_settings.aspect_denominator = aspect->denominator;
        return;
    }
    report_fatal_error("Unrecognized aspect ratio option " << text << "!");
}

void on_command(Dialog& dialog, int id, int notification, const LauncherServices& services) {
    // Only a confirmed selection writes a combo box's value; check boxes and buttons act on any
    // notification.
    const bool selection_made = notification == CBN_SELENDOK;
    switch (id) {
    case IDOK:
    case IDCANCEL:
        dialog.end(id);
        break;
    case IDC_RESOLUTION:
        // An empty list has nothing to write.
        if (selection_made && dialog.selection(id) >= 0)
            split_at_x(dialog.selected_text(id), display_settings.width, display_settings.height);
        break;
    case IDC_FULLSCREEN:
        // Checking ORs SDL_FULLSCREEN into the flags and keeps any others; unchecking clears every
        // flag.
        if (dialog.is_checked(id))
            display_settings.video_flags |= SDL_FULLSCREEN;
        else
            display_settings.video_flags = 0;
        break;
    case IDC_ANTIALIAS:
        if (selection_made && dialog.selection(id) >= 0) {
            const std::string text = dialog.selected_text(id);
            int unused = 0;
            // "None" means 0 samples. Other rows such as "4x" go through split_at_x, which gives 4
            // and discards the part after the 'x'.
            if (text == "None")
                display_settings.antialias_samples = 0;
            else
                split_at_x(text, display_settings.antialias_samples, unused);
        }
        break;
    case IDC_VSYNC:
        display_settings.vsync = dialog.is_checked(id) ? 1 : 0;
        break;
    case IDC_ASPECT:
        if (selection_made) on_aspect_chosen(dialog.selected_text(id));
        break;
    case IDC_GET_MP3:
        // With no exporter supplied the button does nothing; either way the dialog stays open.
        if (services.export_sound_track) services.export_sound_track();
        break;
    case IDC_GET_AVI:
        display_settings.capture_video = true;
        // capture_video is set before the dialog ends, so the caller sees both the flag and the
        // IDC_GET_AVI result.
        dialog.end(IDC_GET_AVI);
        break;
    default:
        break;
    }
}

}  // namespace

std::string software_renderer(const std::string& gl_renderer) {
    std::string lower = gl_renderer;
    // Lower-cased through unsigned char, as tolower requires for bytes above 127, so "LLVMpipe"
    // matches "llvmpipe".
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const SoftwareRenderer& renderer : SOFTWARE_RENDERERS)
        if (lower.find(renderer.found) != std::string::npos) return renderer.name;
    return {};
}

DialogTemplate launcher_template(const std::string& software_renderer_name) {
    constexpr uint32_t CHILD_STYLE = WS_CHILD | WS_VISIBLE;
    constexpr uint32_t COMBO_STYLE = CHILD_STYLE | WS_TABSTOP | CBS_DROPDOWNLIST;
    constexpr uint32_t BUTTON_STYLE = CHILD_STYLE | WS_TABSTOP | BS_PUSHBUTTON;
    constexpr uint32_t CHECK_BOX_STYLE = CHILD_STYLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    // The caption is followed by the window style, the extended style, the position 300,300 and
    // the size 135 by 75. Each control then gives its class, id, text, style, x, y, width and
    // height.
    DialogTemplate dialog{
        "Tarvolin Moth System",
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
        WS_EX_CONTROLPARENT,
        300,
        300,
        135,
        75,
        {
            {"STATIC", 0, "Choose resolution", CHILD_STYLE, 5, 5, 65, 10},
            {"COMBOBOX", IDC_RESOLUTION, "", COMBO_STYLE, 75, 5, 55, 500},
            {"STATIC", 0, "Anti-aliasing", CHILD_STYLE, 5, 20, 65, 10},
            {"COMBOBOX", IDC_ANTIALIAS, "", COMBO_STYLE, 75, 20, 55, 500},
            {"STATIC", 0, "Aspect ratio", CHILD_STYLE, 5, 35, 65, 10},
            {"COMBOBOX", IDC_ASPECT, "", COMBO_STYLE, 75, 35, 55, 500},
            {"BUTTON", IDOK, "&Run", CHILD_STYLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 50, 30, 10},
            {"BUTTON", IDC_GET_AVI, "Get &avi", BUTTON_STYLE | WS_DISABLED, 40, 50, 30, 10},
            {"BUTTON", IDC_FULLSCREEN, "&Fullscreen", CHECK_BOX_STYLE, 75, 50, 55, 10},
            {"BUTTON", IDCANCEL, "&Quit", BUTTON_STYLE, 5, 60, 30, 10},
            {"BUTTON", IDC_GET_MP3, "Get &mp3", BUTTON_STYLE, 40, 60, 30, 10},
            {"BUTTON", IDC_VSYNC, "&Vsync enable", CHECK_BOX_STYLE, 75, 60, 55, 10},
        },
    };
    if (!software_renderer_name.empty()) add_software_note(dialog, software_renderer_name);
    return dialog;
}

int run_launcher(platform::DialogBackend& backend, const LauncherServices& services) {
    // Without a renderer query the name is empty, so no note is added.
    const std::string renderer = services.gl_renderer ? services.gl_renderer() : "";
    const DialogTemplate shown = launcher_template(software_renderer(renderer));
    return backend.run(shown, [&services](Dialog& dialog, const DialogMessage& message) {
        // Init goes to on_init; every other message is treated as a command with its id and
        // notification.
        if (message.kind == DialogMessageKind::Init)
            on_init(dialog, services);
        else
            on_command(dialog, message.id, message.notification, services);
    });
}

void list_sdl_fullscreen_modes(std::vector<std::pair<int, int>>& modes, bool& every_size) {
    SDL_Rect** listed = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
    // SDL_ListModes returns (SDL_Rect**)-1 when any size is accepted and null when no mode suits;
    // otherwise the list ends with a null pointer.
    every_size = listed == reinterpret_cast<SDL_Rect**>(-1);
    if (listed == nullptr || every_size) return;
    for (SDL_Rect** mode = listed; *mode; ++mode) modes.emplace_back((*mode)->w, (*mode)->h);
}
