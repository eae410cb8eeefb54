#include "race/drivability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "race/car_body.h"
#include "race/lap_state.h"
#include "race/player_car.h"
#include "race/race_rules.h"
#include "race/recorded_path.h"
#include "race/track_world.h"

namespace race {

namespace {

constexpr double kCut = 0.01;  // every value of the file is cut to hundredths toward minus infinity
// Beyond the cut: putting a kept state back into the physics world gives the very body that
// never left it (its transform, sweep and contact impulses are put back as they were), so the
// tolerance only covers the decimal sums of the text.
constexpr double kPlaceTolerance = 0.001;    // points
constexpr double kHeadingTolerance = 0.001;  // degrees
// A wall touched within this many samples makes a state one "against a wall" (below).
constexpr int kWallMemory = 60;
// Even so the race's other car, which the search cannot know (it replays another recording in a
// challenge), shapes the engine's tree of boxes and with it the order of a car's wall contacts:
// a real car scraping along a wall can leave every kept state just off a sample. The nearest,
// within this much (points, and degrees of heading), are then put onto it and the search goes on.
constexpr double kWallReseed = 0.25;
constexpr std::size_t kReseeds = 24;
// How many samples after the last wall contact a miss within kWallReseed may still be the wall's.
constexpr std::size_t kWallCarry = 300;
constexpr int kForeseenAfterWall = 8;  // samples after a touch before the foresight is trusted again
// What the search keeps: the states after each sample whose foreseen roll carries them nearest to
// the next sample, and, while it tries every control on the first tick inside a three-tick sample,
// the states nearest the straight line between the samples. The foresight knows nothing of a
// wall's friction, so against a wall more of both are kept.
constexpr std::size_t kBeam = 24;
constexpr std::size_t kWallBeam = 32;
constexpr std::size_t kInnerBeam = 48;
constexpr std::size_t kWallInnerBeam = 64;
// Where no kept state reaches a sample, the true one was pruned on the way there: the search goes
// back to the beam it kept a few samples before and searches on from there with every control on
// every tick and this many times the states, up to a little past the sample it lost. The beams of
// the last samples are kept for that, and a loss is searched again at most so many times, each
// time from further back and with twice as many states again.
constexpr std::size_t kWidened = 4;
constexpr std::size_t kCheckpointEvery = 4;
constexpr std::size_t kCheckpoints = 16;
constexpr std::size_t kWidenedPast = 8;
constexpr int kRetries = 3;
constexpr std::size_t kRetryBack[kRetries] = {2, 16, 48};  // samples back before the lost one, at least
// How far a control's outcome, foreseen without the physics world, may lie from the sample and
// still be tried in it. Away from the walls the foresight is exact to far less.
constexpr double kForeseenPlace = 0.05;
constexpr double kForeseenHeading = 0.05;
// Far more than a place on the track loses to the float the physics engine holds it in.
constexpr double kFloatPlace = 0.01;

// A tap is a start and an end in the same instant: the turn stops at once instead of running on.
enum class Steer { None, Left, Right, LeftAgain, RightAgain, LeftTap, RightTap };

struct Control {
    Steer steer = Steer::None;
    int throttle = 1;
    bool operator==(const Control&) const = default;
};

// A list of a few values held in place. The search builds hundreds of control lists for each
// state it keeps; on the heap their allocations would cost as much as the foresight itself.
template <typename T, std::size_t N>
class ShortList {
public:
    void push_back(const T& value) { items_[size_++] = value; }
    void pop_back() { --size_; }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    bool operator==(const ShortList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

// A sample covers at most this many ticks, so a sequence of controls is at most this long.
constexpr std::size_t kMostTicks = kTicksPerLateSample;
using Sequence = ShortList<Control, kMostTicks>;
using Turning = ShortList<Steer, kMostTicks>;
using Steers = ShortList<Steer, 7>;      // every steering control there is
using Controls = ShortList<Control, 21>;  // each steering with each throttle
// Throttle sequences by number: three throttles on each tick.
constexpr std::size_t kThrottleSequences = [] {
    std::size_t n = 1;
    for (std::size_t k = 0; k < kMostTicks; ++k) n *= 3;
    return n;
}();
using SeenSequences = std::array<bool, kThrottleSequences>;

// The body's transform and sweep as the physics engine holds them. Putting a body back with
// SetTransform alone recomputes its centre of mass from its origin, off by a float rounding that
// a car scraping along a wall makes grow; the search puts back the very values instead. The
// engine keeps them to itself, so they are reached through explicit instantiation, which the
// language lets name a private member.
struct TransformOf {
    using type = b2Transform b2Body::*;
    friend type memberOf(TransformOf);
};
struct SweepOf {
    using type = b2Sweep b2Body::*;
    friend type memberOf(SweepOf);
};
struct SleepTimeOf {
    using type = float b2Body::*;
    friend type memberOf(SleepTimeOf);
};
struct ProxiesOf {
    using type = b2FixtureProxy* b2Fixture::*;
    friend type memberOf(ProxiesOf);
};
struct ContactFlagsOf {
    using type = uint32 b2Contact::*;
    friend type memberOf(ContactFlagsOf);
};
// What the world's step reads and sets besides the bodies and contacts, and its two halves.
struct NewContactsOf {
    using type = bool b2World::*;
    friend type memberOf(NewContactsOf);
};
struct LockedOf {
    using type = bool b2World::*;
    friend type memberOf(LockedOf);
};
struct StepCompleteOf {
    using type = bool b2World::*;
    friend type memberOf(StepCompleteOf);
};
struct InverseLastStepOf {
    using type = float b2World::*;
    friend type memberOf(InverseLastStepOf);
};
struct SolveOf {
    using type = void (b2World::*)(const b2TimeStep&);
    friend type memberOf(SolveOf);
};
struct SolveImpactsOf {
    using type = void (b2World::*)(const b2TimeStep&);
    friend type memberOf(SolveImpactsOf);
};
struct MoveBufferOf {
    using type = int32* b2BroadPhase::*;
    friend type memberOf(MoveBufferOf);
};
struct MoveCountOf {
    using type = int32 b2BroadPhase::*;
    friend type memberOf(MoveCountOf);
};
struct TreeOf {
    using type = b2DynamicTree b2BroadPhase::*;
    friend type memberOf(TreeOf);
};
struct TreeNodesOf {
    using type = b2TreeNode* b2DynamicTree::*;
    friend type memberOf(TreeNodesOf);
};
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type memberOf(Tag) { return Member; }
};
template struct Reach<TransformOf, &b2Body::m_xf>;
template struct Reach<SweepOf, &b2Body::m_sweep>;
template struct Reach<SleepTimeOf, &b2Body::m_sleepTime>;
template struct Reach<ProxiesOf, &b2Fixture::m_proxies>;
template struct Reach<ContactFlagsOf, &b2Contact::m_flags>;
template struct Reach<NewContactsOf, &b2World::m_newContacts>;
template struct Reach<LockedOf, &b2World::m_locked>;
template struct Reach<StepCompleteOf, &b2World::m_stepComplete>;
template struct Reach<InverseLastStepOf, &b2World::m_inv_dt0>;
template struct Reach<SolveOf, &b2World::Solve>;
template struct Reach<SolveImpactsOf, &b2World::SolveTOI>;
template struct Reach<MoveBufferOf, &b2BroadPhase::m_moveBuffer>;
template struct Reach<MoveCountOf, &b2BroadPhase::m_moveCount>;

// Putting a state back moves the car's box in the broad phase up to three times, and the broad
// phase would look for new pairs once for each move, each time with the box as it is by then:
// the same pairs in the same order, of which only the first finding makes contacts. One look will
// do.
void dropRepeatedMoves(b2BroadPhase& phase) {
    int32* moves = phase.*memberOf(MoveBufferOf{});
    int32& count = phase.*memberOf(MoveCountOf{});
    int32 kept = 0;
    for (int32 i = 0; i < count; ++i) {
        if (std::find(moves, moves + kept, moves[i]) == moves + kept) moves[kept++] = moves[i];
    }
    count = kept;
}

// The world's step as b2World::Step takes it, without the eight clock readings it takes around
// its parts for a profile that nothing here reads: a search steps the world tens of thousands of
// times a check, and those readings were a tenth of its time. The same contacts, solver and
// impacts, in the same order, so the bodies come out bit for bit as the race's step leaves them.
void stepUntimed(b2World& world, float seconds) {
    b2ContactManager& contacts = const_cast<b2ContactManager&>(world.GetContactManager());
    if (world.*memberOf(NewContactsOf{})) {
        dropRepeatedMoves(contacts.m_broadPhase);
        contacts.FindNewContacts();
        world.*memberOf(NewContactsOf{}) = false;
    }
    world.*memberOf(LockedOf{}) = true;
    b2TimeStep step;
    step.dt = seconds;
    step.velocityIterations = kVelocityIterations;
    step.positionIterations = kPositionIterations;
    step.inv_dt = seconds > 0 ? 1.0f / seconds : 0.0f;
    step.dtRatio = world.*memberOf(InverseLastStepOf{}) * seconds;
    step.warmStarting = world.GetWarmStarting();
    contacts.Collide();
    if (world.*memberOf(StepCompleteOf{}) && step.dt > 0) (world.*memberOf(SolveOf{}))(step);
    if (world.GetContinuousPhysics() && step.dt > 0) (world.*memberOf(SolveImpactsOf{}))(step);
    if (step.dt > 0) world.*memberOf(InverseLastStepOf{}) = step.inv_dt;
    if (world.GetAutoClearForces()) world.ClearForces();
    world.*memberOf(LockedOf{}) = false;
}
template struct Reach<TreeOf, &b2BroadPhase::m_tree>;
struct TreeRootOf {
    using type = int32 b2DynamicTree::*;
    friend type memberOf(TreeRootOf);
};
struct TreeFreeListOf {
    using type = int32 b2DynamicTree::*;
    friend type memberOf(TreeFreeListOf);
};
struct TreeNodeCountOf {
    using type = int32 b2DynamicTree::*;
    friend type memberOf(TreeNodeCountOf);
};
struct TreeCapacityOf {
    using type = int32 b2DynamicTree::*;
    friend type memberOf(TreeCapacityOf);
};
template struct Reach<TreeRootOf, &b2DynamicTree::m_root>;
template struct Reach<TreeFreeListOf, &b2DynamicTree::m_freeList>;
template struct Reach<TreeNodeCountOf, &b2DynamicTree::m_nodeCount>;
template struct Reach<TreeCapacityOf, &b2DynamicTree::m_nodeCapacity>;
template struct Reach<TreeNodesOf, &b2DynamicTree::m_nodes>;
// The contact's flag for touching, as the engine's header numbers it: whether a contact was
// touching before a step decides whether the step wakes the car (and so its sleep time).
constexpr uint32 kTouchingFlag = 0x0002;

struct BodyState {
    b2Vec2 position;
    float angle = 0;
    b2Vec2 velocity;
    float spin = 0;
    b2Transform transform;
    b2Sweep sweep;
    // A car that has barely moved for half a second falls asleep in the race, which stops it
    // dead; how long it has been still, and whether it sleeps, go with the body.
    float sleepTime = 0;
    bool awake = true;
    // The box round the body's one shape that the engine's broad phase keeps, a little larger
    // than the shape and stretched the way it last moved. Which walls the engine looks at for a
    // contact, and so whether a fast car's step is cut short at a wall, depends on it.
    b2AABB broadBox;
};

// The broad phase's tree of boxes, as a step left it. Which of the car's contacts the engine
// makes first, and so the order in which it solves them against a wall, follows the tree's
// shape, which every move of the car's box reshapes: a kept state carries the tree it was
// stepped in, shared with the states after it until the car's box moves again.
struct TreeShape {
    int32 root = b2_nullNode, freeList = b2_nullNode, nodeCount = 0;
    std::vector<b2TreeNode> nodes;
};

struct WallContact {
    const b2Fixture* a = nullptr;
    const b2Fixture* b = nullptr;
    int32 childA = 0, childB = 0;
    b2Manifold manifold;
};

// One of the car's contacts with a wall, touching or not: the engine looks at every one of them
// for the time a fast car meets a wall, and solves them in the order of the car's list.
struct ContactKey {
    const b2Fixture* a = nullptr;
    const b2Fixture* b = nullptr;
    int32 childA = 0, childB = 0;
    bool operator==(const ContactKey&) const = default;
};

ContactKey keyOf(const b2Contact* c) { return {c->GetFixtureA(), c->GetFixtureB(), c->GetChildIndexA(), c->GetChildIndexB()}; }

struct State {
    BodyState body;
    std::vector<ContactKey> contacts;  // in the order of the car's list
    std::shared_ptr<const TreeShape> tree;
    PlayerCar::Driving driving;
    std::vector<WallContact> walls;          // touching, with the impulses that warm the next step
    std::vector<const b2Fixture*> sensors;  // sensor lines the body touched at the last step
    std::optional<int> clockStart;
    std::optional<int> finish;
    double score = 0;
    int wallTicks = 0;   // samples since a wall last touched, counted down
    unsigned long long id = 0;  // which capture this is a copy of
};

const BodyTag* tagOf(const b2Fixture* fixture) {
    return reinterpret_cast<const BodyTag*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool isSensorContact(const b2Contact* c) { return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }

// One recorded sample: where and how the car stood on its tick, as far as the cut lets us know.
struct Target {
    int tick = 0;
    int ticks = 1;  // racing ticks the sample covers
    Vec2 from;      // the sample before
    Vec2 at;        // the cut leaves the car up to 0.01 short of this on each axis
    double heading = 0;
    // Where the sample after this one puts the car, and how many ticks later: a state is ranked by
    // how well its speed carries it there.
    std::optional<Vec2> next;
    int nextTicks = 0;
};

// How far outside the sample's rounding a place and a heading lie.
struct Miss {
    double place = 0;
    double heading = 0;
    bool within() const { return place <= kPlaceTolerance && heading <= kHeadingTolerance; }
};

double outside(double shortBy) { return std::max({0.0, -shortBy, shortBy - kCut}); }

Miss missOf(const Target& t, Vec2 place, double heading) {
    return {std::hypot(outside(t.at.x - place.x), outside(t.at.y - place.y)), outside(heading - t.heading)};
}

double centredness(const Target& t, Vec2 place, double heading) {
    return std::fabs(t.at.x - place.x - kCut / 2) + std::fabs(t.at.y - place.y - kCut / 2) +
           0.1 * std::fabs(heading - t.heading - kCut / 2);
}

class Search {
public:
    Search(int track, int spot, const DrivenCar& driven) : world_(track) {
        PlayerCarSetup setup;
        setup.carClass = driven.carClass;
        setup.carId = driven.carId;
        setup.engineUpgrade = driven.engineUpgrade;
        setup.tyreUpgrade = driven.tyreUpgrade;
        setup.slot = TrackWorld::onlineSpot(track, spot);
        setup.throttleHeld = false;
        setup.angularDamping = 30;  // the online race's car
        setup.rotation = kOnlineStartHeading;
        car_ = std::make_unique<PlayerCar>(world_, setup, events_);
        addRecordedCar(track, spot);
        power_ = car_->thrust(true) + car_->Speed();
        invMass_ = car_->body().GetMass() > 0 ? 1 / car_->body().GetMass() : 0;
        localCentre_ = car_->body().GetLocalCenter();
    }

    State start() { return capture({}); }

    // The online race's recorded car, which a published run's player raced beside: a midget
    // standing on the other spot that nothing touches. It takes no part in the physics, but its
    // box is one of the tree's, so the tree is shaped as in the race.
    void addRecordedCar(int track, int spot) {
        CarBodyDef def;
        def.carClass = CarClass::Midget;
        def.position = TrackWorld::onlineSpot(track, otherGridSpot(spot));
        def.rotation = kOnlineStartHeading;
        def.friction = 0.5;
        def.bounce = 5;
        def.fixedRotation = true;
        def.sensor = true;
        def.allowSleep = false;
        createCarBody(world_.physics(), def)->SetType(b2_staticBody);
    }

    // The states reached on a sample's tick by every control sequence worth trying.
    std::vector<State> expand(const std::vector<State>& beam, const Target& target, bool tryAll, Miss& nearest) {
        std::vector<State> reached;
        for (const State& from : beam) {
            // Near a wall the foresight knows nothing of the contacts: every control is tried.
            if (tryAll || widen_ > 1 || !from.walls.empty() || from.wallTicks > kWallMemory - kForeseenAfterWall) {
                everyControl(from, target, reached, nearest);
            } else {
                // The sequences come with their last tick varying fastest: the states after a
                // shared beginning are stepped once.
                Sequence previous;
                std::vector<State> after;  // after each tick of the previous sequence but its last
                bool metWall = false;
                for (const Sequence& sequence : foreseen(from, target)) {
                    std::size_t shared = 0;
                    while (shared < after.size() && sequence[shared] == previous[shared]) ++shared;
                    after.resize(shared);
                    for (std::size_t k = shared; k < sequence.size(); ++k) {
                        Vec2 place;
                        double heading = 0;
                        State s = tick(k == 0 ? from : after[k - 1], sequence[k], target.tick - target.ticks + static_cast<int>(k) + 1, place, heading);
                        metWall = metWall || !s.walls.empty();
                        if (k + 1 < sequence.size()) after.push_back(std::move(s));
                        else keepIfWithin(std::move(s), target, place, heading, reached, nearest);
                    }
                    previous = sequence;
                }
                // A wall met inside the sample pushed the car where the foresight did not look:
                // the controls it passed over may be the ones that land.
                if (metWall) everyControl(from, target, reached, nearest);
            }
        }
        return reached;
    }

    std::vector<State> expandWithTaps(const std::vector<State>& beam, const Target& target, Miss& nearest) {
        taps_ = true;
        std::vector<State> reached = expand(beam, target, true, nearest);
        taps_ = false;
        return reached;
    }

    // A car standing still, pinned against a wall by its push, is reproduced by letting go of
    // the steering and holding its throttle: tried first where the recording does not move.
    std::vector<State> standing(const std::vector<State>& beam, const Target& target, Miss& nearest) {
        std::vector<State> reached;
        for (const State& from : beam) {
            if (from.walls.empty()) continue;  // a car held by nothing but its grip is just setting off
            for (const Control& c : controlsFrom(from.driving)) {
                if (c.steer != Steer::None || c.throttle != from.driving.throttle) continue;
                State s = from;
                Vec2 place;
                double heading = 0;
                for (int k = 0; k < target.ticks; ++k) s = tick(s, c, target.tick - target.ticks + k + 1, place, heading);
                keepIfWithin(std::move(s), target, place, heading, reached, nearest);
            }
        }
        return reached;
    }

private:
    void keepIfWithin(State s, const Target& target, Vec2 place, double heading, std::vector<State>& reached, Miss& nearest) {
        Miss miss = missOf(target, place, heading);
        if (!s.walls.empty()) s.wallTicks = kWallMemory;
        else if (s.wallTicks > 0) --s.wallTicks;
        if (miss.place + miss.heading < nearest.place + nearest.heading) nearest = miss;
        if (!miss.within()) {
            if (s.wallTicks > 0 && miss.place <= kWallReseed && miss.heading <= kWallReseed) {
                s.score = miss.place + miss.heading;
                nearMisses_.push_back({std::move(s), place, heading});
            }
            return;
        }
        s.score = centredness(target, place, heading) + aheadBy(s, target);
        largestMiss_ = std::max(largestMiss_, miss.place);
        reached.push_back(std::move(s));
    }

    // How near the next sample the state comes if its driver keeps steering as it does with
    // one of the throttles held: the true state comes nearest, far more often than one that only
    // happened to pass through this sample's rounding.
    double aheadBy(const State& s, const Target& target) const {
        if (!target.next) return 0;
        const Steer held = s.driving.steer > 0 ? Steer::Right : (s.driving.steer < 0 ? Steer::Left : Steer::None);
        Turning holding;
        for (int k = 0; k < target.nextTicks; ++k) holding.push_back(held);
        const Roll r = rollOf(foresightOf(s), holding, 0);
        Vec2 pushed;
        for (const Vec2& g : r.gain) pushed = pushed + g;
        double nearest = 1e300;
        for (int throttle : {1, 0, -1}) nearest = std::min(nearest, length(r.placeWith(pushed * shareOf(throttle)) - *target.next));
        return nearest;
    }

    // Every control on every tick of the sample, the inner ticks cut down to the states that the
    // physics step leaves nearest the straight line between the samples.
    void everyControl(const State& from, const Target& target, std::vector<State>& reached, Miss& nearest) {
        std::vector<State> level{from};
        for (int k = 0; k < target.ticks; ++k) {
            const int tickNo = target.tick - target.ticks + k + 1;
            const bool last = k == target.ticks - 1;
            std::vector<State> next;
            for (const State& s : level) {
                for (const Control& c : controlsFrom(s.driving)) {
                    Vec2 place;
                    double heading = 0;
                    State child = tick(s, c, tickNo, place, heading);
                    if (last) {
                        keepIfWithin(std::move(child), target, place, heading, reached, nearest);
                        continue;
                    }
                    // Where this tick's physics step left the body is the next tick's place: on
                    // the tick before the sample's it must already be the sample's.
                    const Vec2 left = toPoints(child.body.position);
                    if (k == target.ticks - 2) {
                        const Miss miss = missOf(target, left, target.heading);
                        nearest.place = std::min(nearest.place, miss.place);
                        if (!miss.within()) continue;
                        child.score = 0;
                    } else {
                        const Vec2 line = target.from + (target.at - target.from) * (static_cast<double>(k + 2) / target.ticks);
                        child.score = length(left - line);
                    }
                    next.push_back(std::move(child));
                }
            }
            if (last) break;
            std::sort(next.begin(), next.end(), [](const State& a, const State& b) { return a.score < b.score; });
            // A wall's push is not known before the step: against one more states go on.
            const bool againstWall = !from.walls.empty() || from.wallTicks > kWallMemory - kForeseenAfterWall;
            const std::size_t cap = (againstWall ? kWallInnerBeam : kInnerBeam) * widen_;
            if (next.size() > cap) next.resize(cap);
            level = std::move(next);
        }
    }

    Controls controlsFrom(const PlayerCar::Driving& d) const {
        Controls controls;
        if (d.lap.RaceOver) {  // steering and throttle no longer act
            controls.push_back({Steer::None, d.throttle});
            return controls;
        }
        for (Steer s : steersFrom(d)) {
            for (int throttle : {1, 0, -1}) controls.push_back({s, throttle});
        }
        return controls;
    }

    Steers steersFrom(const PlayerCar::Driving& d) const {
        Steers steers;
        steers.push_back(Steer::None);
        if (d.lap.RaceOver) return steers;
        steers.push_back(Steer::Left);
        steers.push_back(Steer::Right);
        if (d.steer < 0 && d.leftRate != 3) steers.push_back(Steer::LeftAgain);
        if (d.steer > 0 && d.rightRate != 3) steers.push_back(Steer::RightAgain);
        // A tap differs from letting go only where the turn would run on.
        if (taps_ && d.leftRate > kTurnRunsOnAbove) steers.push_back(Steer::LeftTap);
        if (taps_ && d.rightRate > kTurnRunsOnAbove) steers.push_back(Steer::RightTap);
        return steers;
    }

    // The car's own input, as the touch, key and pad controls give it: a fresh press of the side
    // already held starts its turn again, a tap presses and lets go at once.
    void apply(const Control& c) {
        PlayerInput input{0, c.throttle, 0};
        switch (c.steer) {
            case Steer::None: break;
            case Steer::Left: input.steer = -1; break;
            case Steer::Right: input.steer = 1; break;
            case Steer::LeftAgain: input.steer = input.pressed = -1; break;
            case Steer::RightAgain: input.steer = input.pressed = 1; break;
            case Steer::LeftTap: input.pressed = -1; break;
            case Steer::RightTap: input.pressed = 1; break;
        }
        car_->drive(input, true);
    }

    // Puts a kept state back into the world: the body, the car's driving, and the impulses of its
    // wall contacts, which warm-start the next step as they did in the race.
    void restore(const State& s) {
        car_->resume(s.driving);
        if (s.id == heldId_) return;  // the world still holds it: the step goes on from there
        b2Body& body = car_->body();
        const b2AABB boxBefore = broadPhase().GetFatAABB(carProxy());
        body.SetTransform(s.body.position, s.body.angle);
        // Placing the body may have put its box anew into the tree, which then is no longer the one held.
        const b2AABB& box = broadPhase().GetFatAABB(carProxy());
        if (!(box.lowerBound == boxBefore.lowerBound && box.upperBound == boxBefore.upperBound)) heldTree_.reset();
        body.*memberOf(TransformOf{}) = s.body.transform;
        body.*memberOf(SweepOf{}) = s.body.sweep;
        restoreTree(s.tree);
        restoreBroadBox(s.body.broadBox);
        body.SetLinearVelocity(s.body.velocity);
        body.SetAngularVelocity(s.body.spin);
        body.SetAwake(true);
        // A zero step makes the contacts of the place without moving anything; then the car's
        // contacts are made again, in the kept order, wherever they differ from the kept ones.
        // Far from every wall there are none to make.
        std::vector<b2Contact*> held;
        for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
            if (!isSensorContact(edge->contact)) held.push_back(edge->contact);
        }
        if (s.contacts.empty() && held.empty()) return restoreSleep(s.body);
        stepUntimed(world_.physics(), 0);
        held.clear();
        for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
            if (!isSensorContact(edge->contact)) held.push_back(edge->contact);
        }
        if (!std::equal(held.begin(), held.end(), s.contacts.begin(), s.contacts.end(),
                        [](const b2Contact* c, const ContactKey& k) { return keyOf(c) == k; })) {
            b2ContactManager& contacts = const_cast<b2ContactManager&>(world_.physics().GetContactManager());
            for (b2Contact* c : held) contacts.Destroy(c);
            for (auto k = s.contacts.rbegin(); k != s.contacts.rend(); ++k) {
                contacts.AddPair(&(const_cast<b2Fixture*>(k->a)->*memberOf(ProxiesOf{}))[k->childA],
                                 &(const_cast<b2Fixture*>(k->b)->*memberOf(ProxiesOf{}))[k->childB]);
            }
        }
        for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            if (isSensorContact(contact)) continue;
            auto saved = std::find_if(s.walls.begin(), s.walls.end(), [contact](const WallContact& w) {
                return w.a == contact->GetFixtureA() && w.b == contact->GetFixtureB() && w.childA == contact->GetChildIndexA() &&
                       w.childB == contact->GetChildIndexB();
            });
            uint32& flags = contact->*memberOf(ContactFlagsOf{});
            if (saved != s.walls.end()) {
                *contact->GetManifold() = saved->manifold;
                flags |= kTouchingFlag;
            } else {
                contact->GetManifold()->pointCount = 0;
                flags &= ~kTouchingFlag;
            }
        }
        world_.takeContactStarts();
        restoreSleep(s.body);
    }

