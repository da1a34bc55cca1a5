/*
 * Tests run_launcher, the settings dialog shown before the demo, on a scripted dialog backend
 * against a fake display. FakeDisplay supplies the mode list, the MP3 export hook and the
 * GL_RENDERER text through LauncherServices. RecordingBackend replays a script of selections,
 * clicks and keys and keeps the template it was given, so tests can check both the global
 * display_settings the dialog writes and the layout it showed. The dialog writes every control's
 * value on Init, so settings are filled before any input. A software renderer adds a note that
 * pushes the rows below it down.
 */
#include "main/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "box_recorder.h"
#include "main/display_settings.h"
#include "platform/dialog_scripted.h"

using platform::DialogControl;
using platform::DialogTemplate;
using platform::ScriptedDialogBackend;
using platform::ScriptStep;
using Modes = std::vector<std::pair<int, int>>;

namespace {

// The display as the launcher sees it.
struct FakeDisplay {
    Modes modes;  // largest first, as the display lists them
    bool every_size = false;
    int exports = 0;
    std::string renderer = "";  // GL_RENDERER
    // Counts GL_RENDERER lookups; a run is expected to ask exactly once.
    int renderer_asked = 0;

    // The lambdas capture this, so the services must not outlive this FakeDisplay; a test that
    // changes modes or renderer between runs has the next run see the new values.
    LauncherServices services() {
        return LauncherServices{[this](Modes& m, bool& every) {
                                    m = modes;
                                    every = every_size;
                                },
                                [this] { ++exports; },
                                [this] {
                                    ++renderer_asked;
                                    return renderer;
                                }};
    }
};

// The scripted backend that also keeps the template of the dialog it ran.
class RecordingBackend : public ScriptedDialogBackend {
public:
    using ScriptedDialogBackend::ScriptedDialogBackend;
    // Copies the template before handing it on, so layout checks can compare what was shown with
    // launcher_template().
    int run(const DialogTemplate& dialog, const platform::DialogProcedure& procedure) override {
        shown = dialog;
        return ScriptedDialogBackend::run(dialog, procedure);
    }
    DialogTemplate shown;
};

class LauncherTest : public testing::Test {
protected:
    void SetUp() override { display_settings = DisplaySettings{}; }

    // A fresh backend per run keeps list strings and commands from an earlier run out of the
    // checks. display_settings is not reset here, so consecutive runs in one test start from what
    // the last run wrote.
    int run(std::vector<ScriptStep> script) {
        backend = RecordingBackend(std::move(script));
        return run_launcher(backend, display.services());
    }

    // Returns null when the shown template has no control with that id, which is how tests tell
    // whether the software note was added.
    const DialogControl* shown_control(int id) const {
        const auto& controls = backend.shown.controls;
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [id](const DialogControl& c) { return c.id == id; });
        return found == controls.end() ? nullptr : &*found;
    }

    // Largest first as the display lists them; the dialog shows them smallest first.
    FakeDisplay display{{{1920, 1080}, {1280, 720}, {640, 480}}};
    RecordingBackend backend;
};

TEST_F(LauncherTest, DefaultsPreselectLargestMode4xAnd16by9AndWriteThemBeforeAnyInput) {
    // An empty script never closes the dialog, so the backend reports that it ran out of steps.
    EXPECT_EQ(run({}), platform::SCRIPT_EXHAUSTED);

    EXPECT_EQ(backend.strings(IDC_RESOLUTION),
              (std::vector<std::string>{"640x480", "1280x720", "1920x1080"}));
    EXPECT_EQ(backend.selected_text(IDC_RESOLUTION), "1920x1080");
    EXPECT_EQ(backend.strings(IDC_ANTIALIAS), (std::vector<std::string>{"None", "2x", "4x", "8x", "16x"}));
    EXPECT_EQ(backend.selected_text(IDC_ANTIALIAS), "4x");
    EXPECT_EQ(backend.strings(IDC_ASPECT), (std::vector<std::string>{"4:3", "16:9", "16:10"}));
    EXPECT_EQ(backend.selected_text(IDC_ASPECT), "16:9");
    EXPECT_TRUE(backend.is_checked(IDC_FULLSCREEN));
    EXPECT_TRUE(backend.is_checked(IDC_VSYNC));

    // Init sends CBN_SELENDOK for every control, the check boxes included, and that is what writes
    // the defaults checked below.
    const std::vector<std::pair<int, int>> init_commands = {{IDC_RESOLUTION, CBN_SELENDOK},
                                                            {IDC_ANTIALIAS, CBN_SELENDOK},
                                                            {IDC_FULLSCREEN, CBN_SELENDOK},
                                                            {IDC_VSYNC, CBN_SELENDOK},
                                                            {IDC_ASPECT, CBN_SELENDOK}};
    EXPECT_EQ(backend.commands(), init_commands);
    EXPECT_EQ(display_settings.width, 1920);
    EXPECT_EQ(display_settings.height, 1080);
    EXPECT_EQ(display_settings.antialias_samples, 4);
    EXPECT_EQ(display_settings.aspect_numerator, 16);
    EXPECT_EQ(display_settings.aspect_denominator, 9);
    EXPECT_EQ(display_settings.video_flags, Uint32(SDL_FULLSCREEN));
    EXPECT_EQ(display_settings.vsync, 1);
}

