#pragma once
// Files a test keeps for people to look at (screenshots), under the build's test-artifacts/
// folder, which the end-to-end scripts use too.
#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` as test-artifacts/<name> (folders on the way are made) and returns the path;
// throws std::runtime_error when it cannot.
std::string save_test_artifact(const std::string& name, const std::vector<uint8_t>& bytes);

// The window's current read buffer, `width` x `height` from the origin, as a PNG artifact.
std::string save_screenshot_artifact(const std::string& name, int width, int height);
