// The GTK backends on a real X server: a person's key presses (xdotool) answer the boxes and
// drive the launcher.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
// After gtest: X11's macros (None, Bool) would break its headers.
#include <SDL/SDL_syswm.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/display_settings.h"
#include "main/launcher.h"
#include "main/video.h"
#include "platform/dialog.h"
#include "platform/interrupt.h"
#include "platform/message_box.h"
#include "x_person.h"

namespace {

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

// A person's keys: Enter runs with the preselected values; Escape and Alt+Q quit; the mnemonics
// toggle the boxes and press the buttons, the dialog staying open after an export; Up in the
// resolution list, which has the focus, moves from the largest mode to the one before it.
TEST_F(DisplayLauncher, KeysRunOrQuitWithTheChoicesTheyMake) {
    const struct {
        const char* keys;
        int result;
        int width, height;  // and the rest of the settings, when the show runs
        Uint32 video_flags;
        int vsync;
        int exports;
    } cases[] = {
        {"Return", IDOK, 1024, 768, SDL_FULLSCREEN, 1, 0},            // the preselected values
        {"Escape", IDCANCEL, 0, 0, 0, 0, 0},                          // quits
        {"alt+f alt+v alt+m alt+m alt+r", IDOK, 1024, 768, 0, 0, 2},  // windowed, no vsync, two exports
        {"alt+q", IDCANCEL, 0, 0, 0, 0, 0},                           // the Quit button
        {"Up Return", IDOK, 800, 600, SDL_FULLSCREEN, 1, 0},          // the mode before the largest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        display_settings = DisplaySettings{};
        exports = 0;
        ASSERT_EQ(run(c.keys), c.result);
        EXPECT_EQ(exports, c.exports);
        if (c.result != IDOK) continue;
        EXPECT_EQ(display_settings.width, c.width);
        EXPECT_EQ(display_settings.height, c.height);
        EXPECT_EQ(display_settings.antialias_samples, 4);
        EXPECT_EQ(display_settings.video_flags, c.video_flags);
        EXPECT_EQ(display_settings.vsync, c.vsync);
    }
}

// A number field: the procedure's set_text shows any text and raises no command; the person's
// typing replaces the text selected on focus, admits digits only and raises EN_CHANGE.
TEST(DisplayEditField, TakesTheProceduresTextAndThePersonsDigits) {
    constexpr int FIELD = 30;
    const platform::DialogTemplate dialog{
        "Edit field",
        WS_POPUP | WS_CAPTION,
        0,
        0,
        0,
        80,
        30,
        {{"EDIT", FIELD, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 5, 5, 40, 12},
         {"BUTTON", IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 5, 25, 10}}};
    std::string shown_at_init, typed;
    std::vector<int> notifications;
    press_keys_in_window("Edit field", "4 a 2 Return");
    const int result = platform::display_dialog_backend().run(
        dialog, [&](platform::Dialog& d, const platform::DialogMessage& m) {
            if (m.kind == platform::DialogMessageKind::Init) {
                d.set_text(FIELD, "-12");
                shown_at_init = d.text(FIELD);
                return;
            }
            notifications.push_back(m.notification);
            if (m.id == IDOK) {
                typed = d.text(FIELD);
                d.end(IDOK);
            } else {
                EXPECT_EQ(m.id, FIELD);
                EXPECT_EQ(m.notification, EN_CHANGE);
            }
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown_at_init, "-12");
    EXPECT_EQ(typed, "42");
    ASSERT_GE(notifications.size(), 2u);  // the text changed at least once before OK
    EXPECT_EQ(notifications.front(), EN_CHANGE);
}

}  // namespace

namespace {

// The window SDL shows in fullscreen covers the screen and is not managed (override-redirect).
bool sdl_fullscreen_window_covers_the_screen() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.fswindow, &attributes)) return false;
    return attributes.map_state == IsViewable && attributes.override_redirect &&
           attributes.width == DisplayWidth(display, DefaultScreen(display)) &&
           attributes.height == DisplayHeight(display, DefaultScreen(display));
}

struct BoxOverFullscreenCase {
    const char* label;
    bool final_box;  // the process ends after it
    bool back_afterwards;
};

// A fullscreen window holds the keyboard and covers the screen; a box must still be answerable.
// Afterwards the show is fullscreen again, with the input grabbed and the cursor hidden as before,
// unless the box was the last thing the process does.
class BoxOverFullscreen : public testing::TestWithParam<BoxOverFullscreenCase> {};

