#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

#include "platform/message_box.h"

namespace {

bool descriptor_readable() {
    pollfd watched{platform::interrupt_descriptor(), POLLIN, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN);
}

class Interrupt : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        platform::install_interrupt_handlers();
        platform::reset_interrupt_for_tests();
    }
    void TearDown() override { platform::reset_interrupt_for_tests(); }
};

// The signal neither ends the process nor goes unnoticed: the request is made and stays, and the
// descriptor wakes whoever sleeps on it.
TEST_P(Interrupt, SignalBecomesALastingRequest) {
    ASSERT_GE(platform::interrupt_descriptor(), 0);
    EXPECT_FALSE(platform::interrupt_requested());
    EXPECT_FALSE(descriptor_readable());
    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(platform::interrupt_requested());
    EXPECT_TRUE(descriptor_readable());
    EXPECT_TRUE(descriptor_readable()) << "looking must not consume the request";
    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(platform::interrupt_requested());
}

// Asked to end, nobody is shown a box: a fullscreen window does not step aside for one, and the
// box is answered as if closed.
TEST_P(Interrupt, BoxesAfterARequestAreNotShown) {
    static int stepped_aside;
    stepped_aside = 0;
    platform::set_message_box_window_hooks([] { ++stepped_aside; }, [] {});
    ASSERT_EQ(raise(GetParam()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::show_message_box("go on?", "Question", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(platform::show_message_box("notice", "Notice", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question\ngo on?\nNotice\nnotice\n");
    platform::set_message_box_window_hooks(nullptr, nullptr);
    EXPECT_EQ(stepped_aside, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// A program started with a signal ignored (a background job and Ctrl+C) keeps ignoring it.
TEST(InterruptHandlers, KeepASignalThatWasIgnored) {
    std::signal(SIGTERM, SIG_IGN);
    platform::install_interrupt_handlers();
    platform::reset_interrupt_for_tests();
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_FALSE(platform::interrupt_requested());
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
