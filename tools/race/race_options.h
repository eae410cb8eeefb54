#pragma once
// Command line of ct2-race.

#include <optional>
#include <string>
#include <vector>

#include "race/sim/race_setup.h"

namespace racetool {

struct Options {
    race::RaceSetup setup;
    std::string className;  // as given: s, m, b or sprint
    bool help = false;
};

// The options, or nullopt with `error` saying what is wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace racetool
