/*
 * Paints the pictures of a track: eight ground tiles, a repeating grass tile, a small map and a
 * tyre puff. For tiles and map, the track's outlines first become a raster of surface masks and
 * edge distances. Each tile pixel then gets its ground colour from that raster, scenery is blended
 * on top, and the finished buffer is saved. The last raster is kept in static state, so asking for
 * another track or density rebuilds it and ends the life of the old reference. Patterns depend on
 * world points, not on tiles, so neighbouring tiles and different densities match except for the
 * fine random grain.
 */
#include "track_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "painter.h"
#include "race/track_shape.h"
#include "scenery.h"
#include "seeded_random.h"

namespace ct2assets {
namespace {

// Four by two tiles of 500 points each.
constexpr int kWorldW = 2000, kWorldH = 1000;
constexpr float kLine = 3;   // white edge line on the asphalt, points
constexpr float kWall = 9;   // concrete wall band beyond the edge, points
// Edge distances are exact up to this reach, 16 points. It must stay above the largest distance
// worldColour tests, the wall shadow's 13.
constexpr float kBand = kLine + kWall + 4;

// Channels run 0..255 but may overshoot while colours are scaled; savePixels clamps them at the
// end.
struct Rgb {
    float r, g, b;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
// t is not limited here, so callers keep it within 0..1.
Rgb blend(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Each track gets its own ground colours, so the ten venues look different.
struct Palette {
    Rgb asphalt, infield, outfield;
};

Palette paletteOf(int track) {
    static const Palette kPalettes[] = {
        {{70, 72, 76}, {62, 118, 52}, {48, 92, 44}},    {{96, 78, 60}, {74, 112, 50}, {58, 88, 40}},
        {{64, 66, 72}, {56, 110, 60}, {44, 86, 48}},    {{84, 84, 86}, {70, 124, 56}, {52, 96, 46}},
        {{110, 86, 62}, {92, 120, 56}, {72, 94, 44}},   {{58, 60, 64}, {50, 104, 58}, {40, 80, 46}},
        {{78, 74, 70}, {80, 116, 48}, {60, 90, 40}},    {{66, 68, 72}, {64, 120, 54}, {46, 90, 42}},
        {{100, 82, 64}, {86, 114, 52}, {66, 88, 42}},   {{74, 76, 82}, {58, 114, 66}, {44, 88, 50}},
    };
    // Tracks count from 1, and a number above ten starts the table again.
    return kPalettes[(track - 1) % 10];
}

// What every world pixel is, at a density of pixels per point: asphalt, wall or grass, and how
// far it is from the nearest edge (in points).
struct TrackRaster {
    // Pixels per world point. The vectors below are stored row by row, index y * width + x.
    int density = 1;
    int width = 0, height = 0;
    // A pixel in neither this mask nor inInfield is outfield.
    std::vector<uint8_t> surface;  // 1 = drivable
    std::vector<uint8_t> inInfield;
    // Has no sign: it grows on both sides of an edge, and surface tells which side a pixel is on.
    // Pixels no edge came near keep 1e9.
    std::vector<float> edgeDistance;
};

// Appends, unsorted, the x of each place where the outline crosses the horizontal line at py.
void spans(const race::Polygon& polygon, double py, std::vector<double>& xs) {
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        race::Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        // Counting only one end as "on the line" makes a corner exactly at py count correctly and
        // skips level edges, which would divide by zero below. The crossings of a closed outline
        // therefore come in pairs.
        if ((a.y <= py) == (b.y <= py)) continue;
        xs.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
    }
}

// Scanline fill: between the first and second crossing is inside, between the second and third
// outside, and so on. Writing 0 cuts a hole.
void fillPolygon(const race::Polygon& polygon, TrackRaster& r, std::vector<uint8_t>& mask, uint8_t value) {
    std::vector<double> xs;
    const double d = r.density;
    for (int y = 0; y < r.height; ++y) {
        xs.clear();
        spans(polygon, (y + 0.5) / d, xs);
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel counts when its centre is inside. At density 1, crossings at 10.3 and 14.6
            // give from = ceil(9.8) = 10 and to = floor(14.1) = 14, the centres 10.5 to 14.5.
            int from = std::max(0, static_cast<int>(std::ceil(xs[k] * d - 0.5)));
            int to = std::min(r.width - 1, static_cast<int>(std::floor(xs[k + 1] * d - 0.5)));
            for (int x = from; x <= to; ++x) mask[static_cast<size_t>(y) * r.width + x] = value;
        }
    }
}

void markEdgeDistance(const race::Polygon& polygon, TrackRaster& r) {
    const double d = r.density;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        race::Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        // Only pixels within kBand of this edge's bounding box are visited; measuring the whole
        // world for each edge would be far slower.
        int x0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - kBand) * d));
        int x1 = std::min(r.width - 1, static_cast<int>((std::max(a.x, b.x) + kBand) * d));
        int y0 = std::max(0, static_cast<int>((std::min(a.y, b.y) - kBand) * d));
        int y1 = std::min(r.height - 1, static_cast<int>((std::max(a.y, b.y) + kBand) * d));
        race::Vec2 ab = b - a;
        // A repeated point gives an edge of length zero; the floor avoids dividing by zero and the
        // distance is then to that point.
        double len2 = std::max(1e-9, race::dot(ab, ab));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                race::Vec2 p{(x + 0.5) / d, (y + 0.5) / d};
                // Position of the closest point along the edge, held to its ends, so the wall
                // bends round outer corners in an arc.
                double t = std::clamp(race::dot(p - a, ab) / len2, 0.0, 1.0);
                float dist = static_cast<float>(race::length(p - (a + ab * t)));
                float& slot = r.edgeDistance[static_cast<size_t>(y) * r.width + x];
                // Keeping the minimum makes the order of edges and outlines irrelevant.
                slot = std::min(slot, dist);
            }
    }
}

