/*
 * Defines the ten tracks as polygons: an outer wall, one infield inside it, a hub and a set of
 * core vertices. Each track function draws its two outlines, and withInfield derives the rest.
 * allShapes builds them together on first use, trackShape hands out references to them, and
 * onTrackSurface accepts a point that is inside the wall but outside the infield. Coordinates are
 * screen ones, with y growing downwards.
 */
#include "race/track_shape.h"

#include <array>

#include "race/outline.h"

namespace race {

namespace {

constexpr int kOvalSamples = 120;
constexpr double kSimplifyTolerance = 0.4;

// The generated outlines pass through here. The corners typed by hand for the infields of tracks 1
// and 8 skip the simplifying, so none of them is dropped and the core indices of track 1 stay
// true.
Polygon smooth(Polygon outline) { return simplified(clockwise(std::move(outline)), kSimplifyTolerance); }

// This is the mean of the vertices, not of the area, so a side with many vertices pulls it that
// way. The polygon must not be empty, as the sum is divided by its size.
Vec2 centroid(const Polygon& polygon) {
    Vec2 sum;
    for (Vec2 p : polygon) sum = sum + p;
    return sum / static_cast<double>(polygon.size());
}

// Eight vertices spread evenly round a convex outline: the central piece of its walls.
std::vector<int> evenCore(const Polygon& infield) {
    std::vector<int> core;
    const int n = static_cast<int>(infield.size());
    if (n <= 8) {
        for (int i = 0; i < n; ++i) core.push_back(i);
        return core;
    }
    // More than eight vertices give eight different indices: for 20 they are 0, 2, 5, 7, 10, 12,
    // 15 and 17.
    for (int k = 0; k < 8; ++k) core.push_back(k * n / 8);
    return core;
}

TrackShape withInfield(Polygon outer, Polygon infield, std::vector<int> core = {}) {
    TrackShape shape;
    shape.outer = std::move(outer);
    // The hub and the core are read from infield before it is moved away below.
    shape.hub = centroid(infield);
    shape.infieldCore = core.empty() ? evenCore(infield) : std::move(core);
    shape.infields.push_back(std::move(infield));
    return shape;
}

// Track 1: the classic oval. Its infield is an asymmetric octagon (long chamfers where the
// inner line leaves the turns) with a rounded cap on the left end.
TrackShape track1() {
    const Vec2 c{1000, 500};
    // The first eight corners are the octagon and the last four the cap. The core list passed to
    // withInfield names those eight by index, so a corner added among them shifts what it refers
    // to.
    Polygon infield = {
        c + Vec2{-404, -110}, c + Vec2{-310, -182}, c + Vec2{207, -182}, c + Vec2{531, -85},
        c + Vec2{531, 60},    c + Vec2{400, 182},   c + Vec2{-260, 182}, c + Vec2{-404, 95},
        c + Vec2{-426, 60},   c + Vec2{-440, 18},   c + Vec2{-442, -25}, c + Vec2{-432, -70},
    };
    Polygon outer = smooth(superOval({.cx = 1020, .cy = 500, .left = 680, .right = 705, .top = 395,
                                      .bottom = 385, .topLeft = 3.2, .topRight = 3.2,
                                      .bottomLeft = 4, .bottomRight = 3.2},
                                     kOvalSamples));
    return withInfield(std::move(outer), clockwise(infield), {0, 1, 2, 3, 4, 5, 6, 7});
}

// Track 2: a short, wide bullring with round ends.
TrackShape track2() {
    // Wall and infield share a centre, so the widths are plain differences: 230 on top (390 -
    // 160), 232 below, 255 on the left and 250 on the right.
    Polygon outer = smooth(superOval({.cx = 860, .cy = 500, .left = 600, .right = 590, .top = 390,
                                      .bottom = 392, .topLeft = 2.8, .topRight = 2.8,
                                      .bottomLeft = 3.2, .bottomRight = 2.8},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 860, .cy = 500, .left = 345, .right = 340, .top = 160,
                                        .bottom = 160, .topLeft = 2.6, .topRight = 2.6,
                                        .bottomLeft = 2.6, .bottomRight = 2.6},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 3: an egg, a long sweeping left end and a tight right one.
TrackShape track3() {
    // The corner values act as exponents: 2 would give a plain ellipse and higher ones a squarer
    // corner. So 2.3 at the top left sweeps gently, while 3.4 on the right packs the turn into
    // less length.
    Polygon outer = smooth(superOval({.cx = 1060, .cy = 500, .left = 900, .right = 570, .top = 390,
                                      .bottom = 395, .topLeft = 2.3, .topRight = 3.4,
                                      .bottomLeft = 3.0, .bottomRight = 3.4},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 1060, .cy = 500, .left = 645, .right = 330, .top = 165,
                                        .bottom = 170, .topLeft = 2.3, .topRight = 3.0,
                                        .bottomLeft = 2.6, .bottomRight = 3.0},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 4: the long oval, its ends far out towards the edges of the world.
TrackShape track4() {
    Polygon outer = smooth(superOval({.cx = 1000, .cy = 500, .left = 960, .right = 925, .top = 385,
                                      .bottom = 385, .topLeft = 4, .topRight = 4, .bottomLeft = 4,
                                      .bottomRight = 4},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 1000, .cy = 500, .left = 755, .right = 715, .top = 160,
                                        .bottom = 160, .topLeft = 5, .topRight = 5,
                                        .bottomLeft = 5, .bottomRight = 5},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 5: D-shaped, a flat back straight on top and a bowed front stretch below.
TrackShape track5() {
    // The wall and the infield have different centres, so widths follow from both: the top runs
    // from y 110 to 330, 220 wide, the bottom from 680 to 940, 260 wide.
    Polygon outer = smooth(superOval({.cx = 1000, .cy = 470, .left = 790, .right = 790, .top = 360,
                                      .bottom = 470, .topLeft = 5, .topRight = 5,
                                      .bottomLeft = 2.3, .bottomRight = 2.3},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 1000, .cy = 480, .left = 540, .right = 540, .top = 150,
                                        .bottom = 200, .topLeft = 5, .topRight = 5,
                                        .bottomLeft = 2.2, .bottomRight = 2.2},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 6: the low oval, whose bottom straight lies further down than on any other track.
TrackShape track6() {
    // The centres differ here too, by 10. The top straight spans y 85 to 310 and the bottom one
    // 766 to 938, so the bottom is narrower, 172 against 225.
    Polygon outer = smooth(superOval({.cx = 1000, .cy = 510, .left = 750, .right = 760, .top = 425,
                                      .bottom = 428, .topLeft = 3.3, .topRight = 3.3,
                                      .bottomLeft = 3.6, .bottomRight = 4},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 1000, .cy = 520, .left = 490, .right = 500, .top = 210,
                                        .bottom = 246, .topLeft = 3, .topRight = 3,
                                        .bottomLeft = 3, .bottomRight = 5},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 7: narrow all the way round.
TrackShape track7() {
    // The widths are 165 at both ends, 160 on top and 170 below.
    Polygon outer = smooth(superOval({.cx = 1000, .cy = 520, .left = 720, .right = 720, .top = 400,
                                      .bottom = 340, .topLeft = 3.5, .topRight = 3.5,
                                      .bottomLeft = 3.8, .bottomRight = 3.5},
                                     kOvalSamples));
    Polygon infield = smooth(superOval({.cx = 1000, .cy = 520, .left = 555, .right = 555, .top = 240,
                                        .bottom = 170, .topLeft = 3.5, .topRight = 3.5,
                                        .bottomLeft = 3.5, .bottomRight = 3.5},
                                       kOvalSamples));
    return withInfield(std::move(outer), std::move(infield));
}

// Track 8: the racing lines of track 1 round a square-cornered outside wall and a slim
// eight-sided infield.
TrackShape track8() {
    // With just eight corners evenCore takes them all, so no core list is passed.
    Polygon infield = {{560, 500},  {640, 372},  {1000, 345}, {1420, 378},
                       {1490, 500}, {1420, 625}, {1000, 650}, {640, 628}};
    Polygon outer = smooth(superOval({.cx = 1030, .cy = 500, .left = 690, .right = 695, .top = 393,
                                      .bottom = 385, .topLeft = 6, .topRight = 6,
                                      .bottomLeft = 6, .bottomRight = 6},
                                     kOvalSamples));
    return withInfield(std::move(outer), clockwise(infield));
}

// Track 9: a tri-oval, its front stretch bent outwards into a dogleg.
TrackShape track9() {
    // The dogleg is the corner at (1080, 975), lower than its neighbours at y 880 and 895. The
    // infield repeats the bend at (1070, 735), so the surface does not simply bulge there.
    Polygon outerControl = {{420, 108},  {1550, 108}, {1810, 300}, {1810, 660}, {1500, 880},
                            {1080, 975}, {520, 895},  {190, 660},  {190, 300}};
    Polygon infieldControl = {{620, 335},  {1380, 335}, {1560, 420}, {1560, 570}, {1330, 690},
                              {1070, 735}, {660, 670},  {450, 560},  {450, 430}};
    return withInfield(smooth(rounded(outerControl, 4)), smooth(rounded(infieldControl, 4)));
}

// Track 10: the paper clip, long straights and tight half-circle ends round a thin infield.
TrackShape track10() {
    // The two outlines share their first three values and differ in the fourth, 390 against 165,
    // so the surface keeps a width of about 225.
    Polygon outer = smooth(stadium(590, 1410, 500, 390, 48));
    Polygon infield = smooth(stadium(590, 1410, 500, 165, 32));
    return withInfield(std::move(outer), std::move(infield));
}

// The entries must stay in track order, because trackShape takes track - 1 as the index.
const std::array<TrackShape, kTrackCount>& allShapes() {
    static const std::array<TrackShape, kTrackCount> shapes = {
        track1(), track2(), track3(), track4(), track5(),
        track6(), track7(), track8(), track9(), track10()};
    return shapes;
}

}  // namespace

bool isValidTrack(int track) { return track >= 1 && track <= kTrackCount; }

const TrackShape& trackShape(int track) {
    // An unknown track gets this default shape, so callers hold a valid reference in that case
    // too.
    static const TrackShape empty;
    return isValidTrack(track) ? allShapes()[track - 1] : empty;
}

bool onTrackSurface(int track, double x, double y) {
    if (!isValidTrack(track)) return false;
    const TrackShape& shape = trackShape(track);
    Vec2 p{x, y};
    // On track 1, (1000, 225) is inside the wall and above the infield's top edge at y 318, so it
    // counts as surface; (1000, 500) is in the infield and does not.
    if (!pointInPolygon(shape.outer, p)) return false;
    for (const Polygon& island : shape.infields) {
        if (pointInPolygon(island, p)) return false;
    }
    return true;
}

}  // namespace race
