/*
 * Builds the runner's one-line failure message, flattens a multi-line report into one line, and
 * prints the result; print_failure first clears the terminal line so the failure replaces the
 * progress line.
 */
#include "failure_line.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

std::string failure_line(const std::string& what, const std::string& reason) {
    return "tarvolin-render: " + what + ": " + reason;
}

std::string one_line(const std::string& message) {
    std::istringstream lines(message);
    std::string line, joined;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        // Lines holding only spaces, tabs or carriage returns are dropped, so "a\n\n  b \r\n"
        // gives "a; b".
        if (first == std::string::npos) continue;
        const size_t last = line.find_last_not_of(" \t\r");
        if (!joined.empty()) joined += "; ";
        joined += line.substr(first, last - first + 1);
    }
    return joined;
}

void print_failure(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "%s%s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "",
                 failure_line(what, reason).c_str());
    std::fflush(stderr);
}
