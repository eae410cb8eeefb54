#pragma once
// ct2-race's recording check: --check.

#include "race_options.h"

namespace racetool {

// Checks the recording the options name and prints the verdict as JSON; returns the exit status.
int runCheck(const Options& options);

}  // namespace racetool
