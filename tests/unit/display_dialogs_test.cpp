// The GTK backends on a real X server: a person's key presses (xdotool) answer the boxes and
// drive the launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "main/display_settings.h"
#include "main/launcher.h"
#include "main/video.h"
#include "platform/dialog.h"
#include "platform/message_box.h"

namespace {

// Waits in the background for a window with this exact title, focuses it and types the keys.
// The keys go to whatever has the focus, as a person's do: a key aimed at the window would fail
// once the window closes on the key press, and its release would never come.
void press_keys_in_window(const std::string& title, const std::string& keys) {
    const std::string command = "(xdotool search --sync --onlyvisible --name '^" + title +
                                "$' windowfocus --sync && sleep 0.2 && xdotool key --delay 200 " + keys +
                                ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(DisplayMessageBox, KeysAnswerPlainBoxesAndQuestions) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    press_keys_in_window("Plain notice", "Return");
    EXPECT_EQ(platform::show_message_box("Exported.", "Plain notice", MB_OK), IDOK);
    press_keys_in_window("Question one", "Return");
    EXPECT_EQ(platform::show_message_box("Go on?", "Question one", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    press_keys_in_window("Question two", "Escape");
    EXPECT_EQ(platform::show_message_box("Go on?", "Question two", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
}

class DisplayLauncher : public testing::Test {
protected:
    void SetUp() override { display_settings = DisplaySettings{}; }

    int run(const std::string& keys) {
        press_keys_in_window("Tarvolin Moth System", keys);
        return run_launcher(platform::display_dialog_backend(), services);
    }

    int exports = 0;
    LauncherServices services{[](std::vector<std::pair<int, int>>& modes, bool&) {
                                  modes = {{1024, 768}, {800, 600}};
                              },
                              [this] { ++exports; }};
};

TEST_F(DisplayLauncher, EnterRunsWithThePreselectedValues) {
    EXPECT_EQ(run("Return"), IDOK);
    EXPECT_EQ(display_settings.width, 1024);
    EXPECT_EQ(display_settings.height, 768);
    EXPECT_EQ(display_settings.antialias_samples, 4);
    EXPECT_EQ(display_settings.video_flags, Uint32(SDL_FULLSCREEN));
}

TEST_F(DisplayLauncher, EscapeQuits) { EXPECT_EQ(run("Escape"), IDCANCEL); }

TEST_F(DisplayLauncher, MnemonicsToggleBoxesPressButtonsAndTheDialogStaysOpenAfterExport) {
    EXPECT_EQ(run("alt+f alt+v alt+m alt+m alt+r"), IDOK);
    EXPECT_EQ(display_settings.video_flags, 0u);
    EXPECT_EQ(display_settings.vsync, 0);
    EXPECT_EQ(exports, 2);
}

TEST_F(DisplayLauncher, QuitButtonByMnemonic) { EXPECT_EQ(run("alt+q"), IDCANCEL); }

TEST_F(DisplayLauncher, ArrowKeysInTheResolutionListWriteTheChoice) {
    // The first control has the focus; Up moves from the largest mode to the one before it.
    EXPECT_EQ(run("Up Return"), IDOK);
    EXPECT_EQ(display_settings.width, 800);
    EXPECT_EQ(display_settings.height, 600);
}

}  // namespace

// A fullscreen window holds the keyboard and covers the screen; a box must still be answerable.
TEST(DisplayMessageBox, BoxOverAFullscreenWindowIsAnswerable) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    display_settings = DisplaySettings{};
    display_settings.width = 640;
    display_settings.height = 360;
    display_settings.antialias_samples = 0;
    request_gl_context();
    choose_window_flags();
    open_window(24);
    ASSERT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    press_keys_in_window("Over fullscreen", "Return");
    EXPECT_EQ(platform::show_message_box("Still here?", "Over fullscreen", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    SDL_Quit();
}
