#pragma once
// How the frame benchmarks stand the show up: a window of one size with the show's GL context,
// data.trv read in container mode as the show reads it, and no sound device. One process per
// window size: the show opens one window and makes its shared objects (text, shader library, FBO)
// once for it, so each size starts as a show of that size would, with nothing left by the other.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_options.h"

// Runs `run` for each size in a child process of its own, one after the other. The parent must
// not have started SDL. Returns 0 when every child returned 0.
int run_each_size(const std::vector<FrameSize>& sizes, const std::function<int(FrameSize)>& run);

// In the child: the show's window of `size` (windowed, no vsync, `samples` multisampling) and its
// container read from the current folder. Fatal on failure, as in the show.
void open_show(FrameSize size, int samples);

// Ends what open_show started (the datafile's temporary files, SDL).
void close_show();

// Sends the show's own log lines (the datafile, the Demo, one line per captured frame) to
// /dev/null and returns a stream on the former standard output for the figures.
FILE* quiet_show_output();

// The GL renderer in use, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
std::string gl_renderer();
