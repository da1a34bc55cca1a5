#pragma once
// The command line shared by the show's frame benchmarks:
//   --frames N     frames measured per case
//   --size WxH     a window size to measure (repeatable; 640x360 and 1280x720 when none is given)
//   --samples N    multisampling of the window (4 by default, the launcher's preselected choice a
//                  viewer gets; 0 for none, the tests' and tools' window)
#include <string>
#include <vector>

struct FrameSize {
    int width;
    int height;
};

struct BenchOptions {
    int frames = 0;
    std::vector<FrameSize> sizes;
    int samples = 4;
};

// The options of argv[1..argc-1], `default_frames` unless --frames is given. False, with a line
// for the user in `error`, on anything else.
bool parse_bench_options(int argc, char** argv, int default_frames, BenchOptions& options,
                         std::string& error);

// parse_bench_options for a benchmark's main: on a bad command line it prints "PROGRAM: error" on
// stderr and returns false (the caller exits with 2).
bool parse_bench_command_line(const char* program, int argc, char** argv, int default_frames,
                              BenchOptions& options);

// "ok" when `fps` reaches `goal`, "below goal" otherwise; "-" for no goal (0).
const char* goal_verdict(double fps, double goal);
