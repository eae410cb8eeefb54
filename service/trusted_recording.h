#pragma once
// The recording check on the service's side: a race is published only when its recording is a
// real ten-lap run of the race it is published as, and the races already stored can be checked
// the same way.

#include <cstdint>
#include <ostream>

#include "service/race_store.h"

namespace service {

// Throws BadRequest 422 with the check's reason when the recording of `race` is refused.
void checkRecordingOf(const NewRace& race);

struct StoredRacesChecked {
    int64_t checked = 0;
    int64_t refused = 0;
    int64_t removed = 0;
};

// Checks every stored race, writing a line to `report` for each refused one ("race 17 refused:
// <reason>"); with `removeRefused` the refused races are removed as well.
StoredRacesChecked checkStoredRaces(RaceStore& store, bool removeRefused, std::ostream& report);

}  // namespace service
