/*
 * Reads the whole recording into memory, has it judged against the run the options claim, and
 * prints the verdict as one JSON line. The exit status tells the three outcomes apart: 0 for
 * accepted, 1 for refused and 2 for a file that cannot be read.
 */
#include "check_mode.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "race/recording.h"
#include "race/recording_check.h"

namespace racetool {

int runCheck(const Options& options) {
    std::ifstream in(*options.check, std::ios::binary);
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes`, not on `in`, so it passes the test below and
    // goes to checkRecording.
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        std::cerr << "ct2-race: --check: cannot read " << options.check->string() << "\n";
        return 2;
    }
    race::PublishedRun run;
    run.track = options.setup.track;
    run.carClass = static_cast<int>(race::classFromCode(options.setup.classCode).value_or(race::CarClass::Sprint));
    run.startSide = options.side;
    run.raceTime = options.time;
    run.carId = options.setup.carId;
    run.engineUpgrade = options.setup.engineUpgrade;
    run.tyreUpgrade = options.setup.tyreUpgrade;
    const race::RecordingVerdict verdict = race::checkRecording(bytes.str(), run);
    nlohmann::ordered_json out = {{"accepted", verdict.accepted()}};
    if (!verdict.accepted()) out["reason"] = verdict.reason;
    // The reason is plain text; should any byte in it still not be UTF-8, it is replaced rather
    // than the dump throwing.
    std::cout << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return verdict.accepted() ? 0 : 1;
}

}  // namespace racetool