// Recipes come track by track and density by density, so keeping the last raster is enough.
const TrackRaster& rasterOf(int track, int density) {
    // The returned reference points into this slot and lasts only until a call for another track
    // or density replaces it.
    static int cachedTrack = 0;
    static std::unique_ptr<TrackRaster> slot;
    if (slot && cachedTrack == track && slot->density == density) return *slot;
    cachedTrack = track;
    const race::TrackShape& shape = race::trackShape(track);
    if (shape.outer.empty()) throw std::runtime_error("no such track");
    slot = std::make_unique<TrackRaster>();
    slot->density = density;
    slot->width = kWorldW * density;
    slot->height = kWorldH * density;
    size_t n = static_cast<size_t>(slot->width) * slot->height;
    slot->surface.assign(n, 0);
    slot->inInfield.assign(n, 0);
    slot->edgeDistance.assign(n, 1e9f);
    // The outer outline must be filled first: the infields are then cut out of it, and the other
    // order would pave them over.
    fillPolygon(shape.outer, *slot, slot->surface, 1);
    for (const auto& infield : shape.infields) {
        fillPolygon(infield, *slot, slot->surface, 0);
        fillPolygon(infield, *slot, slot->inInfield, 1);
        markEdgeDistance(infield, *slot);
    }
    markEdgeDistance(shape.outer, *slot);
    return *slot;
}

