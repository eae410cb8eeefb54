#include "race/recording_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "race/car_body.h"
#include "race/drivability.h"
#include "race/lap_state.h"
#include "race/race_clock.h"
#include "race/track_shape.h"
#include "race/track_world.h"

namespace race {

namespace {

constexpr int kCountedLaps = kOnlineLaps;
constexpr double kMaxTurnRate = 9;    // degrees a tick, the fastest steering turns
constexpr double kFirstTurnRate = 3;  // the slowest turn of a held steering control
// Each value is cut to hundredths, and the writer carries the cut into the next sample, so a
// rebuilt place lies at most 0.01 from the car's on each axis.
constexpr double kRoundingDrift = 0.02;

// The margins over what push and steering explain, measured on real runs through measureExcess():
// every run the autopilot records (ten tracks, four classes, both start spots, car 12 with both
// upgrades) and, for wall contacts, runs of a late-reacting player who hits the walls 20 to 230
// times a race (tests/race/recording_check_test.cpp prints the figures). No sample of them came
// closer to the speed limit than 0.17 points a tick below it; a sample turned beyond steering only when
// the car had come within 10 points of touching a wall in the eight samples before (the contact
// spins it, and the spin dies away over a few ticks), by at most 47.7 degrees. The margins leave
// room for about twice that.
constexpr double kSpeedMargin = 0.5;         // points a tick above the limit
constexpr double kTurnMargin = 1;            // degrees a sample above steering, away from the walls
constexpr double kWallSpinMargin = 100;      // degrees a sample above steering, after a wall contact
constexpr double kWallSpinReach = 20;        // points beyond touching that count as a contact
constexpr std::size_t kWallSpinSamples = 8;  // samples that a contact's spin lasts
// How deep a corner of the car's body may go into a wall: real runs go up to 3.75 points.
constexpr double kBodyInWalls = 8;

std::string lineText(int line) { return line == 0 ? "the start/finish line" : "checkpoint " + std::to_string(line); }

std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Turning from heading a to heading b the short way round, in degrees.
double turnBetween(double a, double b) {
    double turn = std::fmod(b - a, 360.0);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

double distanceToBoundary(const Polygon& polygon, Vec2 p) {
    double best = 1e300;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], ab = polygon[(i + 1) % polygon.size()] - a;
        const double t = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-12), 0.0, 1.0);
        best = std::min(best, length(p - (a + ab * t)));
    }
    return best;
}

double distanceToWalls(const TrackShape& shape, Vec2 p) {
    double nearest = distanceToBoundary(shape.outer, p);
    for (const Polygon& infield : shape.infields) nearest = std::min(nearest, distanceToBoundary(infield, p));
    return nearest;
}

// How deep a point lies in the walls: 0 on the track surface.
double depthInWalls(const TrackShape& shape, Vec2 p) {
    if (!pointInPolygon(shape.outer, p)) return distanceToBoundary(shape.outer, p);
    for (const Polygon& infield : shape.infields) {
        if (pointInPolygon(infield, p)) return distanceToBoundary(infield, p);
    }
    return 0;
}

// The deepest any corner of the car's body goes into the walls along a path, and on which tick.
// The walls stop the body within a few points (the contact's skin and a fast car's one step);
// the same path from the other start spot, 80 points aside, puts it well into a wall somewhere
// on nearly every track.
struct BodyDepth {
    double depth = 0;
    int tick = 0;
};

BodyDepth deepestBodyInWalls(const std::vector<PathPoint>& path, const TrackShape& shape, const CarClassData& car) {
    BodyDepth deepest;
    for (const PathPoint& point : path) {
        const double r = toRadians(point.heading), c = std::cos(r), s = std::sin(r);
        for (const Vec2& b : car.body) {
            const double depth = depthInWalls(shape, {point.at.x + b.x * c - b.y * s, point.at.y + b.x * s + b.y * c});
            if (depth > deepest.depth) deepest = {depth, point.tick};
        }
    }
    return deepest;
}

