#pragma once
// The race recording "data.txt": the path of a car through one online race as samples of how
// far it moved since the previous sample and which way it pointed. The text is one line of
// decimal values, each followed by a comma, three to a sample (x displacement, y displacement,
// heading), closed by the end marker "/": 3.46,0,-90,3.52,-0.01,-90.5,/
//
// The file does not say when its samples were taken, so writer and reader share the schedule
// here: one sample on each of the first 51 ticks after the start, then one every third tick
// (ticks 54, 57, 60, ...), each of those carrying three ticks of movement. Paused ticks do not
// count. Plain C++: the game, the ct2-race tool and the race service all use it.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/geometry.h"
#include "race/race_rules.h"

namespace race {

// dx and dy: the previous sample's place minus the place now (so the negative of the distance
// travelled); heading: the car's rotation in degrees as the car holds it, never wrapped. The
// values are those of the file: already cut to hundredths.
struct Sample {
    double dx = 0;
    double dy = 0;
    double heading = 0;

    bool operator==(const Sample&) const = default;
};

struct Recording {
    std::vector<Sample> samples;

    bool operator==(const Recording&) const = default;
};

constexpr int kOneTickSamples = 51;
constexpr int kTicksPerLateSample = 3;
// Whether the writer takes a sample on racing tick `tick` (the first tick after the start is 1).
bool isSampleTick(int tick);

// A measured value as the file holds it: cut to hundredths toward minus infinity (floor(v * 100)
// / 100 in double precision, so 0.29 may become 0.28), then written with at most 14 significant
// digits, no exponent, no trailing zeros: -0.004 -> "-0.01", 0.004 -> "0", 12.5 -> "12.5".
std::string recordingValue(double value);
double cutToHundredths(double value);
// The text of a value that is already cut (a sample's): cutting again could take off another
// hundredth, since floor(0.58 * 100) is 57.
std::string valueText(double cut);
// The text of one value back as a number: an optional "-", digits, and an optional "." with
// digits. Anything else ("nan", "1e5", "+3", " 2", "") is not a value.
std::optional<double> parseRecordingValue(std::string_view text);
std::string recordingText(const Recording& recording);

// What a recording may hold before it is refused, beside its size (kMaxRecordingBytes): a car
// never moves this far between two samples, and a heading this large takes days of spinning.
constexpr double kMaxDisplacement = 250;
constexpr double kMaxHeading = 1e7;

// Reading never trusts a recording: one that is cut short (no end marker as its last value),
// breaks off inside a sample, holds anything but decimal numbers of sane size, or is larger than
// the service keeps is refused as a whole, with `error` saying why.
// `values`: the received recording split at every comma.
std::optional<Recording> parseRecording(const std::vector<std::string>& values, std::string& error);
std::optional<Recording> parseRecordingText(std::string_view text, std::string& error);
std::optional<Recording> loadRecording(const std::filesystem::path& file, std::string& error);

// Turns the player's car's place on every racing tick into the samples of the schedule. Each
// value written is cut to hundredths; the cut is carried into the next sample instead of being
// lost, so a replay stays within 0.01 of the car on every sample tick for the whole race instead
// of drifting further towards +x and +y with every sample.
class Recorder {
public:
    explicit Recorder(Vec2 start);

    // One racing tick: the sample to append, on the ticks of the schedule.
    std::optional<Sample> tick(Vec2 position, double heading);
    int ticks() const { return ticks_; }
    // Where a replay of everything written so far puts the car.
    Vec2 replayedPosition() const { return replayed_; }

private:
    int ticks_ = 0;
    Vec2 replayed_;
};

// Moves a car along a recording, one racing tick at a time: each of the first 51 samples on its
// own tick; each later sample, loaded on the first tick of its three, in three equal steps,
// taking the sample's heading at once. When the samples run out the car stays where it is.
class Replay {
public:
    Replay(Recording recording, Vec2 start, double heading);

    void tick();
    Vec2 position() const { return at_; }
    double heading() const { return heading_; }
    int ticks() const { return count_; }
    bool ended() const { return next_ >= recording_.samples.size() && !current_; }

private:
    Recording recording_;
    Vec2 at_;
    double heading_;
    int count_ = 0;
    std::size_t next_ = 0;
    std::optional<Sample> current_;
};

// "data.txt" being written: written to "data.txt.part" beside it, one sample appended per call,
// and closed by finish() with the end marker and renamed over "data.txt", which until then keeps
// the last complete recording. Finishing happens once; the destructor finishes a file that is
// still open, so an abandoned race still leaves a complete recording. A symbolic link at either
// name is never written through: the recording then fails.
class RecordingFile {
public:
    explicit RecordingFile(const std::filesystem::path& file);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    void append(const Sample& sample);
    void finish();

    // False once the file could not be created or written; `error` then says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    int samples() const { return samples_; }
    bool finished() const { return finished_; }

private:
    void fail(const std::string& why);
    std::string partName() const;
    bool isLink(const std::string& name) const;

    std::filesystem::path path_;
    int folder_ = -1;
    std::FILE* out_ = nullptr;
    std::string error_;
    int samples_ = 0;
    bool finished_ = false;
};

}  // namespace race
