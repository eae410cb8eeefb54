#pragma once

#include "synth.h"

namespace ct2assets {

// The menu tune: eight bars of upbeat A-minor synth pop at 126 beats a minute, about
// 15 seconds, stereo. Every note's tail wraps round to the start, so it loops seamlessly.
Stereo composeMenuMusic();

}  // namespace ct2assets
