#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "box_recorder.h"
#include "platform/displayable_text.h"

namespace {

TEST(MessageBox, ResponderAnswersAndEveryBoxReachesStderr) {
    BoxRecorder boxes(IDCANCEL);
    testing::internal::CaptureStderr();
    const int answer =
        platform::show_message_box("Wrote track.mp3", "Success", MB_OKCANCEL | MB_ICONQUESTION);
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

namespace {

// What GTK would refuse (invalid UTF-8) or hide (control characters) becomes a visible escape;
// everything else stays as it is.
TEST(MessageBox, DisplayableTextEscapesWhatABoxCouldNotShow) {
    struct Case {
        std::string bytes, shown;
    };
    const Case cases[] = {
        {"plain text\nsecond line\tand a tab", "plain text\nsecond line\tand a tab"},
        {"src\\main\\video.cpp:12", "src\\main\\video.cpp:12"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"header: \x80\xFF\x12"
         "Z",
         "header: \\x80\\xFF\\x12Z"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7F\x1B[0m", "\\x7F\\x1B[0m"},
        {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong '/'
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong three-byte form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"end \xE2\x82", "end \\xE2\\x82"},            // cut short at the end
        {"\xE2\x82(", "\\xE2\\x82("},                  // cut short by an ordinary byte
        {"\xC3\xA9\xC3", "\xC3\xA9\\xC3"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::displayable_text(c.bytes), c.shown) << c.shown;
}

// Stderr gets the message as it is, bytes the box escapes and zero bytes included.
TEST(MessageBox, StderrKeepsEveryByte) {
    BoxRecorder boxes;
    const std::string text = std::string("Unrecognized compressed body header: \x80\0\xFF", 40);
    testing::internal::CaptureStderr();
    platform::show_message_box(text, "Error in file x.cpp:1", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in file x.cpp:1\n" + text + "\n");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, text);
}

}  // namespace
