#pragma once
// The runner's video file, AVI or MP4, as the Demo's capture file: its first failure is told in the
// runner's one line, naming the file, and the run ends with status 1 without the file.
#include <string>

#include "capture_output.h"
#include "scenes/scenes.h"
#include "util/avi/avi_writer.h"

// `compressor` is the AVI's, `crf` the MP4's.
CaptureFileOpener capture_file_opener_for(const CaptureOutput& output, AviWriter::Compressor compressor,
                                          int crf);

// True once the file has failed (and said why).
bool capture_file_failed();

// The capture has ended (its last frame drawn, or Ctrl+C during it): Ctrl+C or kill from now on
// gives the file up at once while it is finished (the MP4's encoder may take seconds over the
// frames it held back to look ahead), removing it. The first call counts.
void capture_finish_begins();

// The files written, for the closing line: "clip.avi", or "NAME.01.avi ... NAME.03.avi" when an
// AVI was split.
std::string written_files(const CaptureOutput& output);
