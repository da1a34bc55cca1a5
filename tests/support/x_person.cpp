#include "x_person.h"

#include <gtest/gtest.h>

#include <cstdlib>

void press_keys_in_window(const std::string& title, const std::string& keys, const std::string& screenshot,
                          const std::string& then_keys) {
    std::string command = "(xdotool search --sync --onlyvisible --name '^" + title +
                          "$' windowfocus --sync && sleep 0.2 && xdotool key --delay 200 " + keys;
    // The pause lets GTK draw what the keys changed before the picture is taken.
    if (!screenshot.empty()) command += " && sleep 0.5 && import -window root '" + screenshot + "'";
    if (!then_keys.empty()) command += " && xdotool key --delay 200 " + then_keys;
    command += ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