    void restoreSleep(const BodyState& kept) {
        b2Body& body = car_->body();
        if (kept.awake) body.*memberOf(SleepTimeOf{}) = kept.sleepTime;
        else body.SetAwake(false);
    }

    b2BroadPhase& broadPhase() { return const_cast<b2ContactManager&>(world_.physics().GetContactManager()).m_broadPhase; }

    int32 carProxy() const { return (car_->body().GetFixtureList()->*memberOf(ProxiesOf{}))[0].proxyId; }

    // The broad phase takes a box only as a shape's box, which it widens: moving the proxy away
    // first makes it take the narrowed box anew.
    void restoreBroadBox(const b2AABB& want) {
        b2BroadPhase& phase = broadPhase();
        const int32 proxy = carProxy();
        const b2AABB& held = phase.GetFatAABB(proxy);
        if (held.lowerBound == want.lowerBound && held.upperBound == want.upperBound) return;
        const b2Vec2 away(1e4f, 1e4f), margin(b2_aabbExtension, b2_aabbExtension);
        phase.MoveProxy(proxy, b2AABB{want.lowerBound + away, want.upperBound + away}, b2Vec2_zero);
        phase.MoveProxy(proxy, b2AABB{want.lowerBound + margin, want.upperBound - margin}, b2Vec2_zero);
    }

