/*
 * Plain value types for points, colours and 2D transforms; a transform is built with place,
 * chained with then and undone with invert.
 */
#pragma once
#include <cmath>

namespace engine {

struct Point {
    float x = 0;
    float y = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

inline constexpr Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

// A 2D affine transform: screen = (a c tx; b d ty) * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The result applies `inner` first, then this one: a shift by 10 then(scale 2) takes x = 3 to
    // 16.
    Affine then(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    bool invert(Affine& out) const {
        float det = a * d - b * c;
        // A scale of 0 on either axis cannot be undone; `out` is then left unchanged.
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }

    // Translate, then rotate (degrees, clockwise on screen), then scale.
    static Affine place(float x, float y, float rotationDeg, float sx, float sy) {
        float rad = rotationDeg * 3.14159265358979f / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // At 90 degrees (1, 0) lands on (0, sx), which is clockwise because y grows downward.
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
};

}  // namespace engine
