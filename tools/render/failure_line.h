#pragma once
// The runner's one line for every failure, "tarvolin-render: <what>: <reason>", and a fatal
// report's message made fit for it.
#include <string>

std::string failure_line(const std::string& what, const std::string& reason);

// The message's lines, trimmed, blank ones left out, joined by "; ".
std::string one_line(const std::string& message);

// Prints the failure line on stderr; on a terminal it takes the place of the progress line.
void print_failure(const std::string& what, const std::string& reason);