// Stored values that are not in a list fall back to a list entry, which is then written.
TEST_F(LauncherTest, PreselectionFromStoredSettings) {
    struct Case {
        int width, height, samples, numerator, denominator;
        uint32_t flags;
        int vsync;
        const char *mode, *samples_text, *aspect;
        int written_width, written_samples, written_numerator;
        uint32_t written_flags;
        bool fullscreen_ticked, vsync_ticked;
    };
    // Third case: width -1, 3 samples and 5:4 match no entry, so the largest mode, None and 16:9
    // are chosen and written. In the second, a vsync of 7 counts as ticked and is written back as
    // 1, and stored flags with fullscreen are kept whole.
    const Case cases[] = {
        {1280, 720, 16, 4, 3, 0, 0, "1280x720", "16x", "4:3", 1280, 16, 4, 0, false, false},
        {640, 480, 0, 16, 10, SDL_FULLSCREEN | SDL_OPENGL, 7, "640x480", "None", "16:10", 640, 0, 16,
         SDL_FULLSCREEN | SDL_OPENGL, true, true},
        {-1, 720, 3, 5, 4, 0, 1, "1920x1080", "None", "16:9", 1920, 0, 16, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Reset per case because each run writes its chosen values back into the same global.
        display_settings = DisplaySettings{};
        display_settings.width = c.width;
        display_settings.height = c.height;
        display_settings.antialias_samples = c.samples;
        display_settings.aspect_numerator = c.numerator;
        display_settings.aspect_denominator = c.denominator;
        display_settings.video_flags = c.flags;
        display_settings.vsync = c.vsync;
        run({});
        EXPECT_EQ(backend.selected_text(IDC_RESOLUTION), c.mode);
        EXPECT_EQ(backend.selected_text(IDC_ANTIALIAS), c.samples_text);
        EXPECT_EQ(backend.selected_text(IDC_ASPECT), c.aspect);
        EXPECT_EQ(backend.is_checked(IDC_FULLSCREEN), c.fullscreen_ticked);
        EXPECT_EQ(backend.is_checked(IDC_VSYNC), c.vsync_ticked);
        EXPECT_EQ(display_settings.width, c.written_width);
        EXPECT_EQ(display_settings.antialias_samples, c.written_samples);
        EXPECT_EQ(display_settings.aspect_numerator, c.written_numerator);
        EXPECT_EQ(display_settings.video_flags, c.written_flags);
        EXPECT_EQ(display_settings.vsync, c.vsync_ticked ? 1 : 0);
    }
}

TEST_F(LauncherTest, SelectionsWriteTheirValues) {
    // Resolution index 1 is 1280x720 in the ascending list and anti-aliasing index 4 is 16x;
    // clicking vsync clears the default tick and writes 0.
    run({ScriptStep::select(IDC_RESOLUTION, 1), ScriptStep::select(IDC_ANTIALIAS, 4),
         ScriptStep::select(IDC_ASPECT, 0), ScriptStep::click(IDC_VSYNC)});
    EXPECT_EQ(display_settings.width, 1280);
    EXPECT_EQ(display_settings.height, 720);
    EXPECT_EQ(display_settings.antialias_samples, 16);
    EXPECT_EQ(display_settings.aspect_numerator, 4);
    EXPECT_EQ(display_settings.aspect_denominator, 3);
    EXPECT_EQ(display_settings.vsync, 0);
    EXPECT_FLOAT_EQ(display_settings.aspect(), 4.0f / 3.0f);

    // This run starts from the first run's values; only the two changed lists are checked.
    run({ScriptStep::select(IDC_ANTIALIAS, 0), ScriptStep::select(IDC_ASPECT, 2)});
    EXPECT_EQ(display_settings.antialias_samples, 0);
    EXPECT_EQ(display_settings.aspect_numerator, 16);
    EXPECT_EQ(display_settings.aspect_denominator, 10);
}

TEST_F(LauncherTest, UntickingFullscreenClearsAllFlagsAndTickingSetsOnlyFullscreen) {
    // Stored flags include fullscreen, so the box starts ticked and the click clears it; the
    // second run starts from 0 with the box clear, and the click ticks it.
    display_settings.video_flags = SDL_FULLSCREEN | SDL_OPENGL | SDL_RESIZABLE;
    run({ScriptStep::click(IDC_FULLSCREEN)});
    EXPECT_EQ(display_settings.video_flags, 0u);
    run({ScriptStep::click(IDC_FULLSCREEN)});
    EXPECT_EQ(display_settings.video_flags, Uint32(SDL_FULLSCREEN));
}

// With no listed modes but every size possible, thirteen fixed sizes are offered and the first is
// preselected, unlike listed modes, where the largest is.
TEST_F(LauncherTest, EverySizePossibleOffersTheFixedListFromItsFirstEntry) {
    display.modes.clear();
    display.every_size = true;
    run({});
    const std::vector<std::string> fixed = {"640x480",  "720x480",  "720x576",  "800x600",  "1024x768",
                                            "1152x864", "1280x768", "1280x800", "1280x960", "1280x1024",
                                            "1360x768", "1440x900", "1600x1200"};
    EXPECT_EQ(backend.strings(IDC_RESOLUTION), fixed);
    EXPECT_EQ(display_settings.width, 640);
    EXPECT_EQ(display_settings.height, 480);
}

// With neither modes nor every size all lists stay empty and the Init writes change nothing: width
// and height keep -1, the stored 8 samples and the default flags survive, though the fullscreen
// box shows clear.
TEST_F(LauncherTest, NoModesLeavesListsEmptyAndWritesNothing) {
    display.modes.clear();
    display_settings.antialias_samples = 8;
    EXPECT_EQ(run({ScriptStep::enter()}), IDOK);
    for (int id : {IDC_RESOLUTION, IDC_ANTIALIAS, IDC_ASPECT}) EXPECT_TRUE(backend.strings(id).empty());
    EXPECT_FALSE(backend.is_checked(IDC_FULLSCREEN));
    EXPECT_EQ(display_settings.width, -1);
    EXPECT_EQ(display_settings.height, -1);
    EXPECT_EQ(display_settings.antialias_samples, 8);
    EXPECT_EQ(display_settings.video_flags, Uint32(SDL_FULLSCREEN));
}

// Get avi is disabled, so its click does nothing and the script runs out; no way out sets
// capture_video. The backend left from the last case then fails to create the dialog, which
// run_launcher reports as DIALOG_FAILED.
TEST_F(LauncherTest, ResultsOfTheWaysOut) {
    struct Case {
        const char* name;
        ScriptStep step;
        int result;
    };
    const Case cases[] = {
        {"Run", ScriptStep::click(IDOK), IDOK},
        {"Enter", ScriptStep::enter(), IDOK},
        {"Quit", ScriptStep::click(IDCANCEL), IDCANCEL},
        {"Escape", ScriptStep::escape(), IDCANCEL},
        {"close box", ScriptStep::close(), IDCANCEL},
        {"Get avi is disabled", ScriptStep::click(IDC_GET_AVI), platform::SCRIPT_EXHAUSTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display_settings = DisplaySettings{};
        EXPECT_EQ(run({c.step}), c.result);
        EXPECT_FALSE(display_settings.capture_video);
    }
    backend.fail_to_create();
    EXPECT_EQ(run_launcher(backend, display.services()), DIALOG_FAILED);
}

// Each MP3 click calls the export service and leaves the dialog open, so only the final Escape
// ends it.
TEST_F(LauncherTest, GetMp3ExportsEachTimeAndTheDialogStaysOpen) {
    EXPECT_EQ(run({ScriptStep::click(IDC_GET_MP3), ScriptStep::click(IDC_GET_MP3), ScriptStep::escape()}),
              IDCANCEL);
    EXPECT_EQ(display.exports, 2);
}

// A backend whose aspect list holds a text the launcher never adds.
class ForeignAspectBackend : public platform::DialogBackend {
public:
    // Lets the launcher's Init run first, then adds a fourth aspect entry, selects it and sends
    // the same selection command the launcher's own Init sends.
    int run(const platform::DialogTemplate& dialog, const platform::DialogProcedure& procedure) override {
        ScriptedDialogBackend inner;
        return inner.run(dialog, [&](platform::Dialog& d, const platform::DialogMessage& message) {
            if (message.kind == platform::DialogMessageKind::Init) {
                procedure(d, message);
                d.add_string(IDC_ASPECT, "2:1");
                d.set_selection(IDC_ASPECT, 3);
                d.send_command(IDC_ASPECT, CBN_SELENDOK);
            } else {
                procedure(d, message);
            }
        });
    }
};

// The answered box lets the fatal report reach the exit; stderr must name a line in the launcher
// source and the unknown text.
TEST_F(LauncherTest, UnknownAspectTextIsFatal) {
    BoxRecorder answer_ok;
    ForeignAspectBackend foreign;
    EXPECT_EXIT(run_launcher(foreign, display.services()), testing::ExitedWithCode(1),
                "Error in file src.main.launcher.cpp:[0-9]+\n\nUnrecognized aspect ratio option 2:1!");
}

// Only Mesa's software rasterizers count: llvmpipe and softpipe by name, swrast also for "Software
// Rasterizer". The AMD string mentions LLVM but is hardware and gives an empty name, as does an
// empty renderer.
TEST(SoftwareRenderer, FoundInMesasProcessorRenderersOnly) {
    struct Case {
        const char* gl_renderer;
        const char* software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe"},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", "llvmpipe"},
        {"softpipe", "softpipe"},
        {"Gallium 0.4 on softpipe", "softpipe"},
        {"Software Rasterizer", "swrast"},
        {"swrast", "swrast"},
        // LLVM compiles the shaders here, the graphics card draws.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", ""},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(software_renderer(c.gl_renderer), c.software) << c.gl_renderer;
}

// What a control covers: a combo box closed, 12 units high as the rows are laid out.
struct Box {
    int left, top, right, bottom;
};
Box box_of(const DialogControl& c) {
    return {c.x, c.y, c.x + c.cx, c.y + (platform::is_combo_box(c) ? 12 : c.cy)};
}
bool overlap(const Box& a, const Box& b) {
    // Strict comparisons, so controls that only share an edge do not count as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(LauncherTest, SoftwareRendererGetsANoteNamingIt) {
    struct Case {
        const char* gl_renderer;
        const char* named;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", "(llvmpipe)"},
                          Case{"Gallium 0.4 on softpipe", "(softpipe)"}}) {
        SCOPED_TRACE(c.gl_renderer);
        display.renderer = c.gl_renderer;
        display.renderer_asked = 0;
        run({});
        EXPECT_EQ(display.renderer_asked, 1);
        const DialogControl* note = shown_control(IDC_SOFTWARE_NOTE);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->class_name, "STATIC");
        // Static text with no tab stop, so keyboard focus never lands on the note.
        EXPECT_EQ(note->style & WS_TABSTOP, 0u);
        EXPECT_NE(note->text.find(std::string("No graphics acceleration ") + c.named), std::string::npos)
            << note->text;
        EXPECT_NE(note->text.find("None is much faster"), std::string::npos) << note->text;
        EXPECT_NE(note->text.find("1280x720"), std::string::npos) << note->text;
    }
}

