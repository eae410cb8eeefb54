#pragma once
// The rules of a race that the simulation, the game and the race service all keep: how many tracks,
// classes and cars there are, the ranges of laps and race numbers, the two grid spots of a race
// against a recording, the size of a recording, a page of a race list and its orders. Each is
// written here only; everything else names it.

#include <cstddef>
#include <string_view>

namespace race {

constexpr int kTrackCount = 10;    // tracks 1 to 10
constexpr int kClassCount = 4;     // car classes 1 to 4
constexpr int kCarsPerClass = 12;  // car ids 1 to 12 in every class
constexpr int kAllClasses = kClassCount + 1;  // a race list of every class

// Laps of a race the game sets up, of a race against a recording (and of the recording), and of
// a race the race service takes.
constexpr int kFewestLaps = 3, kMostLaps = 30;
constexpr int kOnlineLaps = 10;
constexpr int kMostPublishedLaps = 99;

// The number painted on a car.
constexpr int kLowestRaceNumber = 1, kHighestRaceNumber = 99;

// A race against a recording has two grid spots, 1 and 2, and the recorded car starts on the
// other one; a spot that is not 1 has spot 1 beside it.
constexpr int otherGridSpot(int spot) { return spot == 1 ? 2 : 1; }

// The largest recording a file, the game or the race service takes.
constexpr std::size_t kMaxRecordingBytes = 256 * 1024;

// A race list comes a page of this many races at a time, newest first or by race time (equal times
// newest first); the names are the ones the race service and the stored choice use.
constexpr int kRacesPerPage = 5;
enum class ListOrder { Newest, Fastest };
constexpr std::string_view kNewestFirst = "newest", kFastestFirst = "fastest";
constexpr std::string_view listOrderName(ListOrder order) {
    return order == ListOrder::Fastest ? kFastestFirst : kNewestFirst;
}

// Best laps in seconds before a lap is done: the stored one of a track never raced, and a race's
// own, which beats the stored one at the first crossing of the line. No lap takes as long as a
// race's "no lap yet", so any best lap from there up is none.
constexpr double kNoStoredLapYet = 10000;
constexpr double kNoLapYet = 1000;

}  // namespace race
