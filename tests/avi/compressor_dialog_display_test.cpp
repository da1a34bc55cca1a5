// The compressor question on a real X server, answered with key presses as a person would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "artifacts.h"
#include "util/avi/compressor_dialog.h"
#include "x_person.h"

using Compressor = AviWriter::Compressor;

namespace {

constexpr uint32_t MJPG = platform::avi::fourcc('M', 'J', 'P', 'G');
const std::string CAPTION = "Video Compression";

class DisplayCompressorDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        alarm(60);  // a dialog that no key reaches would wait for ever
    }
    void TearDown() override { alarm(0); }

    std::optional<Compressor> ask(const Compressor& proposed) {
        return choose_compressor(platform::display_dialog_backend(), proposed);
    }
};

// The list has the focus first: Down moves to Motion JPEG. Tab reaches the quality field, which
// then has its text selected, so the typing replaces it; a letter is not admitted. Enter in the
// field presses OK.
TEST_F(DisplayCompressorDialog, EnterAnswersWhatThePersonChoseAndTyped) {
    const std::string screenshot = fresh_artifacts_folder("compressor_dialog_display_test") + "/chosen.png";
    press_keys_in_window(CAPTION, "Down Tab 6 x 5", screenshot, "Return");
    const std::optional<Compressor> answer = ask(Compressor{0, 100});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->handler, MJPG);
    EXPECT_EQ(answer->quality, 65);
    EXPECT_TRUE(std::filesystem::is_regular_file(screenshot));
}

TEST_F(DisplayCompressorDialog, TheQualityMnemonicFocusesTheFieldAndOutOfRangeIsClamped) {
    press_keys_in_window(CAPTION, "alt+q 2 5 0 Return");
    const std::optional<Compressor> answer = ask(Compressor{MJPG, 30});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->handler, MJPG);
    EXPECT_EQ(answer->quality, 100);
}

TEST_F(DisplayCompressorDialog, EscapeCancels) {
    press_keys_in_window(CAPTION, "Down Escape");
    EXPECT_EQ(ask(Compressor{0, 100}), std::nullopt);
}

}  // namespace