// Whether the car came close enough to touch a wall on one of the samples up to `i`. Each
// sample's distance is found once, when first asked for.
class WallContacts {
public:
    WallContacts(const std::vector<PathPoint>& path, int track, CarClass carClass)
        : path_(path), shape_(trackShape(track)), near_(reachOf(carClass) + kWallSpinReach), distance_(path.size(), -1) {}

    bool before(std::size_t i) {
        for (std::size_t k = 0; k < kWallSpinSamples && k <= i; ++k) {
            double& d = distance_[i - k];
            if (d < 0) d = distanceToWalls(shape_, path_[i - k].at);
            if (d <= near_) return true;
        }
        return false;
    }

private:
    const std::vector<PathPoint>& path_;
    const TrackShape& shape_;
    double near_;
    std::vector<double> distance_;
};

// Where tyres may add to the push: a car steering through a turn is pushed harder by its grip,
// but not on a straight, and the sensor lines of the racing lines tell it which it is on. For
// each sample: whether the car may have been off a straight during it.
std::vector<bool> offStraight(const std::vector<PathPoint>& path, int track, CarClass carClass) {
    const std::vector<PointSensor> sensors = pointSensorsOf(track);
    std::vector<SensorLine> lines;
    for (const PointSensor& s : sensors) lines.push_back({s.centre, s.rotation, kPointSensorLength, kPointSensorWidth});
    std::vector<bool> off(path.size(), false);
    bool onStraight = true;  // the online race starts on the top straight
    std::size_t next = 1;
    auto runTo = [&](std::size_t sample) {
        for (; next < sample; ++next) off[next] = !onStraight;
    };
    for (const SensorTouch& touch : touchesAlong(path, lines, carClass)) {
        runTo(touch.sample);
        // Several sensors touched within one sample: any that leaves the straight counts.
        if (next == touch.sample + 1 && !onStraight) continue;
        off[touch.sample] = !onStraight || !sensors[touch.line].onStraight;
        onStraight = sensors[touch.line].onStraight;
        next = touch.sample + 1;
    }
    runTo(path.size());
    return off;
}

// The fastest a car of the class can go: it starts standing, and every tick its speed grows by at
// most one push of the class's best car with both upgrades (its tyres multiply the push while it
// steers off a straight) and is then damped.
class SpeedLimit {
public:
    explicit SpeedLimit(CarClass carClass) {
        const CarClassData& car = classData(carClass);
        const Polygon body(car.body.begin(), car.body.end());
        const double mass = std::fabs(signedArea(body)) / (kPointsPerMetre * kPointsPerMetre);
        const double pointsPerTick = kPointsPerMetre / kTicksPerSecond;  // per metre a second
        push_ = (car.thrust + playerSpeed(kCarsPerClass, kBestUpgrade)) / mass * pointsPerTick;
        handling_ = carHandling(kCarsPerClass, kBestUpgrade);
        damping_ = 1 / (1 + kCarLinearDamping / kTicksPerSecond);
    }

    // The distance a car can cover in the next `ticks` ticks, of which the last `gripping` are
    // pushed harder by the tyres.
    double advance(int ticks, int gripping) {
        double reach = 0;
        for (int i = 0; i < ticks; ++i) {
            fastest_ = (fastest_ + push_ * (i >= ticks - gripping ? handling_ : 1)) * damping_;
            reach += fastest_;
        }
        return reach;
    }

private:
    double push_ = 0;
    double handling_ = 1;
    double damping_ = 1;
    double fastest_ = 0;
};

// The largest excesses of a path over the car's limits, and where they are.
struct Excess {
    PathExcess most{-1e300, -1e300, -1e300};
    std::size_t speedSample = 0, turnSample = 0, wallSpinSample = 0;
};

