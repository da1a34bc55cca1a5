#pragma once
// The melodica's envelope, shared with the music description, whose envelope modulator for the
// lead track describes the same shape.
#include "envelope.h"

constexpr AdsrSettings MELODICA_ENVELOPE = {0.03f, 0.25f, 0.8f, 0.15f};
