/*
 * Rasterises shapes and text into a premultiplied floating-point RGBA buffer and writes it out as
 * PNG or JPEG. A shape is described by a signed distance in points, negative inside; fillShape
 * turns that distance into coverage for each pixel, asks the Paint for the colour there and hands
 * both to blend. Text takes its coverage from SDL_ttf glyph bitmaps instead, but passes through
 * the same clip and blend. Drawing is painter's order, so later calls cover earlier ones and a
 * clip affects only what is drawn while it is set. Rounding to 8 bits happens only on saving,
 * which leaves the canvas unchanged.
 */
#include "painter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "seeded_random.h"

namespace ct2assets {
namespace {

// Both fonts are loaded from these absolute paths, so they must be installed there; otherwise the
// first text call that needs one throws.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

// Measures from an inner rectangle shrunk by the radius on every side, then subtracts the radius
// to round the corners. Outside it the hypotenuse counts; inside it the nearer side does. At the
// centre of a 20 by 10 rectangle with radius 0, qx is -10 and qy is -5, so the result is -5.
float roundedRectDistance(Vec2 p, Rect r, float radius) {
    // Limits the radius to half the shorter side, so the inner rectangle cannot turn inside out:
    // 20 on a height of 28 becomes 14.
    radius = std::min({radius, r.w / 2, r.h / 2});
    const Vec2 c = r.centre();
    const float qx = std::abs(p.x - c.x) - (r.w / 2 - radius);
    const float qy = std::abs(p.y - c.y) - (r.h / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float circleDistance(Vec2 p, Vec2 centre, float radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

// Signed distance to a simple polygon: nearest edge, sign by the even-odd crossing rule.
float polygonDistance(Vec2 p, std::span<const Vec2> v) {
    // Distances are compared squared, which leaves a single square root for the end.
    float best = dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        // Clamping the projection keeps the nearest point on the edge itself rather than on its
        // endless line.
        const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        best = std::min(best, dot(b, b));
        // One comparison includes equality and the other does not, so a ray through a shared
        // vertex counts once and horizontal edges never flip the sign. Both edge directions are
        // handled, so points may run clockwise or anticlockwise.
        const bool above = p.y >= v[i].y;
        const bool below = p.y < v[j].y;
        const bool left = e.x * w.y > e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(best);
}

// Needs at least one point; fillPolygon has already insisted on three.
Rect polygonBounds(std::span<const Vec2> points) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Fonts stay open for the whole run; SDL_ttf is started on first use.
class FontCache {
public:
    // Built on the first call and destroyed at program exit. If the constructor throws, the next
    // call tries again.
    static FontCache& instance() {
        static FontCache cache;
        return cache;
    }

    // The key is the size in pixels, so the same point size on canvases of different scale opens
    // separate fonts. The cache owns the returned font and callers must not close it. A failed
    // open throws before anything is stored.
    TTF_Font* font(bool bold, int pixelSize) {
        const auto key = std::make_pair(bold, pixelSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize);
        if (!font) throw std::runtime_error(std::string("cannot open font: ") + TTF_GetError());
        fonts_[key] = font;
        return font;
    }

    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~FontCache() {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        TTF_Quit();
    }

private:
    FontCache() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    }
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Blends opacity along with colour. t is not clamped, so values outside 0 to 1 extrapolate.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A solid paint is a single stop at 0; at() leaves t at 0 for it and returns that stop at once.
Paint::Paint(Color solid) : kind_(Kind::Solid), stops_{{0, solid}} {}

Paint::Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::vector<GradientStop> stops)
    : kind_(kind), a_(a), b_(b), radius_(radius), stops_(std::move(stops)) {
    // at() reads the first and last stop without checking, so an empty list must be refused here.
    if (stops_.empty()) throw std::invalid_argument("a gradient needs at least one stop");
}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
    return Paint(Kind::Linear, from, to, 0, std::move(stops));
}

// Both ends share x = 0, so only the height of a point matters: from 0 to 400, a point at y = 100
// gets t = 0.25.
Paint Paint::vertical(float top, float bottom, Color topColor, Color bottomColor) {
    return linear({0, top}, {0, bottom}, {{0, topColor}, {1, bottomColor}});
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<GradientStop> stops) {
    return Paint(Kind::Radial, centre, centre, radius, std::move(stops));
}

// Turns the point into a position t along the gradient, then mixes the two stops around it. Stops
// must be in ascending order. Positions before the first or past the last stop take that stop's
// colour. With stops at 0.55 and 1, t = 0.775 gives an even mix.
Color Paint::at(Vec2 p) const {
    float t = 0;
    if (kind_ == Kind::Linear) {
        const Vec2 axis = b_ - a_;
        // The lower bound avoids dividing by zero when both ends coincide; the radial case guards
        // its radius likewise.
        t = dot(p - a_, axis) / std::max(dot(axis, axis), 1e-6f);
    } else if (kind_ == Kind::Radial) {
        t = std::hypot(p.x - a_.x, p.y - a_.y) / std::max(radius_, 1e-6f);
    }
    if (t <= stops_.front().at) return stops_.front().color;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        // Two stops at the same position make a hard edge: the earlier colour applies up to and
        // including it, the later one beyond.
        if (t <= stops_[i].at) {
            const float span = stops_[i].at - stops_[i - 1].at;
            return mix(stops_[i - 1].color, stops_[i].color,
                       span > 0 ? (t - stops_[i - 1].at) / span : 1.0f);
        }
    }
    return stops_.back().color;
}

// The buffer starts fully transparent. Its size is computed from the pixel dimensions, so those
// members must stay declared before pixels_. At 2 pixels per point, 300 by 150 points become 600
// by 300 pixels.
Canvas::Canvas(int widthPoints, int heightPoints, float pixelsPerPoint)
    : widthPoints_(static_cast<float>(widthPoints)),
      heightPoints_(static_cast<float>(heightPoints)),
      scale_(pixelsPerPoint),
      widthPixels_(static_cast<int>(std::lround(widthPoints * pixelsPerPoint))),
      heightPixels_(static_cast<int>(std::lround(heightPoints * pixelsPerPoint))),
      pixels_(static_cast<std::size_t>(widthPixels_) * heightPixels_ * 4, 0.0f) {
    if (widthPixels_ <= 0 || heightPixels_ <= 0) throw std::invalid_argument("empty canvas");
}

// Lays a colour with ordinary, not premultiplied, channels over the stored pixel. There is no
// bounds check, so callers must pass a pixel inside the canvas. White at half opacity over opaque
// black gives 0.5 in each colour channel and alpha 1.
void Canvas::blend(int px, int py, Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    float* d = &pixels_[(static_cast<std::size_t>(py) * widthPixels_ + px) * 4];
    const float keep = 1 - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

// Softens the clip edge over one pixel just as shapes are; without a clip everything counts fully.
float Canvas::clipCoverage(Vec2 p) const {
    if (!clip_) return 1;
    return clamp01(0.5f - roundedRectDistance(p, clip_->rect, clip_->radius) * scale_);
}

// Every shape goes through here: coverage comes from the signed distance in pixels, which
// gives one pixel of anti-aliasing, or a smooth ramp of +-blur points for shadows.
template <class Sdf>
void Canvas::fillShape(Rect bounds, Sdf distance, const Paint& paint, float blur) {
    // Blur and anti-aliasing reach past the shape's own bounds, so the scanned area grows by the
    // blur plus two pixels.
    const float margin = blur + 2 / scale_;
    // Limiting the range to the canvas keeps blend's index valid. A shape wholly outside leaves an
    // empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((bounds.x - margin) * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((bounds.y - margin) * scale_)));
    const int x1 = std::min(widthPixels_,
                            static_cast<int>(std::ceil((bounds.x + bounds.w + margin) * scale_)));
    const int y1 = std::min(heightPixels_,
                            static_cast<int>(std::ceil((bounds.y + bounds.h + margin) * scale_)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Samples at the pixel's centre, converted back to points.
            const Vec2 p{(px + 0.5f) / scale_, (py + 0.5f) / scale_};
            const float d = distance(p);
            // On the outline coverage is one half either way. At 2 pixels per point, a sharp shape
            // 0.1 points outside gets 0.5 - 0.2 = 0.3. With a blur of 2, a pixel 1 point outside
            // gets about 0.16. Zero blur needs its own branch because smoothstep cannot take equal
            // edges.
            float coverage = blur > 0 ? 1 - smoothstep(-blur, blur, d) : clamp01(0.5f - d * scale_);
            coverage *= clipCoverage(p);
            if (coverage > 0) blend(px, py, paint.at(p), coverage);
        }
    }
}

// Goes through the shape path, so an active clip limits it too.
void Canvas::fill(const Paint& paint) {
    fillRect({0, 0, widthPoints_, heightPoints_}, paint);
}

void Canvas::fillRect(Rect r, const Paint& paint) {
    fillRoundedRect(r, 0, paint);
}

void Canvas::fillRoundedRect(Rect r, float radius, const Paint& paint) {
    fillShape(
        r, [&](Vec2 p) { return roundedRectDistance(p, r, radius); }, paint, 0);
}

void Canvas::strokeRoundedRect(Rect r, float radius, float lineWidth, const Paint& paint) {
    // The line is centred on the rectangle inset by half its width, so it stays inside r.
    const Rect centreLine = r.inset(lineWidth / 2);
    // Shrinking the radius with the inset keeps the line's corners concentric with those of r:
    // radius 14 and width 1 give 13.5.
    const float lineRadius = std::max(radius - lineWidth / 2, 0.0f);
    fillShape(
        r,
        [&](Vec2 p) {
            // The absolute value measures from the centre line to either side, which turns the
            // filled shape into a band.
            return std::abs(roundedRectDistance(p, centreLine, lineRadius)) - lineWidth / 2;
        },
        paint, 0);
}

void Canvas::fillCircle(Vec2 centre, float radius, const Paint& paint) {
    fillShape(
        {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius},
        [&](Vec2 p) { return circleDistance(p, centre, radius); }, paint, 0);
}

// Unlike the rectangle's stroke, this line straddles the radius, so the bounds must grow by half
// its width: radius 13 and width 1.5 cover 12.25 to 13.75.
void Canvas::strokeCircle(Vec2 centre, float radius, float lineWidth, const Paint& paint) {
    const float outer = radius + lineWidth / 2;
    fillShape(
        {centre.x - outer, centre.y - outer, 2 * outer, 2 * outer},
        [&](Vec2 p) { return std::abs(circleDistance(p, centre, radius)) - lineWidth / 2; }, paint,
        0);
}

void Canvas::fillPolygon(std::span<const Vec2> points, const Paint& paint) {
    if (points.size() < 3) throw std::invalid_argument("a polygon needs three points");
    fillShape(
        polygonBounds(points), [&](Vec2 p) { return polygonDistance(p, points); }, paint, 0);
}

// The plain bounds are enough because fillShape widens them by the blur itself. The fade is
// centred on the outline, so it also reaches inward.
void Canvas::shadowRoundedRect(Rect r, float radius, float blur, Color color) {
    fillShape(
        r, [&](Vec2 p) { return roundedRectDistance(p, r, radius); }, color, blur);
}

void Canvas::shadowCircle(Vec2 centre, float radius, float blur, Color color) {
    fillShape(
        {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius},
        [&](Vec2 p) { return circleDistance(p, centre, radius); }, color, blur);
}

// Measures at the same rounded pixel size that text() draws with, then converts to points, so
// layouts match the drawn result. Keep the two size calculations identical.
float Canvas::textWidth(std::string_view utf8, const TextStyle& style) const {
    TTF_Font* font =
        FontCache::instance().font(style.bold, static_cast<int>(std::lround(style.size * scale_)));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0)
        throw std::runtime_error(std::string("cannot measure text: ") + TTF_GetError());
    return static_cast<float>(w) / scale_;
}

void Canvas::text(std::string_view utf8, Vec2 anchor, const TextStyle& style) {
    // The shadow is drawn first so that the text lands on top. Clearing the copy's own shadow ends
    // the recursion after one step.
    if (style.shadow) {
        TextStyle shadowStyle = style;
        shadowStyle.color = *style.shadow;
        shadowStyle.shadow.reset();
        text(utf8, {anchor.x + 1, anchor.y + 1}, shadowStyle);
    }
    TTF_Font* font =
        FontCache::instance().font(style.bold, static_cast<int>(std::lround(style.size * scale_)));
    // The glyphs are rendered in white because only their alpha is used; the style's colour is
    // applied when blending.
    SurfacePtr rendered(
        TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), {255, 255, 255, 255}));
    if (!rendered) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    // This format fixes the byte order as R, G, B, A on every platform, which lets the loop below
    // read alpha at offset 3.
    SurfacePtr glyphs(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!glyphs) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());

    int minX = 0, maxX = 0, minY = 0, capHeight = 0, advance = 0;
    // The top of a capital H above the baseline serves as the capital height. Placing the baseline
    // half of it below the anchor centres capitals vertically: anchor 33 at scale 2 with a capital
    // height of 40 puts it at 66 + 20 = 86.
    TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &capHeight, &advance);
    const float widthPx = static_cast<float>(glyphs->w);
    float left = anchor.x * scale_;
    if (style.align == Align::Centre) left -= widthPx / 2;
    if (style.align == Align::Right) left -= widthPx;
    const float baseline = anchor.y * scale_ + capHeight / 2.0f;
    const int ox = static_cast<int>(std::lround(left));
    // The bitmap's top row lies one font ascent above the baseline.
    const int oy = static_cast<int>(std::lround(baseline - TTF_FontAscent(font)));

    for (int y = 0; y < glyphs->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        const auto* row = static_cast<const std::uint8_t*>(glyphs->pixels) + y * glyphs->pitch;
        for (int x = 0; x < glyphs->w; ++x) {
            const int px = ox + x, py = oy + y;
            // Text running off the canvas is cut here, as blend does not check.
            if (px < 0 || py < 0 || px >= widthPixels_ || py >= heightPixels_) continue;
            const float coverage = row[x * 4 + 3] / 255.0f;
            if (coverage <= 0) continue;
            blend(px, py, style.color,
                  coverage * clipCoverage({(px + 0.5f) / scale_, (py + 0.5f) / scale_}));
        }
    }
}