Excess excessOf(const std::vector<PathPoint>& path, int track, CarClass carClass) {
    const std::vector<bool> off = offStraight(path, track, carClass);
    WallContacts walls(path, track, carClass);
    SpeedLimit limit(carClass);
    Excess excess;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const int ticks = path[i].tick - path[i - 1].tick;
        const double turn = std::fabs(turnBetween(path[i - 1].heading, path[i].heading));
        // Every tick of steering turns the car by at least kFirstTurnRate.
        const int steered = std::min(ticks, static_cast<int>(std::floor(turn / (kFirstTurnRate - 0.1))));
        const double reach = limit.advance(ticks, off[i] ? steered : 0);
        const double speedOver = (length(path[i].at - path[i - 1].at) - reach) / ticks;
        const double turnOver = turn - kMaxTurnRate * ticks;
        if (speedOver > excess.most.speed) excess.most.speed = speedOver, excess.speedSample = i;
        // Only a turn beyond steering asks where the walls are: that is rare and dearer to find out.
        if (turnOver <= 0) continue;
        if (walls.before(i)) {
            if (turnOver > excess.most.turnAfterWallContact) excess.most.turnAfterWallContact = turnOver, excess.wallSpinSample = i;
        } else if (turnOver > excess.most.turn) {
            excess.most.turn = turnOver, excess.turnSample = i;
        }
    }
    return excess;
}

// The laps the path drives, by the race's rule that only the line due next counts, and the first
// line it reached out of turn: the one that tells why the laps are not complete.
struct LapCount {
    std::vector<LineTouch> counted;
    std::optional<LineTouch> outOfTurn;
    int dueAtOutOfTurn = 0;
    int lapAtOutOfTurn = 0;
    // Laps completed: the first touch of the start/finish line begins lap 1.
    int lapsDone() const {
        const auto starts = std::count_if(counted.begin(), counted.end(), [](const LineTouch& t) { return t.line == 0; });
        return std::max(0, static_cast<int>(starts) - 1);
    }
};

LapCount countLaps(const std::vector<PathPoint>& path, int track, CarClass carClass) {
    const std::vector<CheckLine> checkLines = checkLinesOf(track);
    std::vector<SensorLine> lines;
    for (const CheckLine& l : checkLines) lines.push_back({l.centre, l.rotation, l.length, l.width});
    LapCount count;
    int due = 0;
    for (const SensorTouch& touch : touchesAlong(path, lines, carClass)) {
        const LineTouch line{checkLines[touch.line].id, touch.earliestTick, touch.latestTick};
        if (line.line == due) {
            count.counted.push_back(line);
            due = (due + 1) % kLineCount;
        } else if (!count.outOfTurn && line.line != (due + kLineCount - 1) % kLineCount) {
            count.outOfTurn = line;
            count.dueAtOutOfTurn = due;
            count.lapAtOutOfTurn = count.lapsDone() + 1;
        }
    }
    return count;
}

// The tick count of a race-clock reading: whole seconds, then 3.3 hundredths a tick.
int clockTicks(double seconds) {
    const double whole = std::floor(seconds);
    const double hundredths = std::floor((seconds - whole) * 100 + 1e-6);
    return static_cast<int>(whole) * 30 + static_cast<int>(std::ceil(hundredths / 3.3 - 1e-9));
}

RecordingVerdict refused(RecordingFault fault, std::string reason) { return {fault, std::move(reason), std::nullopt}; }

RecordingVerdict lapFault(const LapCount& laps) {
    if (!laps.outOfTurn)
        return refused(RecordingFault::TooFewLaps, "the recording ends after " + std::to_string(laps.lapsDone()) + " of ten laps");
    const std::string lap = "lap " + std::to_string(laps.lapAtOutOfTurn);
    const int due = laps.dueAtOutOfTurn;
    // Back over the line last counted and on to the one before it.
    if (laps.outOfTurn->line == (due + kLineCount - 2) % kLineCount)
        return refused(RecordingFault::DrivenBackwards, lap + " is driven backwards");
    return refused(RecordingFault::MissedCheckpoint, lap + " misses " + lineText(due));
}

}  // namespace

