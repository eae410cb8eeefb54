#include "scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "race/track_shape.h"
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

// The whole box on free ground, sampled every 10 points or closer.
bool boxFits(int track, float x, float y, float w, float h) {
    const int across = std::max(2, static_cast<int>(std::ceil(w / 10))), down = std::max(2, static_cast<int>(std::ceil(h / 10)));
    for (int i = 0; i <= across; ++i)
        for (int j = 0; j <= down; ++j)
            if (!freeGround(track, x + w * i / across, y + h * j / down, kWallBand + kSceneryClearance)) return false;
    return true;
}

template <class Box>
bool overlapsAny(const std::vector<Box>& boxes, float x, float y, float r) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& s) {
        return x + r > s.x && x - r < s.x + s.w && y + r > s.y && y - r < s.y + s.h;
    });
}

Scenery place(int track) {
    Scenery scenery;
    // Grandstands along the top and the bottom edge of the world, wherever the straight leaves room.
    constexpr float kStandW = 150, kStandH = 34;
    for (float x = 120; x + kStandW < race::kWorldWidth - 120; x += kStandW + 40) {
        Stand top{x, 6, kStandW, kStandH, true};
        if (boxFits(track, top.x, top.y, top.w, top.h)) scenery.stands.push_back(top);
        Stand bottom{x, static_cast<float>(race::kWorldHeight) - 6 - kStandH, kStandW, kStandH, false};
        if (boxFits(track, bottom.x, bottom.y, bottom.w, bottom.h)) scenery.stands.push_back(bottom);
    }
    // An advertising board in front of each stand, between its seats and the wall, where it fits.
    constexpr float kBoardH = 5, kBoardGap = 4;
    for (const Stand& s : scenery.stands) {
        Board board{s.x + 6, s.facesDown ? s.y + s.h + kBoardGap : s.y - kBoardGap - kBoardH, s.w - 12, kBoardH};
        if (boxFits(track, board.x, board.y, board.w, board.h)) scenery.banners.push_back(board);
    }
    // The pit lane lies in the infield along the start/finish straight, as close to it as the wall
    // allows.
    constexpr float kPitH = 30;
    for (float pitW : {520.0f, 400.0f, 300.0f}) {
        for (float y = 230; y + kPitH < race::kWorldHeight - 230.0f && scenery.pits.empty(); y += 4)
            if (boxFits(track, 1000 - pitW / 2, y, pitW, kPitH)) scenery.pits.push_back({1000 - pitW / 2, y, pitW, kPitH});
        if (!scenery.pits.empty()) break;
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
            if (overlapsAny(scenery.stands, x, y, r + 4) || overlapsAny(scenery.banners, x, y, r + 2) ||
                overlapsAny(scenery.pits, x, y, r + 4))
                continue;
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
