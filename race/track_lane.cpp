/*
 * Turns a track's outlines into a closed ring of evenly spaced cross sections and answers
 * questions about positions along it. The constructor works in a fixed order: rays from the hub
 * give a rough middle, smoothing and resampling even it out, two rounds of square cross sections
 * centre it, and a last pass fills in walls, distances and headings. The lookups by distance rely
 * on that even spacing. trackLane builds the lanes once and shares them.
 */
#include "race/track_lane.h"

#include <algorithm>
#include <array>
#include <memory>

namespace race {

namespace {

constexpr int kRays = 1440;
constexpr double kStationSpacing = 6;

}  // namespace

namespace {

// Nearest crossing of any boundary of the surface along a ray from inside it.
double firstHit(const TrackShape& shape, Vec2 origin, Vec2 direction) {
    double best = 1e9;
    auto consider = [&](const Polygon& polygon) { best = std::min(best, rayHit(polygon, origin, direction).value_or(best)); };
    consider(shape.outer);
    for (const Polygon& island : shape.infields) consider(island);
    return best;
}

// Middle points from rays round the hub, in driving order (anticlockwise on screen).
std::vector<Vec2> roughMiddle(const TrackShape& shape, Vec2 start) {
    const Vec2 hub = shape.hub;
    const double startAngle = std::atan2(start.y - hub.y, start.x - hub.x);
    std::vector<Vec2> mids;
    for (int i = 0; i < kRays; ++i) {
        double a = startAngle - 2 * kPi * i / kRays;
        Vec2 d{std::cos(a), std::sin(a)};
        // A ray that meets no infield starts from the hub, and one that misses the outer wall
        // falls back to the inner distance. With in 180 and out 400 the middle lies at 290.
        double in = 0;
        for (const Polygon& island : shape.infields) in = std::max(in, rayExit(island, hub, d).value_or(0));
        double out = rayExit(shape.outer, hub, d).value_or(in);
        mids.push_back(hub + d * ((in + out) / 2));
    }
    return mids;
}

std::vector<Vec2> smoothedLoop(const std::vector<Vec2>& points, int radius, int passes) {
    std::vector<Vec2> current = points;
    const int n = static_cast<int>(points.size());
    for (int pass = 0; pass < passes; ++pass) {
        // The new points go to a second list, so each average reads only values of the pass
        // before. The index wraps round the loop, which needs a radius no larger than n.
        std::vector<Vec2> next(points.size());
        for (int i = 0; i < n; ++i) {
            Vec2 sum;
            for (int k = -radius; k <= radius; ++k) sum = sum + current[(i + k + n) % n];
            next[i] = sum / (2.0 * radius + 1);
        }
        current = std::move(next);
    }
    return current;
}

std::vector<Vec2> resampled(const std::vector<Vec2>& loop, double spacing) {
    std::vector<double> s(loop.size() + 1, 0);
    // The extra last entry includes the stretch from the last point back to the first, so s.back()
    // is the whole loop.
    for (std::size_t i = 0; i < loop.size(); ++i) s[i + 1] = s[i] + length(loop[(i + 1) % loop.size()] - loop[i]);
    const double total = s.back();
    // Rounding down widens the spacing slightly: a loop of 1000 at 6 gives 166 points, 6.02 apart.
    const int count = std::max(8, static_cast<int>(total / spacing));
    std::vector<Vec2> out;
    std::size_t j = 0;
    for (int k = 0; k < count; ++k) {
        double at = total * k / count;
        while (j + 1 < loop.size() && s[j + 1] < at) ++j;
        double f = (at - s[j]) / std::max(1e-9, s[j + 1] - s[j]);
        out.push_back(loop[j] * (1 - f) + loop[(j + 1) % loop.size()] * f);
    }
    return out;
}

}  // namespace

// The middle is found in two rounds: a rough one from rays round the hub, smoothed, then
// cross sections square to it, whose middles are smoothed once more.
TrackLane::TrackLane(const TrackShape& shape, Vec2 start) {
    std::vector<Vec2> mids = resampled(smoothedLoop(roughMiddle(shape, start), 6, 3), kStationSpacing);
    for (int round = 0; round < 2; ++round) {
        const std::size_t n = mids.size();
        stations_.assign(n, {});
        for (std::size_t k = 0; k < n; ++k) {
            // Taking both neighbours keeps the tangent centred on the station. On the top straight
            // it is about (-1, 0), which makes towardsInfield (0, 1), down the screen.
            Vec2 t = normalized(mids[(k + 1) % n] - mids[(k + n - 1) % n]);
            Vec2 towardsInfield{t.y, -t.x};  // the infield lies on the left of the driving direction
            LaneStation& st = stations_[k];
            st.inner = mids[k] + towardsInfield * firstHit(shape, mids[k], towardsInfield);
            st.outer = mids[k] - towardsInfield * firstHit(shape, mids[k], towardsInfield * -1);
            st.mid = (st.inner + st.outer) / 2;
        }
        std::vector<Vec2> centred;
        for (const LaneStation& st : stations_) centred.push_back(st.mid);
        mids = resampled(smoothedLoop(centred, 4, 2), kStationSpacing);
    }
    const std::size_t n = mids.size();
    stations_.assign(n, {});
    double s = 0;
    for (std::size_t k = 0; k < n; ++k) {
        Vec2 t = normalized(mids[(k + 1) % n] - mids[(k + n - 1) % n]);
        Vec2 towardsInfield{t.y, -t.x};
        LaneStation& st = stations_[k];
        st.inner = mids[k] + towardsInfield * firstHit(shape, mids[k], towardsInfield);
        st.outer = mids[k] - towardsInfield * firstHit(shape, mids[k], towardsInfield * -1);
        // Here the smoothed point itself is kept, so mid need not lie exactly halfway between
        // inner and outer.
        st.mid = mids[k];
        st.tangent = t;
        if (k > 0) s += race::length(mids[k] - mids[k - 1]);
        st.s = s;
    }
    length_ = s + race::length(mids.front() - mids.back());
    double previous = 0;
    for (std::size_t k = 0; k < n; ++k) {
        LaneStation& st = stations_[k];
        // atan2 jumps by 360 where it crosses 180, so each heading is brought within 180 of the
        // one before. After -175 a raw 175 becomes -185, and distanceAtHeading can look for a
        // falling value over the whole lap.
        double h = toDegrees(std::atan2(st.tangent.y, st.tangent.x));
        if (k == 0) {
            h = h < 0 ? h + 360 : h;  // the start faces left along the top straight: about 180
        } else {
            while (h - previous > 180) h -= 360;
            while (h - previous < -180) h += 360;
        }
        st.heading = h;
        previous = h;
    }
}

const LaneStation& TrackLane::station(double s) const {
    // fmod keeps the sign, so on a lap of 3000 a distance of -10 stays -10 and is then raised to
    // 2990.
    double wrapped = std::fmod(s, length_);
    if (wrapped < 0) wrapped += length_;
    auto index = static_cast<std::size_t>(wrapped / length_ * static_cast<double>(stations_.size()));
    // A tiny negative s can round up to the full length, which would give an index one past the
    // end.
    return stations_[std::min(index, stations_.size() - 1)];
}

Vec2 TrackLane::at(double s, double u) const {
    double wrapped = std::fmod(s, length_);
    if (wrapped < 0) wrapped += length_;
    double pos = wrapped / length_ * static_cast<double>(stations_.size());
    auto i = static_cast<std::size_t>(pos) % stations_.size();
    std::size_t k = (i + 1) % stations_.size();
    double f = pos - std::floor(pos);
    Vec2 a = stations_[i].inner + (stations_[i].outer - stations_[i].inner) * u;
    Vec2 b = stations_[k].inner + (stations_[k].outer - stations_[k].inner) * u;
    return a * (1 - f) + b * f;
}

std::size_t TrackLane::nearest(Vec2 p, std::size_t hint, std::size_t window) const {
    const std::size_t n = stations_.size();
    std::size_t best = hint % n;
    double bestD = 1e300;
    for (std::size_t off = 0; off <= 2 * window; ++off) {
        // The multiple of n keeps the unsigned sum from dropping below zero as long as the window
        // is at most four laps of stations.
        std::size_t i = (hint + n * 4 + off - window) % n;
        Vec2 d = stations_[i].mid - p;
        double d2 = dot(d, d);
        if (d2 < bestD) {
            bestD = d2;
            best = i;
        }
    }
    return best;
}

// Half the ring either side of station 0 covers every station.
std::size_t TrackLane::nearest(Vec2 p) const { return nearest(p, 0, stations_.size() / 2); }

double TrackLane::distanceAtHeading(double heading, double from) const {
    for (const LaneStation& st : stations_) {
        if (st.s >= from && st.heading <= heading) return st.s;
    }
    // No match gives the end of the lap.
    return length_;
}

Vec2 startFinishCentre(int track) { return {1000, track == 6 ? 200.0 : 225.0}; }

const TrackLane& trackLane(int track) {
    static const std::array<std::unique_ptr<TrackLane>, kTrackCount> lanes = [] {
        std::array<std::unique_ptr<TrackLane>, kTrackCount> built;
        for (int t = 1; t <= kTrackCount; ++t) {
            built[t - 1] = std::make_unique<TrackLane>(trackShape(t), startFinishCentre(t));
        }
        return built;
    }();
    return *lanes[isValidTrack(track) ? track - 1 : 0];
}

}  // namespace race
