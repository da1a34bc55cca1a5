#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "box_recorder.h"

namespace {

TEST(MessageBox, ResponderAnswersAndEveryBoxReachesStderr) {
    BoxRecorder boxes(IDCANCEL);
    testing::internal::CaptureStderr();
    const int answer = platform::show_message_box("Wrote track.mp3", "Success", MB_OKCANCEL | MB_ICONQUESTION);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Wrote track.mp3");
    EXPECT_EQ(boxes.boxes[0].caption, "Success");
    EXPECT_EQ(boxes.boxes[0].type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(err, "Success\nWrote track.mp3\n");
}

TEST(MessageBox, CaptionIsWrittenUnlessTheTextBeginsWithItAsALine) {
    struct Case {
        const char *text, *caption, *written;
    };
    const Case cases[] = {
        {"Error in file a.cpp:3\n\nbroken", "Error in file a.cpp:3", "Error in file a.cpp:3\n\nbroken\n"},
        {"Successfully exported ss12.mp3", "Success", "Success\nSuccessfully exported ss12.mp3\n"},
        {"Error in file a.cpp:3\n", "Error", "Error\nError in file a.cpp:3\n\n"},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        platform::show_message_box(c.text, c.caption, MB_OK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.text;
    }
}

// With no one to ask, a notice counts as read and a question as declined.
TEST(MessageBox, WithoutDisplayOrResponderPlainIsOkAndQuestionIsCancel) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::show_message_box("notice", "caption", MB_OK), IDOK);
    EXPECT_EQ(platform::show_message_box("question", "caption", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    testing::internal::GetCapturedStderr();
}

}  // namespace