std::vector<LineTouch> countedLines(const std::vector<PathPoint>& path, int track, CarClass carClass) {
    return countLaps(path, track, carClass).counted;
}

PathExcess measureExcess(const std::vector<PathPoint>& path, int track, CarClass carClass) {
    return excessOf(path, track, carClass).most;
}

RecordingVerdict checkRecording(std::string_view text, const PublishedRun& run) {
    std::string error;
    auto recording = parseRecordingText(text, error);
    if (!recording) return refused(RecordingFault::Unreadable, error);
    return checkRecording(*recording, run);
}

RecordingVerdict checkRecordingWithAnyUpgrades(std::string_view text, PublishedRun run) {
    std::string error;
    auto recording = parseRecordingText(text, error);
    if (!recording) return refused(RecordingFault::Unreadable, error);
    return checkRecordingWithAnyUpgrades(*recording, run);
}

RecordingVerdict checkRecordingWithAnyUpgrades(const Recording& recording, PublishedRun run) {
    RecordingVerdict verdict;
    for (int engine : {kBestUpgrade, 0}) {
        for (int tyres : {kBestUpgrade, 0}) {
            run.engineUpgrade = engine;
            run.tyreUpgrade = tyres;
            verdict = checkRecording(recording, run);
            if (verdict.fault != RecordingFault::NotDrivable) return verdict;
        }
    }
    return verdict;
}

std::string wrongSide(int startSide) {
    return "the run starts from the other start side than " + std::to_string(startSide) + " says";
}

