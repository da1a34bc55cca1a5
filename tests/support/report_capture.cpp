/*
 * Reads a captured FatalReport: the reason is the text after the caption plus two characters, and
 * the source is matched as a caption prefix.
 */
#include "report_capture.h"

std::string report_message(const FatalReport& report) {
    const size_t start = report.caption.size() + 2;
    return report.text.size() >= start ? report.text.substr(start) : std::string();
}

bool reported_from(const FatalReport& report, const std::string& source) {
    return report.caption.rfind("Error in file " + source + ":", 0) == 0;
}
