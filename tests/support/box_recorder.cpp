/*
 * Installs a message-box responder for the lifetime of each object. The recorder logs and answers
 * every box and can throw fatal reports out of them, while the catcher throws every box as a
 * report; each destructor clears the responder again.
 */
#include "box_recorder.h"

BoxRecorder::BoxRecorder(int answer) : BoxRecorder(answer, OnFatal::answer) {}

BoxRecorder::BoxRecorder(int answer, OnFatal on_fatal) {
    platform::set_message_box_responder(
        [this, answer, on_fatal](const std::string& text, const std::string& caption, unsigned type) -> int {
            boxes.push_back({text, caption, type});
            // rfind at position 0 is a prefix test, so only texts that begin with the phrase are
            // thrown, and only after being recorded.
            if (on_fatal == OnFatal::throw_report && text.rfind("Error in file ", 0) == 0)
                throw FatalReport{text, caption};
            return answer;
        });
}

BoxRecorder::~BoxRecorder() { platform::set_message_box_responder(nullptr); }

FatalReportCatcher::FatalReportCatcher() {
    platform::set_message_box_responder(
        [](const std::string& text, const std::string& caption, unsigned) -> int {
            throw FatalReport{text, caption};
        });
}

FatalReportCatcher::~FatalReportCatcher() { platform::set_message_box_responder(nullptr); }
