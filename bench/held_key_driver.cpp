// A driver who watches the race and reacts like a person, some ticks late, drives one race per
// track three ways: tapping the steering controls, holding the steering keys (the held-key
// steering), and holding the touch controls themselves. Prints each way's lap times and wall hits,
// so that holding keys can be tuned against tapping.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "race/race.h"
#include "race/track_lane.h"

namespace {

enum class Way { Tapping, HoldingKeys, HoldingTouches };

struct Options {
    int firstTrack = 1, lastTrack = 10;
    int laps = 4;                 // the first lap starts standing; the others are timed
    int reactionTicks = 5;        // about 180 ms
    int tapTicks = 2, tapGapTicks = 2;
    int shortestHoldTicks = 6;    // a held key is not let go sooner than this (200 ms)
};

double wrapDegrees(double d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

// Where the driver wants to go: a point down the middle of the road, further ahead the faster
// the car goes; it turns towards it once the heading is off by a few degrees and stops turning
// once it points there.
class Eyes {
public:
    explicit Eyes(int track) : lane_(race::trackLane(track)) {}

    int wantedSteer(const race::PlayerCar& car) {
        const race::Vec2 p = car.position();
        station_ = located_ ? lane_.nearest(p, station_, 30) : lane_.nearest(p);
        located_ = true;
        const double speed = race::length(car.velocity()) / race::kTicksPerSecond;
        const race::Vec2 target = lane_.at(lane_.stations()[station_].s + 40 + 6 * speed, 0.5);
        const race::Vec2 d = target - p;
        const double error = wrapDegrees(race::toDegrees(std::atan2(d.x, -d.y)) - car.rotation());
        if (std::fabs(error) > 6) steer_ = error > 0 ? 1 : -1;
        else if (std::fabs(error) < 2) steer_ = 0;
        return steer_;
    }

private:
    const race::TrackLane& lane_;
    std::size_t station_ = 0;
    bool located_ = false;
    int steer_ = 0;
};

struct Outcome {
    std::vector<double> laps;  // timed laps, seconds
    int wallHits = 0;
};

// Holding the touch controls: the touch rule itself, started when the hold starts, ended when it ends.
void holdTouches(race::Race& r, int wanted) {
    race::PlayerInput input = r.player().input();
    input.steer = wanted;
    r.control(input);
}

Outcome drive(const Options& o, int track, Way way) {
    race::RaceSetup setup;
    setup.track = track;
    setup.classCode = "b";
    setup.carId = 7;
    setup.laps = o.laps;
    setup.opponents = 0;
    setup.seed = 7;
    race::Race r(setup);
    Eyes eyes(track);
    std::deque<int> seen(static_cast<std::size_t>(o.reactionTicks), 0);
    int held = 0, tapPhase = 0, heldFor = 0;
    Outcome out;
    const int limit = 30 * 60 * 3;
    for (int t = 0; t < limit && !r.playerFinished(); ++t) {
        if (r.started()) {
            seen.push_back(eyes.wantedSteer(r.player()));
            const int wanted = seen.front();
            seen.pop_front();
            int press = wanted;
            if (way == Way::Tapping) {
                // Taps of a few ticks with short gaps between them, as long as a turn is wanted.
                if (wanted == 0) tapPhase = 0;
                else tapPhase = (tapPhase + 1) % (o.tapTicks + o.tapGapTicks);
                press = wanted != 0 && tapPhase < o.tapTicks ? wanted : 0;
            }
            else if (held != 0 && heldFor < o.shortestHoldTicks) press = held;
            heldFor = press == held ? heldFor + 1 : 1;
            if (way == Way::HoldingKeys) r.holdSteerKeys(press);
            else holdTouches(r, press);
            held = press;
        }
        r.tick();
        for (const race::RaceEvent& e : r.events())
            if (e.type == race::RaceEventType::CrashWithWall) ++out.wallHits;
    }
    const auto& times = r.playerLapTimes();
    for (std::size_t i = 1; i < times.size(); ++i) out.laps.push_back(times[i]);
    return out;
}

bool readInt(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000) return false;
    value = static_cast<int>(v);
    return true;
}

const char* kUsage =
    "usage: held_key_driver [--track N] [--laps N] [--reaction TICKS] [--tap TICKS] [--tap-gap TICKS]\n"
    "                       [--shortest-hold TICKS]\n"
    "Drives a late model (car 7, no opponents) round each track, reacting TICKS late (default 5,\n"
    "about 180 ms), by tapping (taps of --tap ticks, --tap-gap apart), by holding the steering keys\n"
    "and by holding the touch controls (never shorter than --shortest-hold ticks, default 6);\n"
    "prints the mean timed lap (the first, standing lap left out) and the wall hits of each.\n";

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        int* target = a == "--track" ? &o.firstTrack : a == "--laps" ? &o.laps : a == "--reaction" ? &o.reactionTicks
                      : a == "--tap" ? &o.tapTicks : a == "--tap-gap" ? &o.tapGapTicks
                      : a == "--shortest-hold" ? &o.shortestHoldTicks : nullptr;
        if (!target || i + 1 >= argc || !readInt(argv[++i], *target)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (a == "--track") o.lastTrack = o.firstTrack;
    }
    if (o.firstTrack < 1 || o.firstTrack > race::kTrackCount || o.laps < 2 || o.tapTicks < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::printf("track  tapping s (walls)  holding keys s (walls)  holding touches s (walls)\n");
    double sums[3] = {0, 0, 0};
    int counted[3] = {0, 0, 0};
    for (int track = o.firstTrack; track <= o.lastTrack; ++track) {
        std::printf("%5d", track);
        for (Way way : {Way::Tapping, Way::HoldingKeys, Way::HoldingTouches}) {
            const Outcome out = drive(o, track, way);
            const int w = static_cast<int>(way);
            if (out.laps.empty()) {
                std::printf("   no lap (%3d)     ", out.wallHits);
                continue;
            }
            double mean = 0;
            for (double lap : out.laps) mean += lap;
            mean /= static_cast<double>(out.laps.size());
            sums[w] += mean;
            ++counted[w];
            std::printf("   %7.2f (%3d) %2zu laps", mean, out.wallHits, out.laps.size());
        }
        std::printf("\n");
    }
    std::printf("  all");
    for (int w = 0; w < 3; ++w) std::printf("   %7.2f over %2d tracks", counted[w] ? sums[w] / counted[w] : 0.0, counted[w]);
    std::printf("\n");
    return 0;
}
