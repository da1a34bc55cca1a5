#pragma once
// Runs code that is expected to end the run with a fatal report, and hands the report back
// instead: the box's responder throws it out of the report.
#include <gtest/gtest.h>

#include <string>

#include "box_recorder.h"

template <typename Raise>
FatalReport capture_report(Raise raise) {
    FatalReportCatcher catcher;
    try {
        raise();
    } catch (const FatalReport& report) {
        return report;
    }
    ADD_FAILURE() << "no fatal report was raised";
    return {};
}

// The reason of a report: its text after the caption and the empty line.
inline std::string report_message(const FatalReport& report) {
    const size_t start = report.caption.size() + 2;
    return report.text.size() >= start ? report.text.substr(start) : std::string();
}

// True when the report names `source` (for example "src\\util\\music\\midi.cpp") in its caption.
inline bool reported_from(const FatalReport& report, const std::string& source) {
    return report.caption.rfind("Error in file " + source + ":", 0) == 0;
}
