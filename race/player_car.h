#pragma once
// The player's car: a body pushed every tick along its heading, turned directly by steering
// whose rate builds up while a control is held and runs out after it is let go.

#include <box2d/box2d.h>

#include <string_view>

#include "race/car_body.h"
#include "race/car_classes.h"
#include "race/lap_state.h"
#include "race/player_input.h"
#include "race/race_events.h"

namespace race {

// A let-go turn goes on while its rate is above this, degrees a tick.
constexpr double kTurnRunsOnAbove = 4.5;

enum class SpriteFrame { Driving, TurnLeft, TurnRight };
std::string_view frameName(SpriteFrame frame);  // "driving", "turnleft", "turnright"

struct PlayerCarSetup {
    CarClass carClass = CarClass::LateModel;
    int carId = 1;
    int engineUpgrade = 0;
    int tyreUpgrade = 0;
    Vec2 slot;
    int pathId = 1;             // line of the grid slot
    bool throttleHeld = true;   // control layout 1: the throttle is 1 for the whole race
    double angularDamping = 1000;
    double rotation = 90;       // facing right, along the bottom straight
};

// What the race tells the car each tick.
struct PlayerTick {
    bool racing = false;  // the rolling start is over
    Vec2 startMarker;     // formation target: start marker GoToPoint of line PathID
    bool standing = false;  // a standing start not yet given: no push and no turn
};

class PlayerCar {
public:
    PlayerCar(TrackWorld& world, const PlayerCarSetup& setup, RaceEvents& events);

    // Takes what the controls now hold. Steering acts only while racing and not finished; the
    // throttle always.
    void drive(const PlayerInput& input, bool racing);
    PlayerInput input() const { return {steer_, throttle_}; }

    void step(const PlayerTick& tick);
    // The car has finished: no more push, steering let go.
    void finish();

    b2Body& body() { return *body_; }
    const b2Body& body() const { return *body_; }
    Vec2 position() const { return positionOf(*body_); }
    double rotation() const;
    Vec2 velocity() const;  // points per second

    int carId() const { return carId_; }
    int myColor() const { return carId_; }
    CarClass carClass() const { return carClass_; }
    double Speed() const { return speed_; }
    double Handling() const { return handling_; }
    double thrust(bool racing) const;
    int steer() const { return steer_; }
    int throttle() const { return throttle_; }
    double rightTurnRate() const { return rightRate_; }
    double leftTurnRate() const { return leftRate_; }
    // Whether a turn in `direction` (+1 right, -1 left) would go on for a while once let go.
    bool turnRunsOn(int direction) const;
    double enginePitch() const { return pitch_; }
    SpriteFrame frame() const { return frame_; }

    // Everything of the car's driving that lives outside its body: what a search that tries
    // several controls from one state puts back before each try.
    struct Driving {
        double rotation = 0;
        int steer = 0;
        int throttle = 0;
        double rightRate = 0;
        double leftRate = 0;
        double pitch = 1;
        SpriteFrame frame = SpriteFrame::Driving;
        bool onStraight = true;
        LapState lap;
    };
    Driving driving() const { return {rotation_, steer_, throttle_, rightRate_, leftRate_, pitch_, frame_, onStraight, lap}; }
    void resume(const Driving& d);

    bool onStraight = true;
    int PathID = 1;
    int GoToPoint = 1;
    LapState lap;

private:
    void press(int side);
    void letGo();

    RaceEvents& events_;
    b2Body* body_ = nullptr;
    CarClass carClass_;
    int carId_;
    double speed_;
    double handling_;
    double rotation_ = 90;
    int steer_ = 0;
    int throttle_ = 0;
    double rightRate_ = 3;
    double leftRate_ = 3;
    double pitch_ = 1;
    SpriteFrame frame_ = SpriteFrame::Driving;
};

}  // namespace race