RecordingVerdict checkRecording(const Recording& recording, const PublishedRun& run) {
    const auto carClass = classFromIndex(run.carClass);
    if (!isValidTrack(run.track) || !carClass || (run.startSide != 1 && run.startSide != 2))
        return refused(RecordingFault::NotARace, "the track, car class or start side is not one of the game's");
    const std::vector<PathPoint> path = rebuildPath(recording, recordedStartSpot(run.track, run.startSide));
    const TrackShape& shape = trackShape(run.track);
    const CarClassData& car = classData(*carClass);
    const std::vector<PathPoint> fromOtherSide = rebuildPath(recording, recordedStartSpot(run.track, otherGridSpot(run.startSide)));
    if (const BodyDepth deepest = deepestBodyInWalls(path, shape, car);
        deepest.depth > kBodyInWalls && deepestBodyInWalls(fromOtherSide, shape, car).depth <= kBodyInWalls &&
        countLaps(fromOtherSide, run.track, *carClass).lapsDone() >= kCountedLaps)
        return refused(RecordingFault::WrongStartSide, wrongSide(run.startSide) + " (from the claimed one the car is in a wall on tick " +
                                                           std::to_string(deepest.tick) + ")");

    const Excess excess = excessOf(path, run.track, *carClass);
    if (excess.most.speed > kSpeedMargin)
        return refused(RecordingFault::TooFast,
                       "the car moves faster than its class can on tick " + std::to_string(path[excess.speedSample].tick));
    if (excess.most.turn > kTurnMargin || excess.most.turnAfterWallContact > kWallSpinMargin) {
        const std::size_t at = excess.most.turn > kTurnMargin ? excess.turnSample : excess.wallSpinSample;
        return refused(RecordingFault::TurnsTooFast,
                       "the car turns faster than steering and a collision can on tick " + std::to_string(path[at].tick));
    }

    const LapCount laps = countLaps(path, run.track, *carClass);
    if (laps.lapsDone() < kCountedLaps) return lapFault(laps);

    const double tolerance = std::max(std::fabs(car.body[0].y), std::fabs(car.body[2].y)) + kRoundingDrift;
    for (const PathPoint& point : path) {
        if (depthInWalls(shape, point.at) > tolerance)
            return refused(RecordingFault::OffTrack, "the car is off the track, in a wall, on tick " + std::to_string(point.tick));
    }

    if (!isValidCarId(run.carId) || (run.engineUpgrade != 0 && run.engineUpgrade != kBestUpgrade) ||
        (run.tyreUpgrade != 0 && run.tyreUpgrade != kBestUpgrade))
        return refused(RecordingFault::NotARace, "the car or its upgrades are not one of the game's");
    const DrivenCar drivenCar{*carClass, run.carId, run.engineUpgrade, run.tyreUpgrade};
    // Both searches of one check share one budget.
    const std::uint64_t budget = stepBudget(recording, run.byTheGame ? kGameStatesSteppedPerTick : kStatesSteppedPerTick);
    const DrivenPath driven = driveAlong(recording, run.track, otherGridSpot(run.startSide), drivenCar, budget);
    if (driven.tooCostly && !run.byTheGame) return refused(RecordingFault::TooCostly, driven.reason);
    if (!driven.drivable && !driven.lostAtWall && !driven.tooCostly) {
        // The same path driven from the other spot tells a run published with the wrong side.
        if (deepestBodyInWalls(fromOtherSide, shape, car).depth <= kBodyInWalls) {
            const DrivenPath other = driveAlong(recording, run.track, run.startSide, drivenCar, budget - driven.statesStepped);
            if (other.tooCostly && !run.byTheGame) return refused(RecordingFault::TooCostly, other.reason);
            if (other.drivable) return refused(RecordingFault::WrongStartSide, wrongSide(run.startSide) + " (" + driven.reason + ")");
        }
        return refused(RecordingFault::NotDrivable, driven.reason);
    }
    if (driven.drivable) {
        if (!driven.finishTick || !driven.clockStartTick)
            return refused(RecordingFault::TooFewLaps, "the car driving the path does not finish ten laps");
        RecordingVerdict accepted;
        accepted.raceTicks = *driven.finishTick - *driven.clockStartTick;
        if (!run.raceTime) return accepted;
        // The clock starts at the first touch of the start/finish line, by this car or, in a
        // challenge, by the other one, which may have been there first, though not before the
        // first racing tick.
        const int claimed = clockTicks(*run.raceTime);
        if (claimed < *accepted.raceTicks || claimed > *driven.finishTick - 1)
            return refused(RecordingFault::WrongTime, "the race time " + fixed(*run.raceTime, 2) + " s does not match the run, which takes " +
                                                          fixed(RaceClock::valueAfter(*accepted.raceTicks), 2) + " s");
        return accepted;
    }

    // The search lost the car scraping along a wall, or ran out of the game's budget: the path's
    // own times are the best known.
    if (!run.raceTime) return {};
    // The clock starts at the first touch of the start/finish line, by this car or, in a challenge,
    // by the other one, which may have been there first; lap ten ends at the eleventh touch.
    constexpr int kClockSlack = 2;  // ticks: the read-out's rounding and the skin of a touch
    const LineTouch& first = laps.counted.front();
    int starts = 0;
    const LineTouch& finish = *std::find_if(laps.counted.begin(), laps.counted.end(),
                                            [&starts](const LineTouch& t) { return t.line == 0 && ++starts == kCountedLaps + 1; });
    const int claimed = clockTicks(*run.raceTime);
    const int shortest = finish.earliestTick - first.latestTick;
    const int longest = finish.latestTick;
    if (claimed < shortest - kClockSlack || claimed > longest + kClockSlack) {
        auto seconds = [](int ticks) { return fixed(ticks / kTicksPerSecond, 2); };
        return refused(RecordingFault::WrongTime, "the race time " + fixed(*run.raceTime, 2) + " s does not match the run, which takes " +
                                                      seconds(shortest) + " to " + seconds(finish.latestTick - first.earliestTick) + " s");
    }
    return {};
}

}  // namespace race
