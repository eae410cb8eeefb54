#pragma once
// Lap and place bookkeeping that every car of a race carries, and the rule by which crossing
// a line counts: only the line that is due counts, so a lap is the start/finish line, the
// seven checkpoints in order, and the start/finish line again.

namespace race {

constexpr int kLineCount = 8;  // the start/finish line (id 0) and checkpoints 1..7

struct LapState {
    int CheckPoint = 0;    // line due next: 0 the start/finish line, 1..7 the checkpoints
    int CheckCounter = 0;  // lines crossed in sequence
    int Lap = 0;           // crossings of the start/finish line in sequence
    int myPosition = 0;    // place in the race, 1..number of cars
    bool RaceOver = false; // the car has finished
};

// First half of a crossing: the start/finish line, when due, raises `Lap`. True if it did.
inline bool countLap(LapState& lap, int lineId) {
    if (lineId != 0 || lap.CheckPoint != 0) return false;
    ++lap.Lap;
    return true;
}

// Second half: the line that was due moves the car on to the next one. True if it did.
inline bool advanceCheckPoint(LapState& lap, int lineId) {
    if (lineId != lap.CheckPoint) return false;
    ++lap.CheckCounter;
    lap.CheckPoint = (lap.CheckPoint + 1) % kLineCount;
    return true;
}

}  // namespace race
