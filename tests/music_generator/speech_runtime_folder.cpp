// The speech program looks for a sound server even when it writes to stdout; with no runtime
// folder set, the sound library makes one (pulse-*) in the system's temporary folder and leaves
// it there. The test program gives it a folder of its own, removed at the end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

namespace {

class SpeechRuntimeFolder : public testing::Environment {
public:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1); }

private:
    TempFolder folder_{"tms-speech-runtime"};
};

testing::Environment* const speech_runtime_folder =
    testing::AddGlobalTestEnvironment(new SpeechRuntimeFolder);

}  // namespace
