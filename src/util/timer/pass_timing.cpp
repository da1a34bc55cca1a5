/*
 * Times nested scopes once a recorder is installed. Each Scope pushes its name onto a shared
 * stack. On destruction it reports the joined path and the elapsed steady-clock seconds, calling
 * finish before the clock starts and before it stops.
 */
#include "util/timer/pass_timing.h"

#include <chrono>
#include <vector>

namespace pass_timing {
namespace {

Recorder installed;
bool on = false;
std::vector<std::string> open_names;

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string path() {
    std::string joined;
    for (const std::string& name : open_names) joined += (joined.empty() ? "" : " / ") + name;
    return joined;
}

void finish() {
    if (installed.finish) installed.finish();
}

}  // namespace

void install(Recorder recorder) {
    installed = std::move(recorder);
    on = bool(installed.record);
    open_names.clear();
}

bool enabled() { return on; }

Scope::Scope(const char* name) {
    if (!on) return;
    finish();
    open_names.emplace_back(name);
    open = true;
    started = seconds_now();
}

Scope::~Scope() {
    // A scope begun while timing was off, or ending after timing was turned off, records nothing.
    if (!open || !on) return;
    finish();
    const double seconds = seconds_now() - started;
    installed.record(path(), seconds);
    open_names.pop_back();
}

}  // namespace pass_timing