// The note lies between the anti-aliasing row and the aspect row; the rows and buttons below it
// move down as one, the dialog grows by as much, and no control covers another.
TEST_F(LauncherTest, NoteFitsUnderTheAntiAliasingChoice) {
    display.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    run({});
    const DialogControl* note_control = shown_control(IDC_SOFTWARE_NOTE);
    ASSERT_NE(note_control, nullptr);
    const DialogTemplate plain = launcher_template();
    const DialogTemplate& shown = backend.shown;
    // room is how much taller the note made the dialog; its width must not change.
    const int room = shown.cy - plain.cy;
    EXPECT_GT(room, 0);
    EXPECT_EQ(shown.cx, plain.cx);

    std::vector<DialogControl> others;
    for (const DialogControl& c : shown.controls)
        if (c.id != IDC_SOFTWARE_NOTE) others.push_back(c);
    // Apart from the note, the shown controls must match the plain template one for one and in the
    // same order, which the index-by-index comparison relies on.
    ASSERT_EQ(others.size(), plain.controls.size());
    const int note_top = note_control->y;
    for (size_t i = 0; i < others.size(); ++i) {
        const DialogControl &was = plain.controls[i], &is = others[i];
        SCOPED_TRACE(was.text + " " + std::to_string(was.id));
        EXPECT_EQ(is.id, was.id);
        EXPECT_EQ(is.text, was.text);
        EXPECT_EQ(is.style, was.style);
        EXPECT_EQ(is.x, was.x);
        EXPECT_EQ(is.cx, was.cx);
        EXPECT_EQ(is.cy, was.cy);
        // Controls above the note's top keep their place; each control at or below it moves down
        // by exactly room.
        EXPECT_EQ(is.y, was.y < note_top ? was.y : was.y + room);
    }
    const Box note = box_of(*note_control);
    EXPECT_GE(note.top, box_of(*shown_control(IDC_ANTIALIAS)).bottom);
    EXPECT_LE(note.bottom, box_of(*shown_control(IDC_ASPECT)).top);
    // Each pair is checked once: every control must lie inside the dialog and cover no later one.
    for (size_t i = 0; i < shown.controls.size(); ++i) {
        const Box box = box_of(shown.controls[i]);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= shown.cx && box.bottom <= shown.cy)
            << shown.controls[i].text;
        for (size_t j = i + 1; j < shown.controls.size(); ++j)
            EXPECT_FALSE(overlap(box, box_of(shown.controls[j])))
                << shown.controls[i].text << " and " << shown.controls[j].text;
    }
}

