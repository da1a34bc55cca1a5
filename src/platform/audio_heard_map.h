#pragma once
// Which source frame the listener hears: a stream records, for each run of frames it hands to
// the device, the device frame the run starts at and the source position it came from. A device
// frame (from the output's clock) then maps back to a source position, across loops and
// changes of rate.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::audio {

struct HandedRun {
    uint64_t device_start;  // first device frame of the run
    uint64_t device_frames;
    double source_start;  // source position of the first frame
    double step;          // source frames per device frame
};

class HeardMap {
public:
    HeardMap();

    void clear() { runs_.clear(); }
    // Runs are appended in device order; the oldest is dropped beyond a fixed count, long after
    // it has been heard.
    void append(const HandedRun& run);

    // Source position at device frame `heard`; past the last run, the end of the last run.
    // Empty when `heard` precedes the first run (nothing of it has been heard yet).
    std::optional<double> source_position(uint64_t heard) const;
    // True when every run has been heard.
    bool all_heard(uint64_t heard) const;
    // Drops the runs wholly heard before `heard`.
    void forget_before(uint64_t heard);

private:
    std::vector<HandedRun> runs_;
};

}  // namespace platform::audio