// Smooth value noise in [-1, 1] with features about `cell` points across, the same at every density.
float valueNoise(float x, float y, float cell, uint32_t seed) {
    // Hashes a grid corner to a fixed value: the low 16 bits map 0 to -1 and 65535 to 1. No state
    // is involved, so a point has the same value in whichever tile asks.
    auto lattice = [seed](int i, int j) {
        uint32_t h = static_cast<uint32_t>(i) * 0x8da6b343u ^ static_cast<uint32_t>(j) * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
    };
    float fx = x / cell, fy = y / cell;
    // Floor, not a plain cast, because ringGrass also asks for negative points: x = -10 with cell
    // 90 must fall in cell -1, not 0.
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    float tx = fx - i, ty = fy - j;
    // Eases the weight so the slope is zero at the grid corners and no creases show; 0.25 becomes
    // 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * tx;
    float bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Grass at world point (px, py): mowing stripes, patches of lusher and drier grass, and grain.
Rgb grass(Rgb base, SeededRandom& noise, float px, float py, uint32_t seed) {
    // Stripes run diagonally and change every 40 points of px + py. A negative odd number leaves
    // -1, which still counts as odd.
    float stripe = (static_cast<int>(std::floor((px + py) / 40)) % 2) ? 1.04f : 0.96f;
    float patches = valueNoise(px, py, 90, seed) * 0.07f + valueNoise(px, py, 23, seed + 1) * 0.03f;
    Rgb c = base * (stripe + patches + noise.bipolar() * 0.05f);
    // Only noise above 0.55 shows, so at most 45 percent of the dry colour is mixed in.
    return blend(c, Rgb{150, 140, 80}, std::max(0.0f, valueNoise(px, py, 140, seed + 2) - 0.55f));  // dry spots
}

// The grass ring: one picture repeated round the world. Within kEdgeBlend of its right and bottom
// edges it turns into what lies past its left and top edges, so the repeats join without seams.
constexpr float kEdgeBlend = 60;

// lx and ly are points within the tile, normally 0..500; outfield also passes values a little
// outside that range.
Rgb ringGrass(Rgb base, SeededRandom& noise, float lx, float ly, uint32_t seed) {
    // Zero up to 440, 0.5 at 470 and 1 at 500, where the colour is that of the opposite edge.
    auto weight = [](float v) { return std::clamp((v - (500 - kEdgeBlend)) / kEdgeBlend, 0.0f, 1.0f); };
    const float wx = weight(lx), wy = weight(ly);
    Rgb c = grass(base, noise, lx, ly, seed);
    if (wx > 0) c = blend(c, grass(base, noise, lx - 500, ly, seed), wx);
    if (wy > 0) {
        // In the bottom right corner both blends apply, so the row below is first blended sideways
        // itself. Without that the corner would not match its diagonal neighbour.
        Rgb below = grass(base, noise, lx, ly - 500, seed);
        if (wx > 0) below = blend(below, grass(base, noise, lx - 500, ly - 500, seed), wx);
        c = blend(c, below, wy);
    }
    return c;
}

// Near the world's edge the outfield turns into exactly what the ring tile across that edge shows
// (the ring tiles' corners lie 498 points out from the track tiles'), so no seam shows there.
Rgb outfield(Rgb base, SeededRandom& noise, float px, float py, uint32_t seed) {
    Rgb world = grass(base, noise, px, py, seed);
    const float top = py, bottom = kWorldH - py, left = px, right = kWorldW - px;
    const float toEdge = std::min({top, bottom, left, right});
    if (toEdge >= kEdgeBlend) return world;
    // Brings a coordinate into 0..500, also from below zero.
    auto wrap = [](float v) { return v - 500 * std::floor(v / 500); };
    float ringX, ringY;  // the point in the coordinates of the ring tile across the nearest edge
    // Exact comparison works because toEdge is a copy of one of the four. In a corner with equal
    // distances the first match wins.
    if (toEdge == top) {
        // At py = 0 this is y = 498 of the tile above. Further in it passes 500, where ringGrass
        // has fully turned into the grass of the next repeat, so the pattern runs on.
        ringX = wrap(px + 498), ringY = py + 498;
    } else if (toEdge == bottom) {
        ringX = wrap(px + 498), ringY = py - 998;
    } else if (toEdge == left) {
        ringX = px + 498, ringY = wrap(py);
    } else {
        ringX = px - 1998, ringY = wrap(py);
    }
    // Pure ring grass on the edge itself, pure world grass 60 points in; 15 points from the edge
    // it is a quarter world.
    return blend(ringGrass(base, noise, ringX, ringY, seed), world, toEdge / kEdgeBlend);
}

// Asphalt: coarse aggregate, darker patches of repairs and a worn, lighter racing groove.
Rgb asphalt(Rgb base, SeededRandom& noise, float px, float py, uint32_t seed) {
    float patches = valueNoise(px, py, 70, seed + 5) * 0.05f + valueNoise(px, py, 9, seed + 6) * 0.04f;
    // About one pixel in 25 is a bright stone.
    float speck = noise.unit() < 0.04f ? 0.12f : 0.0f;
    return base * (1.0f + patches + noise.bipolar() * 0.05f + speck);
}

Rgb worldColour(int track, const TrackRaster& raster, int x, int y, SeededRandom& noise) {
    const Palette palette = paletteOf(track);
    const uint32_t seed = static_cast<uint32_t>(track);
    // Taking the pixel's centre in points keeps the patterns in place at every density.
    const float px = (x + 0.5f) / raster.density, py = (y + 0.5f) / raster.density;
    size_t at = static_cast<size_t>(y) * raster.width + x;
    float d = raster.edgeDistance[at];
    // Coverage of the white line and of the wall face, smoothed over one pixel so edges do not step.
    const float pixel = 1.0f / raster.density;
    if (raster.surface[at]) {
        Rgb road = asphalt(palette.asphalt, noise, px, py, seed);
        // At density 2 the line is solid up to 2.5 points, half covered at 3 and gone at 3.5.
        if (d < kLine + pixel) return blend(road, {235, 235, 230}, std::clamp((kLine + pixel - d) / (2 * pixel), 0.0f, 1.0f));
        if (d < kLine + 6) return road * (0.92f + 0.08f * (d - kLine) / 6);  // rubbered edge
        return road;
    }
    // From here on the pixel is off the road, and d counts outward from the asphalt's edge.
    if (d < kWall) {
        // Concrete with a red and white band on its face, shaded towards the top.
        Rgb concrete = Rgb{196, 194, 186} * (0.9f + noise.bipolar() * 0.04f);
        if (d < 3) {
            // u runs 0..2 over 48 points of px + py. The middle half is white and the rest red, so
            // the colours change every 24 points along a level wall.
            float u = std::fmod(px / 24 + py / 24, 2.0f);
            // The factor turns the distance from a colour change into pixels, which softens that
            // edge at any density.
            float redness = std::clamp((std::abs(u - 1.0f) - 0.5f) * 24 * raster.density / 2 + 0.5f, 0.0f, 1.0f);
            return blend(Rgb{236, 236, 232}, Rgb{196, 40, 36}, redness);
        }
        // Full brightness at 3 points, falling to 75 percent at the outer rim.
        return concrete * (1.0f - 0.25f * (d - 3) / (kWall - 3));
    }
    Rgb base = raster.inInfield[at] ? palette.infield : palette.outfield;
    // Only the outfield is matched to the ring tiles.
    Rgb ground = raster.inInfield[at] ? grass(base, noise, px, py, seed) : outfield(base, noise, px, py, seed);
    if (d < kWall + 4) return ground * (0.7f + 0.3f * (d - kWall) / 4);  // the wall's shadow, fading out
    return ground;
}

// Blends colour c over pixel p with coverage a.
void over(Rgb& p, Rgb c, float a) { p = blend(p, c, std::clamp(a, 0.0f, 1.0f)); }

// Trees and grandstands drawn over the tiles' ground: soft shadows first, then crowns and seats.
void paintScenery(int track, std::vector<Rgb>& pixels, int density, int left, int top, int size) {
    const Scenery& scenery = sceneryOf(track);
    const float d = static_cast<float>(density);
    // Calls paint for each pixel of a box given in world points, with the pixel's centre in world
    // points too. The box is clipped to this tile, so an object across a tile border is painted in
    // part by each tile and the parts join. Boxes are rounded outward, so painters must test
    // coverage themselves.
    auto forBox = [&](float x0, float y0, float x1, float y1, auto paint) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 * d)) - left), iy0 = std::max(0, static_cast<int>(std::floor(y0 * d)) - top);
        int ix1 = std::min(size - 1, static_cast<int>(std::ceil(x1 * d)) - left), iy1 = std::min(size - 1, static_cast<int>(std::ceil(y1 * d)) - top);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) paint(pixels[static_cast<size_t>(y) * size + x], (left + x + 0.5f) / d, (top + y + 0.5f) / d);
    };
    for (const Stand& s : scenery.stands) {
        forBox(s.x - 2, s.y - 2, s.x + s.w + 8, s.y + s.h + 8, [&](Rgb& p, float px, float py) {
            // Distance to the stand's outline moved 5 points right and down. It is zero under the
            // shadow, which then fades over 5 points.
            float dx = std::max({s.x + 5 - px, px - (s.x + s.w + 5), 0.0f}), dy = std::max({s.y + 5 - py, py - (s.y + s.h + 5), 0.0f});
            over(p, {0, 0, 0}, 0.35f * (1 - std::clamp(std::hypot(dx, dy) / 5, 0.0f, 1.0f)));
        });
        SeededRandom crowd(static_cast<uint32_t>(s.x * 13 + s.y));
        forBox(s.x, s.y, s.x + s.w, s.y + s.h, [&](Rgb& p, float px, float py) {
            // Distance to the nearest side, negative outside. Half a pixel either way becomes
            // partial coverage, so a pixel centred on the side gets 0.5.
            float inside = std::min({px - s.x, s.x + s.w - px, py - s.y, s.y + s.h - py});
            if (inside <= -0.5f / d) return;
            float a = std::clamp(inside * d + 0.5f, 0.0f, 1.0f);
            // Rows are counted from the side facing the track, 6 points each; with facesDown that
            // is the bottom side.
            float fromFront = s.facesDown ? s.y + s.h - py : py - s.y;  // the lowest tier is nearest the track
            int tier = static_cast<int>(fromFront / 6);
            Rgb c = inside < 2 ? Rgb{120, 124, 132} : tier % 2 ? Rgb{150, 154, 162} * (1 - 0.04f * tier) : Rgb{60, 90, 150} * (1 + 0.05f * tier);
            // Spectators as specks of colour on the seats.
            uint32_t seat = static_cast<uint32_t>(std::floor(px / 3)) * 2654435761u ^ static_cast<uint32_t>(tier) * 40503u;
            // About a third of the seats on every other tier are taken. The hash depends only on
            // the 3-point column and the tier, so a spectator has one colour over all its pixels
            // and on both sides of a tile border.
            if (inside >= 2 && tier % 2 == 0 && (seat >> 7) % 3 == 0) {
                static const Rgb kShirts[] = {{220, 60, 50}, {240, 200, 60}, {240, 240, 240}, {60, 160, 90}, {250, 140, 40}};
                c = kShirts[(seat >> 11) % 5];
            }
            over(p, c, a);
        });
    }
    // Advertising boards: white frames with panels in the sponsors' colours.
    for (const Board& b : scenery.banners) {
        forBox(b.x, b.y, b.x + b.w + 2, b.y + b.h + 2, [&](Rgb& p, float px, float py) {
            float dx = std::max({b.x + 1.5f - px, px - (b.x + b.w + 1.5f), 0.0f}), dy = std::max({b.y + 1.5f - py, py - (b.y + b.h + 1.5f), 0.0f});
            over(p, {0, 0, 0}, 0.3f * (1 - std::clamp(std::hypot(dx, dy) / 2, 0.0f, 1.0f)));
        });
        forBox(b.x, b.y, b.x + b.w, b.y + b.h, [&](Rgb& p, float px, float py) {
            float inside = std::min({px - b.x, b.x + b.w - px, py - b.y, b.y + b.h - py});
            float a = std::clamp(inside * d + 0.5f, 0.0f, 1.0f);
            if (a <= 0) return;
            static const Rgb kSponsors[] = {{210, 40, 40}, {250, 200, 40}, {30, 90, 180}, {20, 140, 80}, {240, 120, 30}};
            int panel = static_cast<int>((px - b.x) / 24);
            // A one-point white frame, then panels 24 points wide. The board's own x shifts the
            // first colour, so boards need not start alike.
            Rgb c = inside < 1 ? Rgb{240, 240, 236} : kSponsors[static_cast<size_t>(panel + static_cast<int>(b.x / 7)) % 5];
            // A white stripe through each panel reads as lettering from above.
            if (inside >= 1 && std::abs(py - (b.y + b.h / 2)) < 0.6f && std::fmod(px - b.x, 24.0f) > 5 && std::fmod(px - b.x, 24.0f) < 19)
                c = {245, 245, 240};
            over(p, c, a);
        });
    }
    // The pit lane: its wall on the track side, the lane with a dashed line, then the garages.
    for (const Board& pit : scenery.pits) {
        // Measured down from the top of the pit: wall to 4, lane to 18, and the garages take the
        // remaining height.
        const float wallH = 4, laneH = 14;
        forBox(pit.x, pit.y, pit.x + pit.w + 3, pit.y + pit.h + 3, [&](Rgb& p, float px, float py) {
            float inside = std::min({px - pit.x, pit.x + pit.w - px, py - pit.y, pit.y + pit.h - py});
            // Outside the pit only the shadow is painted; the return keeps the pattern code below
            // from running there.
            if (inside < 0) {
                float dx = std::max({pit.x + 2 - px, px - (pit.x + pit.w + 2), 0.0f}), dy = std::max({pit.y + 2 - py, py - (pit.y + pit.h + 2), 0.0f});
                over(p, {0, 0, 0}, 0.3f * (1 - std::clamp(std::hypot(dx, dy) / 3, 0.0f, 1.0f)));
                return;
            }
            float a = std::clamp(inside * d + 0.5f, 0.0f, 1.0f);
            float down = py - pit.y;
            Rgb c;
            if (down < wallH) {
                c = std::fmod(px - pit.x, 40.0f) < 20 ? Rgb{236, 236, 232} : Rgb{196, 40, 36};
            } else if (down < wallH + laneH) {
                c = Rgb{88, 90, 94} * (0.96f + 0.04f * valueNoise(px, py, 6, 77));
                // The dashes lie 11 points down, 8 points long with gaps of 8.
                if (std::abs(down - wallH - laneH / 2) < 0.5f && std::fmod(px - pit.x, 16.0f) < 8) c = {230, 230, 226};
            } else {
                float bay = std::fmod(px - pit.x, 40.0f);
                static const Rgb kTeams[] = {{200, 50, 50}, {40, 110, 200}, {240, 190, 40}, {60, 160, 80}, {230, 120, 40}, {150, 60, 170}};
                // Garages are 40 points wide, each beginning with a 2-point divider. The roof is
                // fully bright at the lane and falls to 75 percent at the far side.
                c = bay < 2 ? Rgb{70, 72, 78} : kTeams[static_cast<size_t>((px - pit.x) / 40) % 6] * (0.75f + 0.25f * (pit.y + pit.h - py) / (pit.h - wallH - laneH));
            }
            over(p, c, a);
        });
    }
    // Each tree lays its shadow and then its crown, so a later tree can shade an earlier one but
    // never its own crown.
    for (const Tree& t : scenery.trees) {
        const float sx = t.x + t.radius * 0.35f, sy = t.y + t.radius * 0.35f;  // sunlight from the top left
        forBox(t.x - t.radius, t.y - t.radius, sx + t.radius + 3, sy + t.radius + 3, [&](Rgb& p, float px, float py) {
            float r = std::hypot(px - sx, py - sy);
            // Strongest 3 points inside the shadow's rim, half strength on it and gone 3 points
            // outside.
            over(p, {0, 0, 0}, 0.4f * std::clamp((t.radius + 3 - r) / 6, 0.0f, 1.0f));
        });
        forBox(t.x - t.radius, t.y - t.radius, t.x + t.radius, t.y + t.radius, [&](Rgb& p, float px, float py) {
            float r = std::hypot(px - t.x, py - t.y);
            // A crown of a few leafy lobes, lit from the top left.
            float angle = std::atan2(py - t.y, px - t.x);
            // Whole multiples of the angle make the outline close on itself, and the tree's
            // position turns the lobes so trees differ. The factors sum to at most 1, so the crown
            // stays within its box.
            float edge = t.radius * (0.92f + 0.05f * std::sin(angle * 5 + t.x) + 0.03f * std::sin(angle * 11 + t.y));
            float a = std::clamp((edge - r) * d + 0.5f, 0.0f, 1.0f);
            if (a <= 0) return;
            // 1 at the centre, capped at 1.4 towards the top left and 0.4 towards the bottom
            // right.
            float light = std::clamp(1.0f - ((px - t.x) + (py - t.y)) / (2.2f * t.radius), 0.4f, 1.4f);
            float leaves = valueNoise(px, py, 3.5f, static_cast<uint32_t>(t.x)) * 0.12f;
            over(p, Rgb{38, 92, 40} * (light * 0.8f + leaves), a);
        });
    }
}