TEST_F(LauncherTest, HardwareOrUnknownRendererKeepsThePresentDialog) {
    const auto layout = [](const DialogTemplate& dialog) {
        std::vector<std::vector<int>> rows = {{dialog.cx, dialog.cy}};
        for (const DialogControl& c : dialog.controls) rows.push_back({c.id, c.x, c.y, c.cx, c.cy});
        return rows;
    };
    for (const char* renderer : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""}) {
        SCOPED_TRACE(renderer);
        display.renderer = renderer;
        run({});
        EXPECT_EQ(shown_control(IDC_SOFTWARE_NOTE), nullptr);
        // The plain dialog's height and the OK button's top, pinned beside the full layout
        // comparison.
        EXPECT_EQ(backend.shown.cy, 75);
        EXPECT_EQ(shown_control(IDOK)->y, 50);
        EXPECT_EQ(layout(backend.shown), layout(launcher_template()));
    }
    // With no gl_renderer service at all, the launcher must leave the note out rather than call
    // it.
    LauncherServices without_renderer = display.services();
    without_renderer.gl_renderer = nullptr;
    run_launcher(backend, without_renderer);
    EXPECT_EQ(shown_control(IDC_SOFTWARE_NOTE), nullptr);
}

TEST_F(LauncherTest, EveryControlWorksBesideTheNote) {
    display.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // Clicking fullscreen clears the default tick and writes flags 0, clicking vsync writes 0, and
    // Enter returns IDOK with the note present.
    EXPECT_EQ(run({ScriptStep::select(IDC_RESOLUTION, 1), ScriptStep::select(IDC_ANTIALIAS, 0),
                   ScriptStep::select(IDC_ASPECT, 0), ScriptStep::click(IDC_FULLSCREEN),
                   ScriptStep::click(IDC_VSYNC), ScriptStep::click(IDC_GET_MP3), ScriptStep::enter()}),
              IDOK);
    ASSERT_NE(shown_control(IDC_SOFTWARE_NOTE), nullptr);
    EXPECT_EQ(display_settings.width, 1280);
    EXPECT_EQ(display_settings.height, 720);
    EXPECT_EQ(display_settings.antialias_samples, 0);
    EXPECT_EQ(display_settings.aspect_numerator, 4);
    EXPECT_EQ(display_settings.video_flags, 0u);
    EXPECT_EQ(display_settings.vsync, 0);
    EXPECT_EQ(display.exports, 1);
    // A second run with the note shown still closes on Escape with IDCANCEL.
    EXPECT_EQ(run({ScriptStep::escape()}), IDCANCEL);
}

}  // namespace
