#pragma once
// Files that a test keeps for people to look at (screenshots), under the build's test-artifacts
// folder, which the test definitions hand over as TMS_ARTIFACTS.
#include <string>

// "$TMS_ARTIFACTS/<test_name>", emptied and made anew; throws std::runtime_error when TMS_ARTIFACTS
// is not set or the folder cannot be made.
std::string fresh_artifacts_folder(const std::string& test_name);
