#pragma once
// Drives the player's car the way a player would: each tick it decides whether a steering
// control is held (right, left or neither) and what the throttle does, from the car's state
// and a racing line planned on the track's lane. It holds no randomness, so a race with it
// repeats exactly.

#include <cstddef>
#include <vector>

#include "race/player_car.h"
#include "race/player_input.h"
#include "race/track_lane.h"

namespace race {

class Autopilot {
public:
    explicit Autopilot(int track);

    PlayerInput decide(const PlayerCar& car);

private:
    struct LinePoint {
        Vec2 at;                // on the racing line
        double bend = 0;        // curvature of the line, 1/points
        double safeSpeed = 0;   // points per tick the car may have here
    };
    void planLine();
    void planSpeeds(const PlayerCar& car);
    std::size_t lineIndex(double s) const;
    Vec2 headingToFollow(const PlayerCar& car, Vec2 velocity, std::size_t index) const;
    int chooseSteer(const PlayerCar& car, double error) const;
    int chooseThrottle(const PlayerCar& car, double speed, Vec2 velocity) const;

    const TrackLane& lane_;
    std::vector<LinePoint> line_;
    bool speedsPlanned_ = false;
    std::size_t station_ = 0;
    bool located_ = false;
};

}  // namespace race