// Replaces any earlier clip; clips do not nest.
void Canvas::clipTo(Rect r, float radius) {
    clip_ = Clip{r, radius};
}

void Canvas::clearClip() {
    clip_.reset();
}

// One random value per pixel shifts all three channels equally, so the grain changes brightness
// rather than hue. It is scaled by alpha and clamped to it, because a premultiplied channel may
// not exceed its alpha; transparent pixels stay untouched. The clip is ignored.
void Canvas::addGrain(float strength, std::uint32_t seed) {
    SeededRandom random(seed);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float n = random.bipolar() * strength * pixels_[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            pixels_[i + c] = std::clamp(pixels_[i + c] + n, 0.0f, pixels_[i + 3]);
    }
}

namespace {

// Rounds the float image to 8 bits with ordered dithering, which keeps dark gradients
// free of visible bands.
SurfacePtr toSurface(const std::vector<float>& pixels, int w, int h) {
    // Each cell becomes a threshold between 0 and 1 added before rounding down. A level of 10.25
    // reaches 11 in the four cells holding 12 to 15 and stays 10 in the other twelve, which
    // averages 10.25.
    static constexpr float kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const float* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const float alpha = clamp01(p[3]);
            const float dither = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
            for (int c = 0; c < 3; ++c) {
                // PNG stores colours without premultiplication, so alpha is divided out; fully
                // transparent pixels become black instead of dividing by zero.
                const float straight = alpha > 0 ? clamp01(p[c] / alpha) : 0.0f;
                row[x * 4 + c] = static_cast<std::uint8_t>(
                    std::min(255.0f, std::floor(straight * 255 + dither)));
            }
            // Alpha is rounded without dithering, so even opacity stays even.
            row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return surface;
}

}  // namespace

void Canvas::savePng(const std::filesystem::path& file) const {
    SurfacePtr surface = toSurface(pixels_, widthPixels_, heightPixels_);
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

void Canvas::saveJpg(const std::filesystem::path& file, int quality) const {
    SurfacePtr surface = toSurface(pixels_, widthPixels_, heightPixels_);
    // JPEG has no alpha channel. The conversion drops it without blending over a background, so
    // pictures saved this way should be opaque.
    SurfacePtr opaque(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!opaque) throw std::runtime_error(std::string("cannot convert picture: ") + SDL_GetError());
    if (IMG_SaveJPG(opaque.get(), file.string().c_str(), quality) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace ct2assets
