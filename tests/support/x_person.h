#pragma once
// A person at the X display, played by xdotool: keys go to whatever has the focus, as a person's
// do. A key aimed at a window would fail once the window closes on the key press, and its release
// would never come.
#include <string>

// In the background: waits for a visible window with exactly this title, focuses it and presses
// `keys` (xdotool key names, separated by blanks). When `screenshot` names a file, the whole screen
// is saved there after `keys`, and then `then_keys` are pressed.
void press_keys_in_window(const std::string& title, const std::string& keys,
                          const std::string& screenshot = "", const std::string& then_keys = "");
