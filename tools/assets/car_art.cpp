/*
 * Draws a car and its soft shadow from plain shapes, laid out on a frame 150 points wide and
 * scaled to the frame the caller gives. The class index picks the body shape and the car id picks
 * the two colours, so the two choices are independent. Shapes are painted from the bottom up:
 * wheels first, then the body, then glass and trim, so the order of calls decides what stays
 * visible. The shadow repeats the outline in the same coordinates, so an outline changed in one
 * function has to be changed in the other.
 */
#include "car_art.h"

#include <array>
#include <cmath>

namespace ct2assets {
namespace {

// Indexed together with kTrim: entry n of both tables forms one livery, so they must keep the same
// length and order.
constexpr std::array<std::uint32_t, 12> kMain = {0xd62828, 0x1d4ed8, 0xf5c400, 0x16a34a, 0xf97316, 0x7c3aed,
                                                 0xfafafa, 0x111827, 0x06b6d4, 0xdb2777, 0x84cc16, 0x9a6b3f};
constexpr std::array<std::uint32_t, 12> kTrim = {0xffffff, 0xfacc15, 0x111111, 0xffffff, 0x1e293b, 0xfde047,
                                                 0xdc2626, 0xf97316, 0x0f172a, 0xffffff, 0x14532d, 0xfef3c7};

// A wheel as a rotated rectangle around its centre.
void wheel(Canvas& c, Vec2 centre, float w, float h, float turnDegrees) {
    // With y growing downwards, a positive angle swings the upper end of the wheel to the right.
    float a = turnDegrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    std::array<Vec2, 4> corners;
    // The corners go round the outline in order; swapping two would make the polygon cross itself.
    const std::array<Vec2, 4> local = {{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}};
    for (size_t i = 0; i < 4; ++i)
        corners[i] = {centre.x + local[i].x * cs - local[i].y * sn, centre.y + local[i].x * sn + local[i].y * cs};
    c.fillPolygon(corners, rgb(0x151515));
}

}  // namespace

// Ids count from 1 and repeat after twelve: id 1 gives entry 0, id 12 entry 11, and id 13 entry 0
// again. An id below 1 is outside the range, since a negative remainder becomes a huge index.
Color liveryMain(int carId) { return rgb(kMain[static_cast<size_t>((carId - 1) % 12)]); }
Color liveryTrim(int carId) { return rgb(kTrim[static_cast<size_t>((carId - 1) % 12)]); }

void drawTopDownCar(Canvas& c, Rect f, int classIndex, int carId, Steer steer) {
    const Color main = liveryMain(carId), trim = liveryTrim(carId);
    // Only the width sets the scale; f.h is not read. The late model reaches down to y = 204, so
    // the frame should be at least 1.36 times as high as it is wide. A frame 75 wide gives u =
    // 0.5, and a 60 by 170 box becomes 30 by 85.
    const float cx = f.x + f.w / 2, u = f.w / 150.0f;  // u: one point of the 150-point frame
    const float turn = steer == Steer::Left ? -22.0f : steer == Steer::Right ? 22.0f : 0.0f;
    // In both helpers x is measured from the car's centre line and y from the top of the frame, so
    // mirrored parts differ only in the sign of x. A box takes its top left corner, a wheel its
    // centre.
    auto at = [&](float x, float y) { return Vec2{cx + x * u, f.y + y * u}; };
    auto box = [&](float x, float y, float w, float h) { return Rect{cx + x * u, f.y + y * u, w * u, h * u}; };
    const Color glass = rgb(0x1f2937, 0.95f);

    switch (classIndex) {
        case 1: {  // midget: small open-wheeler with a roll cage
            // Only the front pair gets the steering angle; the rear pair stays at 0. The same
            // holds for the other open-wheel layout.
            wheel(c, at(-50, 52), 24 * u, 40 * u, turn);
            wheel(c, at(50, 52), 24 * u, 40 * u, turn);
            wheel(c, at(-54, 160), 30 * u, 46 * u, 0);
            wheel(c, at(54, 160), 30 * u, 46 * u, 0);
            c.fillRoundedRect(box(-30, 20, 60, 170), 22 * u, main);
            c.fillRoundedRect(box(-8, 20, 16, 170), 6 * u, trim);
            c.fillRoundedRect(box(-34, 95, 68, 60), 12 * u, rgb(0x2b2b2b));
            c.fillCircle(at(0, 120), 16 * u, trim);
            break;
        }
        case 2: {  // modified: open front wheels, covered rear
            wheel(c, at(-52, 40), 24 * u, 42 * u, turn);
            wheel(c, at(52, 40), 24 * u, 42 * u, turn);
            c.fillRoundedRect(box(-30, 8, 60, 80), 14 * u, main);
            // This panel spans the full rear width down to y = 202, which is why no rear wheels
            // are drawn for this class.
            c.fillRoundedRect(box(-62, 88, 124, 114), 18 * u, main);
            c.fillRoundedRect(box(-62, 150, 124, 14), 4 * u, trim);
            c.fillRoundedRect(box(-42, 92, 84, 40), 10 * u, glass);
            c.fillRoundedRect(box(-6, 8, 12, 80), 4 * u, trim);
            break;
        }
        case 3: {  // late model: full body over the wheels
            // The wheels are centred on the body's edge at x = 62 and are 16 wide, so the body
            // painted later leaves 8 points showing on each side.
            wheel(c, at(-62, 48), 16 * u, 38 * u, turn);
            wheel(c, at(62, 48), 16 * u, 38 * u, turn);
            wheel(c, at(-62, 160), 16 * u, 40 * u, 0);
            wheel(c, at(62, 160), 16 * u, 40 * u, 0);
            c.fillRoundedRect(box(-62, 6, 124, 198), 26 * u, main);
            c.fillRoundedRect(box(-50, 62, 100, 34), 10 * u, glass);
            c.fillRoundedRect(box(-46, 150, 92, 22), 8 * u, glass);
            c.fillRoundedRect(box(-62, 118, 124, 10), 3 * u, trim);
            c.fillRoundedRect(box(-20, 6, 40, 52), 8 * u, trim);
            break;
        }
        default: {  // sprint car: big top wing over an open-wheel chassis
            wheel(c, at(-50, 36), 22 * u, 38 * u, turn);
            wheel(c, at(50, 36), 22 * u, 38 * u, turn);
            // The outer edge lies at 58 + 17 = 75, exactly the side of the 150-point frame, so a
            // wider wheel would stick out of it.
            wheel(c, at(-58, 168), 34 * u, 50 * u, 0);
            wheel(c, at(58, 168), 34 * u, 50 * u, 0);
            c.fillRoundedRect(box(-40, 4, 80, 14), 4 * u, trim);  // front wing
            c.fillRoundedRect(box(-22, 14, 44, 180), 16 * u, main);
            c.fillRoundedRect(box(-66, 70, 132, 100), 10 * u, main);  // top wing
            c.fillRoundedRect(box(-66, 70, 10, 100), 3 * u, trim);
            c.fillRoundedRect(box(56, 70, 10, 100), 3 * u, trim);
            c.fillRoundedRect(box(-40, 110, 80, 20), 4 * u, trim);
            break;
        }
    }
}

// Takes no steering, so one shadow serves all three wheel positions. Each class needs the same
// case here as in drawTopDownCar, with the sprint car again as the default.
void drawCarShadow(Canvas& c, Rect f, int classIndex) {
    const float cx = f.x + f.w / 2, u = f.w / 150.0f;
    auto blob = [&](float x, float y, float w, float h, float radius) {
        c.shadowRoundedRect({cx + x * u, f.y + y * u, w * u, h * u}, radius * u, 9 * u, rgb(0x000000));
    };
    switch (classIndex) {
        case 1:
            blob(-30, 20, 60, 170, 22);
            blob(-68, 32, 136, 152, 20);
            break;
        case 2:
            blob(-30, 8, 60, 80, 14);
            blob(-64, 20, 128, 182, 18);
            break;
        case 3: blob(-68, 6, 136, 198, 26); break;
        default:
            blob(-22, 4, 44, 190, 16);
            blob(-62, 17, 124, 38, 10);
            blob(-66, 70, 132, 100, 10);
            // Matches the sprint car's rear wheels: 58 + 17 gives the half width of 75, and 168 -
            // 25 to 168 + 25 gives y from 143 to 193.
            blob(-75, 143, 150, 50, 12);
            break;
    }
}

}  // namespace ct2assets
