#include "race/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace race {

namespace {

constexpr double kOffsetGain = 0.012;      // lateral push per point off the line
constexpr double kDriftGain = 0.2;         // lateral push per point per tick of sideways drift
constexpr double kMaxSideways = 0.95;      // largest share of the push turned sideways
constexpr double kBendLeadTicks = 3;       // the line's bend is read this far ahead
constexpr double kCornerMargin = 1.45;     // steering through a turn adds grip, so go this much above the
                                           // steady full-throttle cornering speed
constexpr double kBrakingShare = 0.8;      // share of the push counted on for slowing down
constexpr double kWallClearance = 30;      // points the line keeps from either wall
constexpr double kRunOutAbove = 4.5;
constexpr double kRateStep = 0.5;
constexpr double kMaxRate = 9;
constexpr double kFirstRate = 3;
constexpr std::size_t kSearchWindow = 30;  // stations either side of the last one
constexpr double kLostDistance = 120;      // further than this from the lane: search it all

double wrapDegrees(double d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

// The rotation whose heading (sin r, -cos r) points along d.
double rotationAlong(Vec2 d) { return toDegrees(std::atan2(d.x, -d.y)); }

// Whole turn still to come from a let-go control turning at `rate`.
double runOut(double rate) {
    double total = 0;
    while (rate > kRunOutAbove) {
        total += rate;
        rate -= kRateStep;
    }
    return total;
}

// Speed, points per tick, at which a car pushed by `push` per tick keeps going round a bend of
// curvature `bend` at full throttle: the push splits between holding the speed against damping
// and turning the velocity.
double steadyCornerSpeed(double push, double bend) {
    const double top = push * kTicksPerSecond;
    const double a = kTicksPerSecond * bend;
    if (a < 1e-9) return top;
    const double a2 = a * a;
    return std::sqrt((-1 + std::sqrt(1 + 4 * a2 * top * top)) / (2 * a2));
}

}  // namespace

Autopilot::Autopilot(int track) : lane_(trackLane(track)) { planLine(); }

// The racing line is the path of least bending round the lane that keeps a car's length
// clear of both walls: it takes the outside into a turn, the inside at its middle and the
// outside again on the way out.
void Autopilot::planLine() {
    const auto& st = lane_.stations();
    const std::size_t n = st.size();
    std::vector<double> u(n, 0.5), low(n), high(n);
    for (std::size_t i = 0; i < n; ++i) {
        double width = std::max(1.0, length(st[i].outer - st[i].inner));
        double margin = std::min(0.45, kWallClearance / width);
        low[i] = margin;
        high[i] = 1 - margin;
    }
    auto pointAt = [&](std::size_t i) { return st[i].inner + (st[i].outer - st[i].inner) * u[i]; };
    for (std::size_t reach : {24u, 12u, 6u, 3u, 1u}) {
        for (int pass = 0; pass < 150; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                Vec2 near = pointAt((i + n - reach) % n) + pointAt((i + reach) % n);
                Vec2 far = pointAt((i + 2 * n - 2 * reach) % n) + pointAt((i + 2 * reach) % n);
                Vec2 pulled = (near * 4 - far) / 6;
                Vec2 across = st[i].outer - st[i].inner;
                double w2 = std::max(1.0, dot(across, across));
                u[i] = std::clamp(dot(pulled - st[i].inner, across) / w2, low[i], high[i]);
            }
        }
    }
    line_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) line_[i].at = pointAt(i);
    const std::size_t span = 5;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = line_[(i + n - span) % n].at;
        Vec2 b = line_[i].at;
        Vec2 c = line_[(i + span) % n].at;
        double ab = length(b - a), bc = length(c - b), ca = length(a - c);
        double twiceArea = -cross(b - a, c - a);  // positive where the line bends towards the infield
        line_[i].bend = ab * bc * ca > 0 ? 2 * twiceArea / (ab * bc * ca) : 0;
    }
}