    b2DynamicTree& tree() { return broadPhase().*memberOf(TreeOf{}); }

    // Trees are taken on almost every step at speed: the buffers of dropped ones are used again.
    using SpareTrees = std::vector<std::unique_ptr<TreeShape>>;

    std::shared_ptr<const TreeShape> treeShape() {
        b2DynamicTree& t = tree();
        std::unique_ptr<TreeShape> taken;
        if (spareTrees_->empty()) {
            taken = std::make_unique<TreeShape>();
        } else {
            taken = std::move(spareTrees_->back());
            spareTrees_->pop_back();
        }
        std::shared_ptr<TreeShape> shape(taken.release(), [spare = spareTrees_](TreeShape* dropped) { spare->emplace_back(dropped); });
        shape->root = t.*memberOf(TreeRootOf{});
        shape->freeList = t.*memberOf(TreeFreeListOf{});
        shape->nodeCount = t.*memberOf(TreeNodeCountOf{});
        // A move of the car's box frees one node and takes it again, so only the nodes made with
        // the world are ever in use; those after them are the same in every tree.
        const b2TreeNode* nodes = t.*memberOf(TreeNodesOf{});
        shape->nodes.assign(nodes, nodes + shape->nodeCount);
        return shape;
    }

    void restoreTree(const std::shared_ptr<const TreeShape>& shape) {
        if (!shape || shape == heldTree_) return;
        b2DynamicTree& t = tree();
        if (t.*memberOf(TreeNodeCountOf{}) != shape->nodeCount) return;
        std::copy(shape->nodes.begin(), shape->nodes.end(), t.*memberOf(TreeNodesOf{}));
        t.*memberOf(TreeRootOf{}) = shape->root;
        t.*memberOf(TreeFreeListOf{}) = shape->freeList;
        t.*memberOf(TreeNodeCountOf{}) = shape->nodeCount;
        heldTree_ = shape;
    }