// alpha, when given, needs one entry for each pixel; without it the picture is opaque.
void savePixels(const std::vector<Rgb>& pixels, int w, int h, const std::filesystem::path& file, bool jpeg,
                const std::vector<uint8_t>* alpha = nullptr) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    auto* out = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = pixels[static_cast<size_t>(y) * w + x];
            // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
            uint8_t* p = out + y * s->pitch + x * 4;
            // Clamping has to come before the cast, as converting a float outside the byte's range
            // is undefined.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
            p[3] = alpha ? (*alpha)[static_cast<size_t>(y) * w + x] : 255;
        }
    int rc = jpeg ? IMG_SaveJPG(s, file.string().c_str(), 88) : IMG_SavePNG(s, file.string().c_str());
    // Freed before the result is checked, so a failed save does not leak the surface.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(IMG_GetError());
}

}  // namespace

void writeTrackTile(int track, int tile, int density, const std::filesystem::path& file) {
    const TrackRaster& raster = rasterOf(track, density);
    const int size = 500 * density;
    // Tiles 1..4 form the top row and 5..8 the bottom one: tile 6 starts one tile right and one
    // down.
    int left = size * ((tile - 1) % 4), top = tile <= 4 ? 0 : size;
    // The seed mixes track, tile and density, so grain repeats exactly from run to run but differs
    // between tiles.
    SeededRandom noise(static_cast<uint32_t>(track * 100 + tile + 1000 * density));
    std::vector<Rgb> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] = worldColour(track, raster, left + x, top + y, noise);
    // Has to follow the ground loop, because scenery is blended over the colours already there.
    paintScenery(track, pixels, density, left, top, size);
    savePixels(pixels, size, size, file, true);
}

