#pragma once
// The GL driver's life in this process.

namespace platform {

// Keeps the loaded GL driver (Mesa's *_dri.so) in memory until the process ends, even after the
// display connection that loaded it is closed. Some of its tables (those for reading pixels back)
// are built on first use and kept for the life of the driver; once the driver is unloaded they are
// unreachable and a leak checker reports them as ours. Call it once a GL context exists.
void keep_gl_driver_loaded();

}  // namespace platform