    State capture(const State& before) {
        const b2Body& body = car_->body();
        State s;
        s.id = heldId_ = ++captures_;
        s.body = {body.GetPosition(), body.GetAngle(), body.GetLinearVelocity(), body.GetAngularVelocity(),
                  body.*memberOf(TransformOf{}), body.*memberOf(SweepOf{}), body.*memberOf(SleepTimeOf{}), body.IsAwake(),
                  broadPhase().GetFatAABB(carProxy())};
        // The tree changes only where the car's box moves.
        const bool boxKept = before.tree && s.body.broadBox.lowerBound == before.body.broadBox.lowerBound &&
                             s.body.broadBox.upperBound == before.body.broadBox.upperBound;
        s.tree = heldTree_ = boxKept ? before.tree : treeShape();
        s.driving = car_->driving();
        s.clockStart = before.clockStart;
        s.wallTicks = before.wallTicks;
        s.finish = before.finish;
        for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
            const b2Contact* contact = edge->contact;
            if (!isSensorContact(contact)) s.contacts.push_back(keyOf(contact));
            if (!contact->IsTouching()) continue;
            if (isSensorContact(contact)) {
                s.sensors.push_back(otherFixture(contact));
            } else {
                s.walls.push_back({contact->GetFixtureA(), contact->GetFixtureB(), contact->GetChildIndexA(), contact->GetChildIndexB(),
                                   *contact->GetManifold()});
            }
        }
        return s;
    }

