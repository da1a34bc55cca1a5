#pragma once
// Screenshots of the GL window kept as test artifacts.
#include <string>

// The window's current read buffer, `width` x `height` from the origin, as the PNG artifact
// <artifacts>/<name>; returns its path.
std::string save_screenshot_artifact(const std::string& name, int width, int height);
