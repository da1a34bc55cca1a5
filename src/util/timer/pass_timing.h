#pragma once
// Optional timing of the parts of a frame (each scene, and the passes inside the scenes) for the
// frame benchmark's breakdown. Off unless a recorder is installed, and then a scope costs one test
// of a flag. On, a scope has the renderer finish what was queued before it starts and again before
// it ends (the recorder's `finish`, glFinish in practice), so that each figure is the scope's own
// work. Scopes nest; a figure is recorded under the names of the open scopes, joined by " / ".
// Main thread only.
#include <functional>
#include <string>

namespace pass_timing {

struct Recorder {
    std::function<void()> finish;
    std::function<void(const std::string& path, double seconds)> record;
};

// Starts timing with `recorder`; a recorder without `record` stops it.
void install(Recorder recorder);
bool enabled();

class Scope {
public:
    explicit Scope(const char* name);
    explicit Scope(const std::string& name) : Scope(name.c_str()) {}
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool open = false;
    double started = 0.0;
};

}  // namespace pass_timing
