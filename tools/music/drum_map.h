#pragma once
// Note numbers of the drum kit, shared by the drum parts and the kit that plays them. They follow
// the usual drum map where it has the sound; DRUM_DROP (C5) is the kit's own: the one-drop stroke
// of kick and rim together, the note the opening scene flashes on.
constexpr int DRUM_KICK = 36;
constexpr int DRUM_RIM = 37;
constexpr int DRUM_SNARE = 38;
constexpr int DRUM_CLAP = 39;
constexpr int DRUM_LOW_TOM = 41;
constexpr int DRUM_HAT = 42;
constexpr int DRUM_MID_TOM = 45;
constexpr int DRUM_OPEN_HAT = 46;
constexpr int DRUM_HIGH_TOM = 48;
constexpr int DRUM_CRASH = 49;
constexpr int DRUM_DROP = 60;
constexpr int DRUM_SHAKER = 70;
