#pragma once
// Answers every message box in place of a person and remembers what was shown; a fatal report can
// be thrown out of its box instead, so that a test reads it without the process ending.
#include <string>
#include <vector>

#include "platform/message_box.h"

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type;
};

// A fatal report thrown out of the box.
struct FatalReport {
    std::string text;
    std::string caption;
};

// Each box is answered with `answer`; the responder is the platform's for the recorder's lifetime.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = IDOK);
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> boxes;

protected:
    enum class OnFatal { answer, throw_report };
    BoxRecorder(int answer, OnFatal on_fatal);
};

// Records every box, and throws a fatal report (a text starting "Error in file ") out of its box
// after recording it, so that a test sees the boxes in order up to the report.
class BoxesUntilFatal : public BoxRecorder {
public:
    BoxesUntilFatal() : BoxRecorder(IDOK, OnFatal::throw_report) {}
};

// Throws every box out as a fatal report, recording nothing.
class FatalReportCatcher {
public:
    FatalReportCatcher();
    ~FatalReportCatcher();
    FatalReportCatcher(const FatalReportCatcher&) = delete;
    FatalReportCatcher& operator=(const FatalReportCatcher&) = delete;
};
