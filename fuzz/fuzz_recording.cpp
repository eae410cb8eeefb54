// The bytes of a race recording file through the reader and the check the race service runs on a
// published race. The first byte picks the track, class and start side it is checked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "race/recording.h"
#include "race/recording_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    race::PublishedRun run;
    run.track = 1 + data[0] % 10;
    run.carClass = 1 + (data[0] / 10) % 4;
    run.startSide = 1 + (data[0] / 40) % 2;
    if (data[0] & 0x80) run.raceTime = 95.07;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (auto recording = race::parseRecordingText(text, error)) race::recordingText(*recording);
    race::checkRecording(text, run);
    return 0;
}
