#include "track_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "race/sim/track_shape.h"
#include "seeded_random.h"

namespace ct2assets {
namespace {

constexpr int kWorldW = 2000, kWorldH = 1000;
constexpr float kLine = 3;   // white edge line on the asphalt, points
constexpr float kWall = 9;   // concrete wall band beyond the edge, points
constexpr float kBand = kLine + kWall + 4;

struct Rgb {
    float r, g, b;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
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
    return kPalettes[(track - 1) % 10];
}

// What every world point is: asphalt, wall or grass, and how far it is from the nearest edge.
struct TrackRaster {
    std::vector<uint8_t> surface;  // 1 = drivable
    std::vector<uint8_t> inInfield;
    std::vector<float> edgeDistance;
};

void spans(const race::Polygon& polygon, int y, std::vector<double>& xs) {
    double py = y + 0.5;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        race::Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        if ((a.y <= py) == (b.y <= py)) continue;
        xs.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
    }
}

void fillPolygon(const race::Polygon& polygon, std::vector<uint8_t>& mask, uint8_t value) {
    std::vector<double> xs;
    for (int y = 0; y < kWorldH; ++y) {
        xs.clear();
        spans(polygon, y, xs);
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            int from = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
            int to = std::min(kWorldW - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
            for (int x = from; x <= to; ++x) mask[static_cast<size_t>(y) * kWorldW + x] = value;
        }
    }
}

void markEdgeDistance(const race::Polygon& polygon, std::vector<float>& distance) {
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        race::Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - kBand));
        int x1 = std::min(kWorldW - 1, static_cast<int>(std::max(a.x, b.x) + kBand));
        int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - kBand));
        int y1 = std::min(kWorldH - 1, static_cast<int>(std::max(a.y, b.y) + kBand));
        race::Vec2 ab = b - a;
        double len2 = std::max(1e-9, race::dot(ab, ab));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                race::Vec2 p{x + 0.5, y + 0.5};
                double t = std::clamp(race::dot(p - a, ab) / len2, 0.0, 1.0);
                float d = static_cast<float>(race::length(p - (a + ab * t)));
                float& slot = distance[static_cast<size_t>(y) * kWorldW + x];
                slot = std::min(slot, d);
            }
    }
}

// Recipes come track by track, so keeping the last track's raster is enough.
const TrackRaster& rasterOf(int track) {
    static int cachedTrack = 0;
    static std::unique_ptr<TrackRaster> slot;
    if (slot && cachedTrack == track) return *slot;
    cachedTrack = track;
    const race::TrackShape& shape = race::trackShape(track);
    if (shape.outer.empty()) throw std::runtime_error("no such track");
    slot = std::make_unique<TrackRaster>();
    size_t n = static_cast<size_t>(kWorldW) * kWorldH;
    slot->surface.assign(n, 0);
    slot->inInfield.assign(n, 0);
    slot->edgeDistance.assign(n, 1e9f);
    fillPolygon(shape.outer, slot->surface, 1);
    for (const auto& infield : shape.infields) {
        fillPolygon(infield, slot->surface, 0);
        fillPolygon(infield, slot->inInfield, 1);
        markEdgeDistance(infield, slot->edgeDistance);
    }
    markEdgeDistance(shape.outer, slot->edgeDistance);
    return *slot;
}

Rgb grass(Rgb base, SeededRandom& noise, int x, int y) {
    // Mowing stripes and grain.
    float stripe = ((x + y) / 40) % 2 ? 1.04f : 0.96f;
    return base * (stripe + noise.bipolar() * 0.06f);
}

Rgb worldColour(int track, const TrackRaster& raster, int x, int y, SeededRandom& noise) {
    const Palette palette = paletteOf(track);
    size_t at = static_cast<size_t>(y) * kWorldW + x;
    float d = raster.edgeDistance[at];
    if (raster.surface[at]) {
        Rgb asphalt = palette.asphalt * (1.0f + noise.bipolar() * 0.07f);
        if (d < kLine) return blend(asphalt, {235, 235, 230}, std::clamp(kLine - d, 0.0f, 1.0f));
        if (d < kLine + 6) return asphalt * (0.92f + 0.08f * (d - kLine) / 6);  // rubbered edge
        return asphalt;
    }
    if (d < kWall) {
        // Concrete with a red and white band on its face, shaded towards the top.
        Rgb concrete = Rgb{196, 194, 186} * (0.9f + noise.bipolar() * 0.04f);
        bool red = ((x / 24 + y / 24) % 2) == 0;
        if (d < 3) return red ? Rgb{196, 40, 36} : Rgb{236, 236, 232};
        return concrete * (1.0f - 0.25f * (d - 3) / (kWall - 3));
    }
    Rgb base = raster.inInfield[at] ? palette.infield : palette.outfield;
    if (d < kWall + 4) return grass(base, noise, x, y) * 0.7f;  // the wall's shadow
    return grass(base, noise, x, y);
}

void savePixels(const std::vector<Rgb>& pixels, int w, int h, const std::filesystem::path& file, bool jpeg,
                const std::vector<uint8_t>* alpha = nullptr) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    auto* out = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = pixels[static_cast<size_t>(y) * w + x];
            uint8_t* p = out + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
            p[3] = alpha ? (*alpha)[static_cast<size_t>(y) * w + x] : 255;
        }
    int rc = jpeg ? IMG_SaveJPG(s, file.string().c_str(), 88) : IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(IMG_GetError());
}

}  // namespace

void writeTrackTile(int track, int tile, const std::filesystem::path& file) {
    const TrackRaster& raster = rasterOf(track);
    constexpr int kTile = 500;
    int left = kTile * ((tile - 1) % 4), top = tile <= 4 ? 0 : kTile;
    SeededRandom noise(static_cast<uint32_t>(track * 100 + tile));
    std::vector<Rgb> pixels(static_cast<size_t>(kTile) * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            pixels[static_cast<size_t>(y) * kTile + x] = worldColour(track, raster, left + x, top + y, noise);
    savePixels(pixels, kTile, kTile, file, true);
}

void writeGrassTile(int track, const std::filesystem::path& file) {
    constexpr int kTile = 500;
    SeededRandom noise(static_cast<uint32_t>(track * 100 + 99));
    std::vector<Rgb> pixels(static_cast<size_t>(kTile) * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            pixels[static_cast<size_t>(y) * kTile + x] = grass(paletteOf(track).outfield, noise, x, y);
    savePixels(pixels, kTile, kTile, file, true);
}

void writeTrackMap(int track, const std::filesystem::path& file) {
    // 100 x 50 points at two pixels a point: each pixel covers 10 x 10 world points.
    const TrackRaster& raster = rasterOf(track);
    constexpr int kW = 200, kH = 100, kStep = kWorldW / kW;
    std::vector<Rgb> pixels(static_cast<size_t>(kW) * kH);
    std::vector<uint8_t> alpha(pixels.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int drivable = 0;
            for (int sy = 0; sy < kStep; sy += 2)
                for (int sx = 0; sx < kStep; sx += 2)
                    drivable += raster.surface[static_cast<size_t>(y * kStep + sy) * kWorldW + x * kStep + sx];
            float share = drivable / 25.0f;
            size_t at = static_cast<size_t>(y) * kW + x;
            pixels[at] = blend({20, 24, 30}, {225, 228, 232}, share);
            alpha[at] = static_cast<uint8_t>(110 + 130 * share);
        }
    savePixels(pixels, kW, kH, file, false, &alpha);
}

}  // namespace ct2assets
