#pragma once
// The controller template document: a list of ranges (min, max, note length) for an LFO.
#include <string>

class Modulator;

// Appends every range of the document at `path` to the modulator's ranges, in document order.
// A missing element, or a number that doesn't parse, ends the run.
void read_controller_template(const std::string& path, Modulator& modulator);
