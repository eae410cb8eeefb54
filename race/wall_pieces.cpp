/*
 * Cuts a track's walls into convex polygons small enough for a physics fixture. Islands are split
 * into a core piece and the caps around it, or into a plain fan when no core is given. The area
 * outside the boundary is cut into sectors by rays from the hub, one for each boundary edge. The
 * pieces pass through cleaned() before they are returned.
 */
#include "race/wall_pieces.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "race/outline.h"

namespace race {

namespace {

// Removes repeated and collinear vertices, so that every piece is strictly convex.
Polygon cleaned(Polygon polygon) {
    // Erasing a vertex gives its neighbours new neighbours, so the scan restarts after each
    // removal. It stops at three vertices, the fewest a polygon can have.
    bool changed = true;
    while (changed && polygon.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Vec2 prev = polygon[(i + polygon.size() - 1) % polygon.size()];
            Vec2 next = polygon[(i + 1) % polygon.size()];
            Vec2 here = polygon[i];
            double span = length(next - prev);
            // The cross product is span times the vertex's distance from the line prev-next, so
            // the limit is relative: with a span of 100, a vertex closer than 0.0001 is dropped.
            if (length(here - prev) < 1e-6 || std::fabs(cross(here - prev, next - prev)) < 1e-6 * span * span) {
                polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
    return clockwise(std::move(polygon));
}

// Where the ray from the hub through p leaves the world rectangle.
Vec2 onWorldEdge(Vec2 hub, Vec2 p) {
    Vec2 d = p - hub;
    // The nearest side wins. From hub (1000, 500) through (1500, 600), the right side gives t = 2
    // and the bottom t = 5, so the ray leaves at (2000, 700).
    double t = 1e30;
    if (d.x > 0) t = std::min(t, (kWorldWidth - hub.x) / d.x);
    if (d.x < 0) t = std::min(t, -hub.x / d.x);
    if (d.y > 0) t = std::min(t, (kWorldHeight - hub.y) / d.y);
    if (d.y < 0) t = std::min(t, -hub.y / d.y);
    return hub + d * t;
}

double angleFrom(Vec2 hub, Vec2 p) { return std::atan2(p.y - hub.y, p.x - hub.x); }

// Angle swept going clockwise on screen (increasing atan2) from a to b, in [0, 2pi).
double sweep(double a, double b) {
    // The difference can be negative across the atan2 seam: from 3 to -3 it is -6, which wraps to
    // about 0.28.
    double s = b - a;
    while (s < 0) s += 2 * kPi;
    while (s >= 2 * kPi) s -= 2 * kPi;
    return s;
}

void appendConvexSplit(const Polygon& convex, std::vector<Polygon>& out) {
    if (convex.size() < 3) return;
    if (convex.size() <= kMaxPieceVertices) {
        out.push_back(cleaned(convex));
        return;
    }
    // Fan pieces that share the first vertex: each takes up to seven further vertices.
    std::size_t start = 1;
    // Ten vertices give the pieces 0..7 and 0, 7, 8, 9. Starting again at the previous end makes
    // neighbours share a diagonal, so no gap opens.
    while (start + 1 < convex.size()) {
        Polygon piece{convex[0]};
        std::size_t end = std::min(convex.size() - 1, start + kMaxPieceVertices - 2);
        for (std::size_t i = start; i <= end; ++i) piece.push_back(convex[i]);
        out.push_back(cleaned(piece));
        start = end;
    }
}

void appendInfield(const Polygon& island, const std::vector<int>& core, std::vector<Polygon>& out) {
    if (core.empty()) {
        appendConvexSplit(island, out);
        return;
    }
    const int n = static_cast<int>(island.size());
    Polygon corePiece;
    for (int i : core) corePiece.push_back(island[i]);
    appendConvexSplit(corePiece, out);
    for (std::size_t k = 0; k < core.size(); ++k) {
        int from = core[k];
        int to = core[(k + 1) % core.size()];
        // The modulo carries the count past the last vertex: with 12 vertices, from 10 to 1 is 3
        // steps and the cap is 10, 11, 0, 1. A gap of 1 is an edge of the island itself and
        // encloses nothing.
        int gap = (to - from + n) % n;
        if (gap < 2) continue;
        Polygon cap;
        for (int j = 0; j <= gap; ++j) cap.push_back(island[(from + j) % n]);
        appendConvexSplit(cap, out);
    }
}

void appendOuterWalls(const Polygon& outer, Vec2 hub, std::vector<Polygon>& out) {
    const std::array<Vec2, 4> corners = {Vec2{0, 0}, Vec2{kWorldWidth, 0}, Vec2{kWorldWidth, kWorldHeight},
                                         Vec2{0, kWorldHeight}};
    for (std::size_t i = 0; i < outer.size(); ++i) {
        Vec2 a = outer[i];
        Vec2 b = outer[(i + 1) % outer.size()];
        Vec2 edgeA = onWorldEdge(hub, a);
        Vec2 edgeB = onWorldEdge(hub, b);
        double angleA = angleFrom(hub, a);
        double span = sweep(angleA, angleFrom(hub, b));
        // Corners of the world inside this sector, from b's side back to a's.
        std::vector<std::pair<double, Vec2>> inside;
        for (Vec2 corner : corners) {
            double s = sweep(angleA, angleFrom(hub, corner));
            // A corner lying exactly on either ray is already there as edgeA or edgeB, hence the
            // strict comparisons.
            if (s > 0 && s < span) inside.push_back({s, corner});
        }
        std::sort(inside.begin(), inside.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
        Polygon piece{a, b, edgeB};
        for (const auto& entry : inside) piece.push_back(entry.second);
        piece.push_back(edgeA);
        out.push_back(cleaned(piece));
    }
}

}  // namespace

std::vector<Polygon> wallPieces(const TrackShape& shape) {
    std::vector<Polygon> pieces;
    for (std::size_t i = 0; i < shape.infields.size(); ++i) {
        static const std::vector<int> none;
        appendInfield(shape.infields[i], i == 0 ? shape.infieldCore : none, pieces);
    }
    if (!shape.outer.empty()) appendOuterWalls(shape.outer, shape.hub, pieces);
    return pieces;
}

}  // namespace race
