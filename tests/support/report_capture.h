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
std::string report_message(const FatalReport& report);

// True when the report names `source` (for example "src\\util\\music\\midi.cpp") in its caption.
bool reported_from(const FatalReport& report, const std::string& source);
