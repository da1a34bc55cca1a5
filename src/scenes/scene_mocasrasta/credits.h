#pragma once
// The credits beside the smoking picture: three roles, each followed by its handle on a line of
// its own, indented by a space. One more line every two beats from beat 132.
#include <array>

constexpr float CREDITS_START_BEAT = 132.0f;
constexpr int CREDIT_LINE_BEATS = 2;

constexpr std::array<const char*, 6> CREDITS = {
    "Code", " Tansy", "Graphics", " Ochre", "Music", " Lowmoss",
};

// How many credit lines show at `beat` of the music: none before beat 132, then one more for
// every two whole beats (the first at 132, the sixth from 142 on), never more than there are.
int credit_line_count(float beat);
