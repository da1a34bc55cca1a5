#pragma once
// Answers every message box in place of a person and remembers what was shown.
#include <string>
#include <vector>

#include "platform/message_box.h"

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type;
};

class BoxRecorder {
public:
    explicit BoxRecorder(int answer = IDOK) {
        platform::set_message_box_responder([this, answer](const std::string& text, const std::string& caption,
                                                           unsigned type) {
            boxes.push_back({text, caption, type});
            return answer;
        });
    }
    ~BoxRecorder() { platform::set_message_box_responder(nullptr); }

    std::vector<ShownBox> boxes;
};

// A fatal report thrown out of the box, so a test can read it without the process ending.
struct FatalReport {
    std::string text;
    std::string caption;
};

class FatalReportCatcher {
public:
    FatalReportCatcher() {
        platform::set_message_box_responder([](const std::string& text, const std::string& caption, unsigned) -> int {
            throw FatalReport{text, caption};
        });
    }
    ~FatalReportCatcher() { platform::set_message_box_responder(nullptr); }
};
