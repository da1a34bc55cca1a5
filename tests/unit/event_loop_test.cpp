/*
 * Drives run_event_loop on SDL's dummy video driver with a client that records its calls, and
 * checks which calls each queued event produces and in what order. Events are pushed onto SDL's
 * real queue before the loop starts, or from inside render_frame through on_frame, so a test can
 * inject input between frames. The loop starts by unlocking the mouse, drains the whole queued
 * batch and then renders one frame per pass. ESC, SDL_QUIT or an interrupt end it only after that
 * batch is drained and one more frame is drawn. SetUp resets the global display_settings and
 * skip_next_motion and empties the queue before each test.
 */
#include "main/event_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "main/display_settings.h"
#include "platform/interrupt.h"

namespace {

// Records every call the loop makes, in order.
class RecordingShow : public EventLoopClient {
public:
    void set_mouse_lock(bool locked) override {
        calls.push_back(std::string("lock ") + (locked ? "on" : "off"));
    }
    // Only the key code is recorded and the other two arguments are dropped, so expectations read
    // SDL keysym values such as 97 for SDLK_a and 27 for SDLK_ESCAPE.
    void key_down(int key, int, int) override { calls.push_back("down " + std::to_string(key)); }
    void key_up(int key, int, int) override { calls.push_back("up " + std::to_string(key)); }
    void mouse_motion(const SDL_MouseMotionEvent& e) override {
        calls.push_back("motion " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    // Press and release arrive through the same method and are told apart only by the event type.
    void mouse_button(const SDL_MouseButtonEvent& e) override {
        calls.push_back(std::string(e.type == SDL_MOUSEBUTTONDOWN ? "press " : "release ") +
                        std::to_string(e.button));
    }
    void reshape(int w, int h) override {
        calls.push_back("reshape " + std::to_string(w) + "x" + std::to_string(h));
    }
    void toggle_pause() override { calls.push_back("pause"); }
    // Seconds are truncated to int for the record, so a backward seek of -5.0 reads "seek by -5".
    void seek_by(double seconds) override { calls.push_back("seek by " + std::to_string(int(seconds))); }
    void seek_to(double seconds) override { calls.push_back("seek to " + std::to_string(int(seconds))); }
    // The counter is incremented before on_frame is called, so the hook sees 1 on the first frame;
    // events it pushes are picked up by the loop's next drain.
    void render_frame() override {
        calls.push_back("frame");
        if (on_frame) on_frame(++frames);
    }

    std::vector<std::string> calls;
    int frames = 0;
    std::function<void(int)> on_frame;
};

// ASSERT in a void helper returns only from the helper, so a failed push marks the test failed
// while the test body goes on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }

void push_key(Uint8 type, SDLKey key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    push(e);
}

void push_motion(Uint16 x, Uint16 y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void push_type(Uint8 type) {
    SDL_Event e{};
    e.type = type;
    push(e);
}

// SDL's dummy video driver: a real event queue and pointer state without a display.
class EventLoopTest : public testing::Test {
protected:
    // The loop warps the mouse to the centre of display_settings' mode, so the settings must match
    // the 800x600 video mode. skip_next_motion is a global that an earlier test could leave set,
    // and the discard makes each test's queue hold only what it pushes.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(800, 600, 32, 0), nullptr) << SDL_GetError();
        display_settings = DisplaySettings{};
        display_settings.width = 800;
        display_settings.height = 600;
        skip_next_motion = false;
        discard_pending_events();
    }
    // Shutting SDL down lets the next SetUp initialise the video subsystem again from scratch.
    void TearDown() override { SDL_Quit(); }

    RecordingShow show;
};

// ESC's key-down is consumed, but the rest of the batch, ESC's own key-up included, still reaches
// the client before the final frame.
TEST_F(EventLoopTest, EscapeEndsAfterTheBatchAndOneMoreFrame) {
    push_key(SDL_KEYDOWN, SDLK_a);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_a);
    run_event_loop(show);
    EXPECT_EQ(show.calls, (std::vector<std::string>{"lock off", "down 97", "up 27", "up 97", "frame"}));
}

// Space toggles pause, Right and Left seek by plus and minus five seconds, and Home seeks to zero.
// Those key-downs are consumed, while every key-up and other keys such as b (98) go to the client.
TEST_F(EventLoopTest, SpacePausesAndTheArrowsAndHomeSeek) {
    for (SDLKey key : {SDLK_SPACE, SDLK_RIGHT, SDLK_LEFT, SDLK_HOME, SDLK_SPACE, SDLK_b}) {
        push_key(SDL_KEYDOWN, key);
        push_key(SDL_KEYUP, key);
    }
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    run_event_loop(show);
    EXPECT_EQ(show.calls, (std::vector<std::string>{"lock off", "pause", "up 32", "seek by 5", "up 275",
                                                    "seek by -5", "up 276", "seek to 0", "up 278", "pause",
                                                    "up 32", "down 98", "up 98", "frame"}));
}

// With nothing queued the loop keeps rendering; the quit pushed inside frame 3 is seen on the next
// drain, so frame 4 is the last.
TEST_F(EventLoopTest, QuitPostedDuringAFrameIsSeenAtTheNextDrain) {
    show.on_frame = [](int frame) {
        if (frame == 3) push_type(SDL_QUIT);
    };
    run_event_loop(show);
    EXPECT_EQ(show.frames, 4);
}

// SDL_VIDEORESIZE is passed to reshape but leaves display_settings at the chosen 800x600 mode;
// active, expose and user events produce no call.
TEST_F(EventLoopTest, ButtonsAndResizeReachTheShowAndOtherEventsAreIgnored) {
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    push(button);
    button.type = button.button.type = SDL_MOUSEBUTTONUP;
    push(button);
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 1024;
    resize.resize.h = 500;
    push(resize);
    push_type(SDL_ACTIVEEVENT);
    push_type(SDL_VIDEOEXPOSE);
    push_type(SDL_USEREVENT);
    push_type(SDL_QUIT);
    run_event_loop(show);
    EXPECT_EQ(show.calls,
              (std::vector<std::string>{"lock off", "press 1", "release 1", "reshape 1024x500", "frame"}));
    EXPECT_EQ(display_settings.width, 800);
    EXPECT_EQ(display_settings.height, 600);
}

TEST_F(EventLoopTest, F12LocksTheMouseToTheCentreOfTheChosenModeAndDropsTheWarpMotion) {
    // The window is resized after the mode was chosen; the warp still aims at the mode's centre.
    ASSERT_NE(SDL_SetVideoMode(1024, 500, 32, SDL_RESIZABLE), nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GetVideoSurface()->w, 1024);
    push_key(SDL_KEYDOWN, SDLK_F12);
    push_motion(10, 20);  // forwarded, then warped; the warp's own motion is dropped
    show.on_frame = [](int frame) {
        if (frame == 1) {
            push_motion(30, 40);  // forwarded, warped again (no motion: already at the centre)
            push_motion(50, 60);  // dropped: stands where the warp's motion would be
        } else if (frame == 2) {
            push_key(SDL_KEYDOWN, SDLK_F12);
            push_motion(70, 80);  // unlocked: forwarded, no warp
            push_key(SDL_KEYDOWN, SDLK_ESCAPE);
        }
    };
    run_event_loop(show);
    EXPECT_EQ(show.calls,
              (std::vector<std::string>{"lock off", "lock on", "motion 10,20", "frame", "motion 30,40",
                                        "frame", "lock off", "motion 70,80", "frame"}));
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // 400,300 is half of the 800x600 in display_settings, not 512,250 from the 1024x500 window.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    // The flag that drops the warp's own motion ends cleared, so no stale skip carries into a
    // later run.
    EXPECT_FALSE(skip_next_motion);
}

// Ctrl+C or kill ends the show as a quit event does: after the batch and one more frame.
TEST_F(EventLoopTest, InterruptEndsTheLoopLikeAQuitEvent) {
    // Installed and then reset, so a request left by an earlier test cannot end this loop at once.
    platform::install_interrupt_handlers();
    platform::reset_interrupt_for_tests();
    show.on_frame = [](int frame) {
        if (frame == 3) raise(SIGTERM);
        // The key pushed in the interrupted frame checks that the next pass still drains the queue
        // before its last frame.
        if (frame == 3) push_key(SDL_KEYDOWN, SDLK_a);
        if (frame == 50) push_key(SDL_KEYDOWN, SDLK_ESCAPE);  // the interrupt went unseen
    };
    run_event_loop(show);
    platform::reset_interrupt_for_tests();
    EXPECT_EQ(show.frames, 4);
    EXPECT_EQ(show.calls.back(), "frame");
    EXPECT_EQ(show.calls[show.calls.size() - 2], "down 97");
}

// F12's key-up reaches the client as 293, although its key-down is consumed by the mouse-lock
// toggle.
TEST_F(EventLoopTest, KeyUpOfF12AndEscapeIsOfferedToTheShow) {
    push_key(SDL_KEYUP, SDLK_F12);
    push_key(SDL_KEYDOWN, SDLK_F12);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    run_event_loop(show);
    EXPECT_EQ(show.calls, (std::vector<std::string>{"lock off", "up 293", "lock on", "frame"}));
}

// A quit left in the queue would otherwise end the next loop; after the discard, polling finds
// nothing.
TEST_F(EventLoopTest, DiscardEmptiesTheQueue) {
    push_key(SDL_KEYDOWN, SDLK_a);
    push_type(SDL_QUIT);
    discard_pending_events();
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

}  // namespace