// Corner speeds from the car's own push, then braking points: no stretch is entered faster
// than the car can slow down for what follows.
void Autopilot::planSpeeds(const PlayerCar& car) {
    const double mass = car.body().GetMass();
    const double push = (car.thrust(true) + car.Speed()) / mass;  // points per tick, per tick
    const std::size_t n = line_.size();
    for (LinePoint& p : line_) p.safeSpeed = kCornerMargin * steadyCornerSpeed(push, std::fabs(p.bend));
    const double slowing = kBrakingShare * push;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = n; k-- > 0;) {
            const LinePoint& next = line_[(k + 1) % n];
            double step = length(next.at - line_[k].at);
            double reachable = std::sqrt(next.safeSpeed * next.safeSpeed + 2 * slowing * step);
            line_[k].safeSpeed = std::min(line_[k].safeSpeed, reachable);
        }
    }
    speedsPlanned_ = true;
}

std::size_t Autopilot::lineIndex(double s) const {
    double wrapped = std::fmod(s, lane_.length());
    if (wrapped < 0) wrapped += lane_.length();
    return static_cast<std::size_t>(wrapped / lane_.length() * static_cast<double>(line_.size())) % line_.size();
}

// The steering whose whole turn, run-out included, comes closest to the heading error.
int Autopilot::chooseSteer(const PlayerCar& car, double error) const {
    const int held = car.steer();
    const double rightLeft = runOut(car.rightTurnRate()) - runOut(car.leftTurnRate());
    std::array<double, 3> turn{};
    turn[1] = rightLeft;
    for (int steer : {-1, 1}) {
        double rate = held == steer ? (steer > 0 ? car.rightTurnRate() : car.leftTurnRate()) : kFirstRate;
        turn[steer + 1] = steer * (rate + runOut(std::min(kMaxRate, rate + kRateStep)));
    }
    int best = 0;
    for (int steer : {-1, 1}) {
        if (std::fabs(error - turn[steer + 1]) < std::fabs(error - turn[best + 1])) best = steer;
    }
    return best;
}

int Autopilot::chooseThrottle(const PlayerCar& car, double speed, Vec2 velocity) const {
    const LinePoint& here = line_[lineIndex(lane_.stations()[station_].s)];
    if (speed <= here.safeSpeed) return 1;
    const double slip = std::fabs(wrapDegrees(rotationAlong(velocity) - car.rotation()));
    if (speed > here.safeSpeed * 1.04 && slip < 35) return -1;
    return 0;
}

// The heading that pushes the car back onto the line: a lateral push against the distance
// off the line and the sideways drift, plus what the line's own bend asks for.
Vec2 Autopilot::headingToFollow(const PlayerCar& car, Vec2 velocity, std::size_t index) const {
    const std::size_t n = line_.size();
    const LinePoint& here = line_[index];
    const Vec2 tangent = normalized(line_[(index + 2) % n].at - line_[(index + n - 2) % n].at);
    const Vec2 towardsInfield{tangent.y, -tangent.x};
    const double offset = dot(car.position() - here.at, towardsInfield);
    const double drift = dot(velocity, towardsInfield);
    const double forward = std::max(0.0, dot(velocity, tangent));
    const LinePoint& soon = line_[(index + static_cast<std::size_t>(forward * kBendLeadTicks * n / lane_.length())) % n];
    const double push = (car.thrust(true) + car.Speed()) / car.body().GetMass();
    double sideways = (-kOffsetGain * offset - kDriftGain * drift + forward * forward * soon.bend) / push;
    sideways = std::clamp(sideways, -kMaxSideways, kMaxSideways);
    return tangent * std::sqrt(1 - sideways * sideways) + towardsInfield * sideways;
}

PlayerInput Autopilot::decide(const PlayerCar& car) {
    if (!speedsPlanned_) planSpeeds(car);
    const Vec2 p = car.position();
    const Vec2 v = car.velocity() / kTicksPerSecond;  // points per tick
    const double speed = length(v);
    const auto& st = lane_.stations();
    if (located_) station_ = lane_.nearest(p, station_, kSearchWindow);
    if (!located_ || length(st[station_].mid - p) > kLostDistance) station_ = lane_.nearest(p);
    located_ = true;

    const Vec2 wanted = headingToFollow(car, v, station_);
    const double error = wrapDegrees(rotationAlong(wanted) - car.rotation());
    return {chooseSteer(car, error), chooseThrottle(car, speed, v)};
}

}  // namespace race
