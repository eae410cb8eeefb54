#pragma once
// ct2-race's online race: --record and --against.

#include "race_options.h"

namespace racetool {

// Runs the online race the options ask for and prints its JSON line; returns the exit status.
int runOnlineRace(const Options& options);

}  // namespace racetool
