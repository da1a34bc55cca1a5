#pragma once
// The piece, composed in code: a dub at 145 beats per minute felt in half time, in A minor.
#include "score.h"

Score compose_score();