    const b2Fixture* otherFixture(const b2Contact* contact) const {
        return contact->GetFixtureA()->GetBody() == &car_->body() ? contact->GetFixtureB() : contact->GetFixtureA();
    }

    // One racing tick of the race: the car's step, the sample, the physics step, then the lines
    // the body began to touch in it, by the race's rules for the player's car.
    State tick(const State& from, const Control& c, int tickNo, Vec2& place, double& heading) {
        ++stepped_;
        restore(from);
        apply(c);
        events_.clear();
        car_->step({true, {}, false});
        place = car_->position();
        heading = car_->rotation();
        stepUntimed(world_.physics(), kStepSeconds);
        world_.takeContactStarts();
        State s = capture(from);
        for (const b2Fixture* sensor : s.sensors) {
            if (std::find(from.sensors.begin(), from.sensors.end(), sensor) != from.sensors.end()) continue;
            const BodyTag* tag = tagOf(sensor);
            if (!tag) continue;
            if (tag->kind == BodyKind::Point) s.driving.onStraight = world_.pointSensors()[tag->index].onStraight;
            if (tag->kind == BodyKind::CheckPoint) cross(s, world_.checkLines()[tag->index].id, tickNo);
        }
        return s;
    }

    static void cross(State& s, int lineId, int tickNo) {
        if (lineId == 0 && !s.clockStart) s.clockStart = tickNo;
        LapState& lap = s.driving.lap;
        if (lap.RaceOver) return;
        if (countLap(lap, lineId) && lap.Lap > kOnlineLaps) {
            lap.RaceOver = true;
            s.driving.steer = 0;
            s.finish = tickNo;
        }
        advanceCheckPoint(lap, lineId);
    }

    // The control sequences whose outcome, foreseen with the free-rolling body's equations (no
    // contact), lands near the sample. Steering is foreseen exactly, as it sets the rotation
    // directly; the push follows the heading before each tick's turn.
    const std::vector<Sequence>& foreseen(const State& from, const Target& target) {
        std::vector<Sequence>& found = foreseen_;
        found.clear();
        const Foresight start = foresightOf(from);
        std::vector<Turning>& turnings = turnings_;
        turnings.clear();
        Turning turns;
        foreseeTurns(start, target, turns, turnings);
        ShortList<int, 3> throttles;
        if (from.driving.lap.RaceOver) throttles.push_back(from.driving.throttle);
        else for (int throttle : {1, 0, -1}) throttles.push_back(throttle);
        // A racing-line sensor may tell the car it has left or reached a straight on a tick inside
        // the sample, which changes whether its tyres add to the push from the next tick on.
        for (const Turning& turning : turnings) {
            // The throttle sequences found for this steering, by number, as more than one flag
            // change may find the same.
            SeenSequences seen{};
            const Roll unflipped = rollOf(start, turning, 0);
            for (int flipAt = 0; flipAt < target.ticks; ++flipAt) {
                if (flipAt > 0 && flipAt > unflipped.lastGripTick) break;  // a flag changed from here on changes nothing
                const Roll r = flipAt == 0 ? unflipped : rollOf(start, turning, flipAt);
                if (flipAt > 0 && r.gain == unflipped.gain) continue;  // the flag changes nothing here
                Sequence sequence;
                throttlesFor(r, target, turning, throttles, Vec2{}, sequence, 0, seen, found);
            }
        }
        return found;
    }

