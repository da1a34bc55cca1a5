#pragma once
// Files a test keeps for people to look at (screenshots), under the build's test-artifacts/
// folder, which the end-to-end scripts use too (the test definitions hand it over as
// TMS_ARTIFACTS; without it, the build's own folder).
#include <cstdint>
#include <string>
#include <vector>

// "<artifacts>/<test_name>", emptied and made anew; throws std::runtime_error when the folder
// cannot be made.
std::string fresh_artifacts_folder(const std::string& test_name);

// Writes `bytes` as <artifacts>/<name> (folders on the way are made) and returns the path;
// throws std::runtime_error when it cannot.
std::string save_test_artifact(const std::string& name, const std::vector<uint8_t>& bytes);