void writeGrassTile(int track, int density, const std::filesystem::path& file) {
    const int size = 500 * density;
    // 99 stands where a tile number would, clear of 1..8.
    SeededRandom noise(static_cast<uint32_t>(track * 100 + 99 + 1000 * density));
    std::vector<Rgb> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] =
                ringGrass(paletteOf(track).outfield, noise, (x + 0.5f) / density, (y + 0.5f) / density, static_cast<uint32_t>(track));
    savePixels(pixels, size, size, file, true);
}

void writeTrackMap(int track, const std::filesystem::path& file) {
    // 100 x 50 points at two pixels a point: each pixel covers 10 x 10 world points.
    const TrackRaster& raster = rasterOf(track, 1);
    // The raster is at density 1, so one raster pixel is one world point and kWorldW can serve as
    // the row length below.
    constexpr int kW = 200, kH = 100, kStep = kWorldW / kW;
    std::vector<Rgb> pixels(static_cast<size_t>(kW) * kH);
    std::vector<uint8_t> alpha(pixels.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Samples every second point both ways, 5 x 5 = 25 for each map pixel, which gives the
            // track soft edges.
            int drivable = 0;
            for (int sy = 0; sy < kStep; sy += 2)
                for (int sx = 0; sx < kStep; sx += 2)
                    drivable += raster.surface[static_cast<size_t>(y * kStep + sy) * kWorldW + x * kStep + sx];
            float share = drivable / 25.0f;
            size_t at = static_cast<size_t>(y) * kW + x;
            pixels[at] = blend({20, 24, 30}, {225, 228, 232}, share);
            // The map stays see-through: alpha is 110 off the track, 175 at half cover and 240 on
            // it.
            alpha[at] = static_cast<uint8_t>(110 + 130 * share);
        }
    savePixels(pixels, kW, kH, file, false, &alpha);
}

void writeTyrePuff(int track, const std::filesystem::path& file) {
    // The track's own surface, lightened: grey smoke off asphalt, tan dust off a dirt-brown one.
    const Rgb light = blend(paletteOf(track).asphalt, {238, 236, 232}, 0.6f);
    // Scales the channels from 0..255 to 0..1.
    auto colour = [&](float a) { return Color{light.r / 255, light.g / 255, light.b / 255, a}; };
    Canvas c(16, 16, 4.0f);
    // Opacity drops from 0.9 at the centre to 0.45 at 60 percent of the radius and 0 at the rim,
    // so the puff has no hard outline.
    c.fillCircle({8, 8}, 8, Paint::radial({8, 8}, 8, {{0, colour(0.9f)}, {0.6f, colour(0.45f)}, {1, colour(0)}}));
    c.savePng(file);
}

}  // namespace ct2assets
