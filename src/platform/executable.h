#pragma once
// Where the running program's own file lies.
#include <string>

namespace platform {

// The folder of the running executable, links resolved; empty when the system does not say.
std::string executable_folder();

}  // namespace platform
