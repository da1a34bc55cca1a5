#include "platform/audio_heard_map.h"

namespace platform::audio {
namespace {

// Devices hold a few buffers; runs are at most one buffer long, plus one more at each loop.
constexpr size_t MAX_RUNS = 64;

uint64_t run_end(const HandedRun& run) { return run.device_start + run.device_frames; }

}  // namespace

HeardMap::HeardMap() { runs_.reserve(MAX_RUNS); }

void HeardMap::append(const HandedRun& run) {
    if (runs_.size() == MAX_RUNS) runs_.erase(runs_.begin());
    runs_.push_back(run);
}

std::optional<double> HeardMap::source_position(uint64_t heard) const {
    if (runs_.empty() || heard < runs_.front().device_start) return std::nullopt;
    for (const HandedRun& run : runs_) {
        if (heard < run_end(run)) return run.source_start + double(heard - run.device_start) * run.step;
    }
    const HandedRun& last = runs_.back();
    return last.source_start + double(last.device_frames) * last.step;
}

bool HeardMap::all_heard(uint64_t heard) const { return runs_.empty() || heard >= run_end(runs_.back()); }

void HeardMap::forget_before(uint64_t heard) {
    size_t heard_runs = 0;
    // The last run stays: past it, it still gives the position.
    while (heard_runs + 1 < runs_.size() && run_end(runs_[heard_runs]) <= heard) ++heard_runs;
    runs_.erase(runs_.begin(), runs_.begin() + long(heard_runs));
}

}  // namespace platform::audio