    struct Foresight {
        PlayerCar::Driving d;
        Vec2 position;  // metres, the body's origin
        double angle = 0;
        Vec2 velocity;
        double spin = 0;
    };

    static Foresight foresightOf(const State& s) {
        return {s.driving, Vec2{s.body.position.x, s.body.position.y}, s.body.angle, Vec2{s.body.velocity.x, s.body.velocity.y},
                s.body.spin};
    }

    // The free-rolling body over the ticks of one steering sequence (no contact). The turns do not
    // depend on the throttle, so where the body is on the last tick is its place with no push at
    // all plus, for each earlier tick, that tick's push carried on by the damping: a sum, which
    // lets every throttle sequence be foreseen without rolling the body again.
    struct Roll {
        Vec2 free;                          // metres: the body's origin on the last tick, with no push on any tick
        ShortList<Vec2, kMostTicks - 1> gain;  // metres: how far a full push on each tick before the last moves it
        // The last tick whose push the tyres' grip changes off a straight (-1: none): whether the
        // car is on a straight matters to no tick after it.
        int lastGripTick = -1;
        Vec2 placeWith(Vec2 pushed) const {
            return toPoints(b2Vec2(static_cast<float>(free.x + pushed.x), static_cast<float>(free.y + pushed.y)));
        }
    };

    static double shareOf(int throttle) { return throttle == 1 ? 1 : (throttle == -1 ? -0.5 : 0.5); }

    Roll rollOf(Foresight f, const Turning& turns, int flipAt) const {
        Roll roll;
        const std::size_t ticks = turns.size();
        ShortList<Vec2, kMostTicks - 1> carried;  // the velocity each earlier tick's full push still adds
        const double dt = 1 / kTicksPerSecond;
        const double damping = 1 / (1 + dt * kLinearDamping);
        for (std::size_t k = 0; k < ticks; ++k) {
            if (k > 0 && static_cast<int>(k) == flipAt) f.d.onStraight = !f.d.onStraight;
            const Turn t = turnTick(f, turns[k]);
            if (k + 1 == ticks) break;
            Trig tr = trigOf(t.angle);
            Vec2 centre{f.position.x + tr.cos * localCentre_.x - tr.sin * localCentre_.y,
                        f.position.y + tr.sin * localCentre_.x + tr.cos * localCentre_.y};
            if (f.d.steer != 0 && car_->Handling() != 1) roll.lastGripTick = static_cast<int>(k);
            roll.gain.push_back({});
            carried.push_back(f.d.lap.RaceOver ? Vec2{} : t.facing * (t.handling * power_ * invMass_));
            f.velocity = f.velocity * damping;
            centre = centre + f.velocity * dt;
            for (std::size_t j = 0; j < carried.size(); ++j) {
                carried[j] = carried[j] * damping;
                roll.gain[j] = roll.gain[j] + carried[j] * dt;
            }
            double a = t.angle;
            if (f.spin != 0) {
                a += f.spin * dt;
                tr = trigOf(a);
            }
            f.angle = a;
            f.position = {centre.x - (tr.cos * localCentre_.x - tr.sin * localCentre_.y),
                          centre.y - (tr.sin * localCentre_.x + tr.cos * localCentre_.y)};
        }
        roll.free = f.position;
        return roll;
    }

    // The throttle on each tick whose push the sample's place shows; the last tick's push shows
    // only in the next sample, so every throttle goes on there.
    void throttlesFor(const Roll& r, const Target& target, const Turning& turns, const ShortList<int, 3>& throttles, Vec2 pushed,
                      Sequence& sequence, std::size_t number, SeenSequences& seen, std::vector<Sequence>& found) const {
        const std::size_t k = sequence.size();
        if (k + 1 == turns.size()) {
            if (length(r.placeWith(pushed) - target.at) > kForeseenPlace) return;
            for (std::size_t t = 0; t < throttles.size(); ++t) {
                if (seen[number * 3 + t]) continue;
                seen[number * 3 + t] = true;
                sequence.push_back({turns[k], throttles[t]});
                found.push_back(sequence);
                sequence.pop_back();
            }
            return;
        }
        // The pushes still to come move the place by at most their lengths (a full push is the
        // largest share): where even that cannot bring it near, no sequence from here lands.
        double reach = 0;
        for (std::size_t j = k; j + 1 < turns.size(); ++j) reach += length(r.gain[j]);
        if (length(r.placeWith(pushed) - target.at) - reach * kPointsPerMetre > kForeseenPlace + kFloatPlace) return;
        for (std::size_t t = 0; t < throttles.size(); ++t) {
            sequence.push_back({turns[k], throttles[t]});
            throttlesFor(r, target, turns, throttles, pushed + r.gain[k] * shareOf(throttles[t]), sequence, number * 3 + t, seen, found);
            sequence.pop_back();
        }
    }

    // Steering first, as it alone sets the heading: the sequences that end on the sample's.
    void foreseeTurns(const Foresight& f, const Target& target, Turning& turns, std::vector<Turning>& found) const {
        const int k = static_cast<int>(turns.size());
        for (Steer steer : steersFrom(f.d)) {
            Foresight n = f;
            const Turn t = turnTick(n, steer);
            const double heading = t.heading;
            n.angle = t.angle + n.spin / kTicksPerSecond;
            turns.push_back(steer);
            if (k + 1 == target.ticks) {
                if (std::fabs(heading - target.heading) <= kForeseenHeading) found.push_back(turns);
            } else if (couldStillTurnTo(heading, target.heading, target.ticks - k - 1)) {
                foreseeTurns(n, target, turns, found);
            }
            turns.pop_back();
        }
    }

    // Whether steering over the ticks left can still take the rotation to the sample's heading.
    static bool couldStillTurnTo(double heading, double wanted, int ticksLeft) {
        constexpr double kFastestTurn = 9;
        return std::fabs(wanted - heading) <= kFastestTurn * ticksLeft + kForeseenHeading;
    }

