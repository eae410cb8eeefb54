#pragma once
// Online runs of the display-free race for the ghost tests: the set-up of an autopilot run, and a
// whole run recorded as another device would have published it.

#include "race/online_run.h"
#include "race/race.h"
#include "race/recording.h"

namespace ghost_test {

inline race::RaceSetup autopilotOnlineSetup(int track, const char* classCode, int carId, race::OnlineSetup online) {
    race::RaceSetup setup;
    setup.track = track;
    setup.classCode = classCode;
    setup.carId = carId;
    setup.laps = race::kOnlineLaps;
    setup.autopilot = true;
    setup.online = online;
    return setup;
}

// A run from `playerSpot` against (or recording for) a car of class `recordedClass`.
inline race::RaceSetup onlineSetup(int track, const char* classCode, int playerSpot, int recordedClass = 3, int carId = 7) {
    return autopilotOnlineSetup(track, classCode, carId, race::OnlineSetup{playerSpot, recordedClass, 7, 7});
}

struct RecordedRun {
    race::Recording recording;
    int raceTicks = 0;  // first crossing of the line to the finish, as the race counted it
};

inline RecordedRun recordedRun(int track, const char* classCode, int carId) {
    race::Race r(autopilotOnlineSetup(track, classCode, carId, race::OnlineSetup{}));
    RecordedRun run;
    race::OnlineRun online(r, [&](const race::Sample& s) { run.recording.samples.push_back(s); }, std::nullopt);
    for (int i = 0; i < race::kStandingStartTicks; ++i) r.tick();
    r.start();
    while (!r.playerFinished()) r.tick();
    for (int i = 0; i < race::kFinishedRollTicks; ++i) r.tick();
    run.raceTicks = r.lineTicks(0).back() - r.lineTicks(0).front();
    return run;
}

}  // namespace ghost_test
