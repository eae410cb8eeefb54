#pragma once
// Command line of ct2-race.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "race/race_setup.h"

namespace racetool {

struct Options {
    race::RaceSetup setup;
    std::string className;  // as given: s, m, b or sprint
    bool help = false;
    // The online race (either given): the player's run written to `record`, raced against the
    // recording `against`, whose car is `againstCar` of class `againstClass` (1..4).
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> against;
    bool online() const { return record || against; }
    // The recording check instead of a race: the recording `check`, published on the track and
    // class of the setup with start side `side` and race time `time` (seconds).
    std::optional<std::filesystem::path> check;
    int side = 2;
    double time = 0;
};

// The options, or nullopt with `error` saying what is wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace racetool
