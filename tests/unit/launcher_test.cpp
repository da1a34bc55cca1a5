#include "main/launcher.h"

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "main/display_settings.h"
#include "platform/dialog_scripted.h"

using platform::ScriptedDialogBackend;
using platform::ScriptStep;
using Modes = std::vector<std::pair<int, int>>;

namespace {

// The display as the launcher sees it.
struct FakeDisplay {
    Modes modes;  // largest first, as the display lists them
    bool every_size = false;
    int exports = 0;

    LauncherServices services() {
        return LauncherServices{[this](Modes& m, bool& every) {
                                    m = modes;
                                    every = every_size;
                                },
                                [this] { ++exports; }};
    }
};

class LauncherTest : public testing::Test {
protected:
    void SetUp() override { display_settings = DisplaySettings{}; }

    int run(std::vector<ScriptStep> script) {
        backend = ScriptedDialogBackend(std::move(script));
        return run_launcher(backend, display.services());
    }

    FakeDisplay display{{{1920, 1080}, {1280, 720}, {640, 480}}};
    ScriptedDialogBackend backend;
};

TEST_F(LauncherTest, DefaultsPreselectLargestMode4xAnd16by9AndWriteThemBeforeAnyInput) {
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
    const Case cases[] = {
        {1280, 720, 16, 4, 3, 0, 0, "1280x720", "16x", "4:3", 1280, 16, 4, 0, false, false},
        {640, 480, 0, 16, 10, SDL_FULLSCREEN | SDL_OPENGL, 7, "640x480", "None", "16:10", 640, 0, 16,
         SDL_FULLSCREEN | SDL_OPENGL, true, true},
        {-1, 720, 3, 5, 4, 0, 1, "1920x1080", "None", "16:9", 1920, 0, 16, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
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
    run({ScriptStep::select(IDC_RESOLUTION, 1), ScriptStep::select(IDC_ANTIALIAS, 4),
         ScriptStep::select(IDC_ASPECT, 0), ScriptStep::click(IDC_VSYNC)});
    EXPECT_EQ(display_settings.width, 1280);
    EXPECT_EQ(display_settings.height, 720);
    EXPECT_EQ(display_settings.antialias_samples, 16);
    EXPECT_EQ(display_settings.aspect_numerator, 4);
    EXPECT_EQ(display_settings.aspect_denominator, 3);
    EXPECT_EQ(display_settings.vsync, 0);
    EXPECT_FLOAT_EQ(display_settings.aspect(), 4.0f / 3.0f);

    run({ScriptStep::select(IDC_ANTIALIAS, 0), ScriptStep::select(IDC_ASPECT, 2)});
    EXPECT_EQ(display_settings.antialias_samples, 0);
    EXPECT_EQ(display_settings.aspect_numerator, 16);
    EXPECT_EQ(display_settings.aspect_denominator, 10);
}

TEST_F(LauncherTest, UntickingFullscreenClearsAllFlagsAndTickingSetsOnlyFullscreen) {
    display_settings.video_flags = SDL_FULLSCREEN | SDL_OPENGL | SDL_RESIZABLE;
    run({ScriptStep::click(IDC_FULLSCREEN)});
    EXPECT_EQ(display_settings.video_flags, 0u);
    run({ScriptStep::click(IDC_FULLSCREEN)});
    EXPECT_EQ(display_settings.video_flags, Uint32(SDL_FULLSCREEN));
}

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

TEST_F(LauncherTest, GetMp3ExportsEachTimeAndTheDialogStaysOpen) {
    EXPECT_EQ(run({ScriptStep::click(IDC_GET_MP3), ScriptStep::click(IDC_GET_MP3), ScriptStep::escape()}),
              IDCANCEL);
    EXPECT_EQ(display.exports, 2);
}

// A backend whose aspect list holds a text the launcher never adds.
class ForeignAspectBackend : public platform::DialogBackend {
public:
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

TEST_F(LauncherTest, UnknownAspectTextIsFatal) {
    BoxRecorder answer_ok;
    ForeignAspectBackend foreign;
    EXPECT_EXIT(run_launcher(foreign, display.services()), testing::ExitedWithCode(1),
                "Error in file src.main.launcher.cpp:[0-9]+\n\nUnrecognized aspect ratio option 2:1!");
}

}  // namespace