    // One tick's steering of the free-rolling body: its heading, the facing its push takes (the
    // heading before the turn), how much of the push its tyres give, and the body's angle after
    // the turn. Spin decays as the body's angular damping makes it.
    struct Turn {
        double heading = 0;
        Vec2 facing;
        double handling = 1;
        double angle = 0;
    };
    Turn turnTick(Foresight& f, Steer steer) const {
        PlayerCar::Driving& d = f.d;
        const float angle = static_cast<float>(f.angle);
        double r = angle == static_cast<float>(toRadians(d.rotation)) ? d.rotation : toDegrees(angle);
        if (!d.lap.RaceOver) {
            const int held = d.steer;
            switch (steer) {
                case Steer::None: d.steer = 0; break;
                case Steer::Left:
                    if (held >= 0) d.steer = -1, d.leftRate = 3;
                    break;
                case Steer::Right:
                    if (held <= 0) d.steer = 1, d.rightRate = 3;
                    break;
                case Steer::LeftAgain: d.steer = -1, d.leftRate = 3; break;
                case Steer::RightAgain: d.steer = 1, d.rightRate = 3; break;
                case Steer::LeftTap: d.steer = 0, d.leftRate = 3; break;
                case Steer::RightTap: d.steer = 0, d.rightRate = 3; break;
            }
        }
        const double before = r;
        const Trig facing = trigOf(toRadians(r));
        Turn t;
        t.facing = {facing.sin, -facing.cos};
        if (d.steer != 0) {
            double& rate = d.steer > 0 ? d.rightRate : d.leftRate;
            r += d.steer > 0 ? rate : -rate;
            if (rate < 9) rate += 0.5;
            t.handling = car_->Handling();
        } else {
            if (d.rightRate > kTurnRunsOnAbove) r += d.rightRate, d.rightRate -= 0.5;
            if (d.leftRate > kTurnRunsOnAbove) r -= d.leftRate, d.leftRate -= 0.5;
        }
        if (d.onStraight) t.handling = 1;
        d.rotation = r;
        t.heading = r;
        t.angle = r != before ? toRadians(r) : f.angle;
        f.spin = f.spin * (1 / (1 + (1 / kTicksPerSecond) * 30));
        return t;
    }

    // The foresight meets the same few angles over and over (every throttle sequence under one
    // steering sequence turns alike): their sines and cosines are kept, by the angle's exact value.
    struct Trig {
        double angle = std::numeric_limits<double>::quiet_NaN();
        double sin = 0, cos = 0;
    };
    Trig trigOf(double angle) const {
        std::uint64_t bits = 0;  // the angle's bits (the web build's library has no std::bit_cast)
        std::memcpy(&bits, &angle, sizeof bits);
        Trig& kept = trig_[(bits * 0x9E3779B97F4A7C15ull) >> 55];
        if (kept.angle != angle) kept = {angle, std::sin(angle), std::cos(angle)};
        return kept;
    }

public:
    // Against a wall the foresight knows nothing of the wall's push, and more states reach a
    // sample than are kept: they are ranked by how near the physics world takes each to the next
    // sample, its driver steering one way or none, with each throttle.
    void rankByLookAhead(std::vector<State>& states, const Target& next) {
        for (State& s : states) {
            double nearest = 1e300;
            for (Steer steer : {Steer::None, Steer::Left, Steer::Right}) {
                for (int throttle : {1, 0, -1}) {
                    State at = s;
                    Vec2 place;
                    double heading = 0;
                    for (int k = 0; k < next.ticks; ++k) at = tick(at, {steer, throttle}, next.tick - next.ticks + k + 1, place, heading);
                    nearest = std::min(nearest, missOf(next, place, heading).place);
                }
            }
            s.score = nearest + 1e-3 * s.score;
        }
    }

    // How many times the usual number of states the search keeps, trying every control.
    void widen(std::size_t times) { widen_ = times; }
    std::size_t widened() const { return widen_; }
    State tickWith(const State& from, const Control& c, int tickNo, Vec2& place, double& heading) { return tick(from, c, tickNo, place, heading); }
    double largestMiss() const { return largestMiss_; }
    std::uint64_t statesStepped() const { return stepped_; }
    void nextSample() { nearMisses_.clear(); }

    // The states that came nearest a sample that nothing reaches against a wall, each put onto it.
    std::vector<State> reseeded(const Target& target) {
        std::sort(nearMisses_.begin(), nearMisses_.end(), [](const NearMiss& a, const NearMiss& b) { return a.state.score < b.state.score; });
        if (nearMisses_.size() > kReseeds) nearMisses_.resize(kReseeds);
        std::vector<State> seeds;
        for (NearMiss& near : nearMisses_) {
            State s = std::move(near.state);
            const b2Vec2 shift = toMetres(target.at - Vec2{kCut / 2, kCut / 2} - near.place);
            const double turn = target.heading + kCut / 2 - near.heading;
            s.body.position += shift;
            s.body.angle += static_cast<float>(toRadians(turn));
            s.body.transform.Set(s.body.position, s.body.angle);
            s.body.sweep.c += shift;
            s.body.sweep.c0 = s.body.sweep.c;
            s.body.sweep.a = s.body.sweep.a0 = s.body.angle;
            s.driving.rotation += turn;
            s.id = 0;
            largestMiss_ = std::max(largestMiss_, s.score);
            seeds.push_back(std::move(s));
        }
        nearMisses_.clear();
        return seeds;
    }

private:
    struct NearMiss {
        State state;
        Vec2 place;
        double heading = 0;
    };
    std::vector<NearMiss> nearMisses_;
    static constexpr double kLinearDamping = 1;
    TrackWorld world_;
    bool taps_ = false;
    RaceEvents events_;
    std::unique_ptr<PlayerCar> car_;
    double power_ = 0;
    double invMass_ = 0;
    b2Vec2 localCentre_;
    double largestMiss_ = 0;
    mutable std::array<Trig, 512> trig_{};
    // The foresight's lists, kept between states so that they keep their room.
    std::vector<Sequence> foreseen_;
    std::vector<Turning> turnings_;
    unsigned long long captures_ = 0;
    unsigned long long heldId_ = 0;
    std::shared_ptr<const TreeShape> heldTree_;  // the tree the world holds
    std::shared_ptr<SpareTrees> spareTrees_ = std::make_shared<SpareTrees>();
    std::size_t widen_ = 1;
    std::uint64_t stepped_ = 0;
};

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string missText(const Miss& miss) {
    if (miss.place > kPlaceTolerance) return fixed(miss.place) + " points too far";
    return fixed(miss.heading) + " degrees off its heading";
}

bool sameState(const State& a, const State& b) {
    return a.body.position == b.body.position && a.body.angle == b.body.angle && a.body.velocity == b.body.velocity &&
           a.driving.steer == b.driving.steer && a.driving.rightRate == b.driving.rightRate && a.driving.leftRate == b.driving.leftRate;
}

// Drops the copies of a state that more than one control sequence reached, best first.
void keepDistinct(std::vector<State>& states) {
    std::sort(states.begin(), states.end(), [](const State& a, const State& b) { return a.score < b.score; });
    std::vector<State> kept;
    for (State& s : states) {
        if (std::none_of(kept.begin(), kept.end(), [&s](const State& k) { return sameState(k, s); })) kept.push_back(std::move(s));
    }
    states = std::move(kept);
}

// Keeps the best states, one of each place and heading.
void keepBest(std::vector<State>& states, std::size_t widen) {
    std::sort(states.begin(), states.end(), [](const State& a, const State& b) { return a.score < b.score; });
    std::vector<State> kept;
    for (State& s : states) {
        if (std::any_of(kept.begin(), kept.end(), [&s](const State& k) { return sameState(k, s); })) continue;
        kept.push_back(std::move(s));
        const bool againstWall = std::any_of(kept.begin(), kept.end(), [](const State& k) { return !k.walls.empty(); });
        if (kept.size() == (againstWall ? kWallBeam : kBeam) * widen) break;
    }
    states = std::move(kept);
}

