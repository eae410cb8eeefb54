#include "scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "race/sim/track_shape.h"
#include "seeded_random.h"

namespace ct2assets {
namespace {

float distanceToPolygon(const race::Polygon& polygon, race::Vec2 p) {
    double best = 1e18;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        race::Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        race::Vec2 ab = b - a;
        double t = std::clamp(race::dot(p - a, ab) / std::max(1e-9, race::dot(ab, ab)), 0.0, 1.0);
        best = std::min(best, race::length(p - (a + ab * t)));
    }
    return static_cast<float>(best);
}

// Free ground: off the asphalt and at least `room` points from its edge.
bool freeGround(int track, float x, float y, float room) {
    if (x < 0 || y < 0 || x > race::kWorldWidth || y > race::kWorldHeight) return false;
    return !race::onTrackSurface(track, x, y) && distanceToTrackEdge(track, x, y) >= room;
}

bool standFits(int track, const Stand& s) {
    constexpr int kSamples = 8;
    for (int i = 0; i <= kSamples; ++i)
        for (int j = 0; j <= 2; ++j)
            if (!freeGround(track, s.x + s.w * i / kSamples, s.y + s.h * j / 2, kWallBand + kSceneryClearance))
                return false;
    return true;
}

bool overlapsStand(const std::vector<Stand>& stands, float x, float y, float r) {
    return std::any_of(stands.begin(), stands.end(), [&](const Stand& s) {
        return x + r > s.x && x - r < s.x + s.w && y + r > s.y && y - r < s.y + s.h;
    });
}

Scenery place(int track) {
    Scenery scenery;
    // Grandstands along the top and the bottom edge of the world, wherever the straight leaves room.
    constexpr float kStandW = 150, kStandH = 34;
    for (float x = 120; x + kStandW < race::kWorldWidth - 120; x += kStandW + 40) {
        Stand top{x, 6, kStandW, kStandH, true};
        if (standFits(track, top)) scenery.stands.push_back(top);
        Stand bottom{x, static_cast<float>(race::kWorldHeight) - 6 - kStandH, kStandW, kStandH, false};
        if (standFits(track, bottom)) scenery.stands.push_back(bottom);
    }
    // Trees on a jittered grid, wherever there is room for the whole crown.
    SeededRandom random(static_cast<std::uint32_t>(track * 7919 + 17));
    constexpr float kGrid = 46;
    for (float gy = kGrid / 2; gy < race::kWorldHeight; gy += kGrid)
        for (float gx = kGrid / 2; gx < race::kWorldWidth; gx += kGrid) {
            float x = gx + random.bipolar() * kGrid * 0.35f, y = gy + random.bipolar() * kGrid * 0.35f;
            float r = 9 + random.unit() * 8;
            bool wanted = random.unit() < 0.55f;
            if (!wanted || !freeGround(track, x, y, kWallBand + kSceneryClearance + r)) continue;
            if (overlapsStand(scenery.stands, x, y, r + 4)) continue;
            scenery.trees.push_back({x, y, r});
        }
    return scenery;
}

}  // namespace

float distanceToTrackEdge(int track, float x, float y) {
    const race::TrackShape& shape = race::trackShape(track);
    if (shape.outer.empty()) return 0;
    race::Vec2 p{x, y};
    float d = distanceToPolygon(shape.outer, p);
    for (const auto& infield : shape.infields) d = std::min(d, distanceToPolygon(infield, p));
    return d;
}

const Scenery& sceneryOf(int track) {
    static std::map<int, Scenery> placed;
    auto found = placed.find(track);
    if (found != placed.end()) return found->second;
    Scenery scenery = race::isValidTrack(track) ? place(track) : Scenery{};
    return placed.emplace(track, std::move(scenery)).first->second;
}

}  // namespace ct2assets