TEST_P(BoxOverFullscreen, IsAnswerableAndTheWindowComesBackUnlessTheProcessEnds) {
    const BoxOverFullscreenCase& c = GetParam();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    display_settings = DisplaySettings{};
    display_settings.width = 640;
    display_settings.height = 360;
    display_settings.antialias_samples = 0;
    request_gl_context();
    choose_window_flags();
    open_window(24);
    show_cursor_only_when_windowed();
    SDL_WM_GrabInput(SDL_GRAB_ON);
    ASSERT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    ASSERT_TRUE(sdl_fullscreen_window_covers_the_screen());
    ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    const std::string title = std::string("Over fullscreen ") + c.label;
    press_keys_in_window(title, "Return");
    const unsigned type = MB_OKCANCEL | MB_ICONQUESTION;
    EXPECT_EQ(c.final_box ? platform::show_final_message_box("Still here?", title, type)
                          : platform::show_message_box("Still here?", title, type),
              IDOK);

    EXPECT_EQ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0, c.back_afterwards);
    EXPECT_EQ(sdl_fullscreen_window_covers_the_screen(), c.back_afterwards);
    EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), c.back_afterwards ? SDL_GRAB_ON : SDL_GRAB_OFF);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.back_afterwards ? SDL_DISABLE : SDL_ENABLE);
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxOverFullscreen,
                         testing::Values(BoxOverFullscreenCase{"notice", false, true},
                                         BoxOverFullscreenCase{"final", true, false}),
                         [](const testing::TestParamInfo<BoxOverFullscreenCase>& info) {
                             return info.param.label;
                         });

TEST(CursorOverTheShow, HiddenOnlyInFullscreen) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const Uint32 flags : {Uint32(SDL_FULLSCREEN), Uint32(0)}) {
        display_settings.video_flags = flags;
        SDL_ShowCursor(flags ? SDL_ENABLE : SDL_DISABLE);
        show_cursor_only_when_windowed();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), flags ? SDL_DISABLE : SDL_ENABLE) << flags;
    }
    SDL_Quit();
}

// Ctrl+C or kill while a box or the launcher waits: the box is closed, the launcher quits. A test
// that waits in vain is ended by the alarm.
class InterruptWhileWaiting : public testing::Test {
protected:
    void SetUp() override {
        platform::install_interrupt_handlers();
        platform::reset_interrupt_for_tests();
        alarm(20);
    }
    void TearDown() override {
        alarm(0);
        platform::reset_interrupt_for_tests();
    }
    // Raises the signal from GTK's main loop once the waiting has begun.
    static void raise_soon(int signal_number) {
        static int pending;
        pending = signal_number;
        g_timeout_add(
            500,
            [](gpointer) -> gboolean {
                raise(pending);
                return G_SOURCE_REMOVE;
            },
            nullptr);
    }
};

TEST_F(InterruptWhileWaiting, BoxesCloseAsTheirCloseBoxDoes) {
    raise_soon(SIGINT);
    EXPECT_EQ(platform::show_message_box("Go on?", "Interrupted question", MB_OKCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    platform::reset_interrupt_for_tests();
    raise_soon(SIGTERM);
    EXPECT_EQ(platform::show_message_box("Exported.", "Interrupted notice", MB_OK), IDOK);
    // The request stays: a later box is answered at once.
    EXPECT_EQ(platform::show_message_box("Go on?", "After the interrupt", MB_OKCANCEL | MB_ICONQUESTION),
              IDCANCEL);
}

TEST_F(InterruptWhileWaiting, TheLauncherQuits) {
    LauncherServices services{[](std::vector<std::pair<int, int>>& modes, bool&) {
                                  modes = {{800, 600}};
                              },
                              [] {}};
    for (const int signal_number : {SIGINT, SIGTERM}) {
        platform::reset_interrupt_for_tests();
        raise_soon(signal_number);
        EXPECT_EQ(run_launcher(platform::display_dialog_backend(), services), IDCANCEL) << signal_number;
    }
    // Already asked to end: the launcher quits without showing itself.
    static int windows_mapped;
    windows_mapped = 0;
    const guint map_signal = g_signal_lookup("map", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(
        map_signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* parameters, gpointer) -> gboolean {
            if (GTK_IS_WINDOW(g_value_get_object(&parameters[0]))) ++windows_mapped;
            return TRUE;
        },
        nullptr, nullptr);
    EXPECT_EQ(run_launcher(platform::display_dialog_backend(), services), IDCANCEL);
    g_signal_remove_emission_hook(map_signal, hook);
    EXPECT_EQ(windows_mapped, 0);
}

// A report may quote raw bytes of a damaged file; the box shows them as escapes, not as nothing.
TEST(DisplayMessageBox, ShowsRawBytesAsEscapes) {
    static std::string shown_text, shown_title;
    g_timeout_add(
        300,
        [](gpointer) -> gboolean {
            GList* windows = gtk_window_list_toplevels();
            for (GList* item = windows; item; item = item->next) {
                if (!GTK_IS_MESSAGE_DIALOG(item->data)) continue;
                gchar* text = nullptr;
                g_object_get(item->data, "text", &text, nullptr);
                shown_text = text ? text : "";
                g_free(text);
                shown_title = gtk_window_get_title(GTK_WINDOW(item->data));
                gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_OK);
            }
            g_list_free(windows);
            return shown_title.empty() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        nullptr);
    alarm(20);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        platform::show_message_box("Unrecognized compressed body header: \x01\xFE\x80Z", "Bad \xC3(", MB_OK),
        IDOK);
    testing::internal::GetCapturedStderr();
    alarm(0);
    EXPECT_EQ(shown_text, "Unrecognized compressed body header: \\x01\\xFE\\x80Z");
    EXPECT_EQ(shown_title, "Bad \\xC3(");
}

}  // namespace