SearchedBody searchedBody(const State& s) {
    return {s.body.position.x, s.body.position.y, s.body.angle, s.body.velocity.x, s.body.velocity.y, s.body.spin};
}

std::vector<SearchedBody> searchedBodies(const std::vector<State>& states) {
    std::vector<SearchedBody> bodies;
    for (const State& s : states) bodies.push_back(searchedBody(s));
    return bodies;
}

Control controlOf(const PlayerInput& input) {
    Steer steer = input.steer < 0 ? Steer::Left : (input.steer > 0 ? Steer::Right : Steer::None);
    if (input.pressed != 0 && input.pressed == input.steer) steer = input.steer < 0 ? Steer::LeftAgain : Steer::RightAgain;
    if (input.pressed != 0 && input.steer == 0) steer = input.pressed < 0 ? Steer::LeftTap : Steer::RightTap;
    return {steer, input.throttle};
}

}  // namespace

std::uint64_t stepBudget(const Recording& recording, std::uint64_t perTick) {
    // The tick of the last sample, by the recording's schedule.
    const auto samples = static_cast<std::uint64_t>(recording.samples.size());
    const std::uint64_t lastTick =
        samples <= kOneTickSamples ? samples : kOneTickSamples + (samples - kOneTickSamples) * kTicksPerLateSample;
    return std::min(perTick * std::max<std::uint64_t>(lastTick, 1), kStatesSteppedAtMost);
}

std::vector<SearchedBody> replayInputs(int track, int spot, const DrivenCar& car, const std::vector<PlayerInput>& inputs) {
    Search search(track, spot, car);
    State s = search.start();
    std::vector<SearchedBody> bodies;
    Vec2 place;
    double heading = 0;
    int tickNo = 0;
    for (const PlayerInput& input : inputs) {
        // Another control stepped from the same state first, as the search does, so that the
        // true one starts from a state put back into a world that has moved on.
        const Control c = controlOf(input);
        search.tickWith(s, {c.steer == Steer::Left ? Steer::Right : Steer::Left, -c.throttle}, tickNo + 1, place, heading);
        s = search.tickWith(s, c, ++tickNo, place, heading);
        bodies.push_back(searchedBody(s));
    }
    return bodies;
}

DrivenPath driveAlong(const Recording& recording, int track, int spot, const DrivenCar& car, std::uint64_t budget, const SearchWatch& watch) {
    const Vec2 startSpot = TrackWorld::onlineSpot(track, spot);
    const std::vector<PathPoint> path = rebuildPath(recording, startSpot);
    Search search(track, spot, car);
    std::vector<State> beam{search.start()};
    DrivenPath driven;
    struct Checkpoint {
        std::size_t sample = 0;  // the beam before this sample
        std::vector<State> beam;
    };
    std::vector<Checkpoint> checkpoints;
    std::size_t widenedUntil = 0;  // searching widened up to this sample
    std::optional<std::size_t> lastAtWall;  // the last sample after which a kept state had touched a wall
    std::size_t lostAt = 0;        // the sample last lost, and how often it was searched again
    int retries = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (i % kCheckpointEvery == 0 && (checkpoints.empty() || checkpoints.back().sample < i)) {
            checkpoints.push_back({i, beam});
            if (checkpoints.size() > kCheckpoints) checkpoints.erase(checkpoints.begin());
        }
        if (i > widenedUntil) search.widen(1);
        Target target{path[i].tick, path[i].tick - path[i - 1].tick, path[i - 1].at, path[i].at, path[i].heading, std::nullopt, 0};
        if (i + 1 < path.size()) target.next = path[i + 1].at, target.nextTicks = path[i + 1].tick - path[i].tick;
        Miss nearest{1e300, 0};
        search.nextSample();
        std::vector<State> reached;
        if (path[i].at == path[i - 1].at && path[i].heading == path[i - 1].heading) reached = search.standing(beam, target, nearest);
        if (reached.empty()) reached = search.expand(beam, target, false, nearest);
        if (reached.empty()) reached = search.expand(beam, target, true, nearest);
        // A tap (a start and an end at once) stops a running-on turn; it shows on the sample it
        // is made in, so it is tried only where nothing else reaches, lest it crowd the beam.
        if (reached.empty()) reached = search.expandWithTaps(beam, target, nearest);
        if (reached.empty()) {
            if (i > lostAt) lostAt = i, retries = 0;
            if (retries < kRetries && !checkpoints.empty()) {
                std::size_t from = checkpoints.size() - 1;
                while (from > 0 && checkpoints[from].sample + kRetryBack[retries] > i) --from;
                ++retries;
                const Checkpoint& back = checkpoints[from];
                beam = back.beam;
                checkpoints.resize(from + 1);
                widenedUntil = i + kWidenedPast;
                search.widen(kWidened << (retries - 1));
                i = back.sample - 1;
                continue;
            }
        }
        if (reached.empty()) reached = search.reseeded(target);
        if (reached.empty()) {
            driven.failedSample = i;
            driven.lostAtWall = nearest.place <= kWallReseed && nearest.heading <= kWallReseed && lastAtWall && i - *lastAtWall <= kWallCarry;
            driven.reason = "sample " + std::to_string(i) + ": no control reaches it: " + missText(nearest);
            driven.largestMiss = search.largestMiss();
            driven.statesStepped = search.statesStepped();
            return driven;
        }
        driven.statesStepped = search.statesStepped();
        if (driven.statesStepped > budget) {
            driven.failedSample = i;
            driven.tooCostly = true;
            driven.reason = "too costly to check at sample " + std::to_string(i);
            return driven;
        }
        if (i + 1 < path.size() && reached.size() > kBeam * search.widened() &&
            std::any_of(reached.begin(), reached.end(), [](const State& s) { return s.wallTicks > 0; })) {
            keepDistinct(reached);
            const Target next{path[i + 1].tick, path[i + 1].tick - path[i].tick, path[i].at, path[i + 1].at, path[i + 1].heading, std::nullopt, 0};
            search.rankByLookAhead(reached, next);
        }
        const std::vector<SearchedBody> reachedBodies = watch ? searchedBodies(reached) : std::vector<SearchedBody>{};
        keepBest(reached, search.widened());
        if (watch) watch(i, reachedBodies, searchedBodies(reached));
        beam = std::move(reached);
        if (std::any_of(beam.begin(), beam.end(), [](const State& s) { return s.wallTicks > 0; })) lastAtWall = i;
    }
    driven.drivable = true;
    driven.largestMiss = search.largestMiss();
    const auto finished = std::find_if(beam.begin(), beam.end(), [](const State& s) { return s.finish.has_value(); });
    if (finished != beam.end()) {
        driven.clockStartTick = finished->clockStart;
        driven.finishTick = finished->finish;
    }
    return driven;
}

}  // namespace race
