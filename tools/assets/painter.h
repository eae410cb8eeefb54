#pragma once
// Anti-aliased 2D drawing for the asset generator. Shapes are given in points (the
// game's logical units); a canvas renders them at a chosen number of pixels per point
// into a floating-point buffer and saves it through SDL_image.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ct2assets {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with a separate opacity.
constexpr Color rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
            alpha};
}
Color withAlpha(Color c, float alpha);
Color mix(Color a, Color b, float t);

struct Vec2 {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    Rect inset(float by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
    Rect moved(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

struct GradientStop {
    float at;  // 0 at the gradient's start, 1 at its end
    Color color;
};

// What fills a shape: one colour, or a gradient evaluated per pixel.
class Paint {
public:
    Paint(Color solid);  // implicit on purpose: a plain colour is the usual paint
    static Paint linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    static Paint vertical(float top, float bottom, Color topColor, Color bottomColor);
    static Paint radial(Vec2 centre, float radius, std::vector<GradientStop> stops);

    Color at(Vec2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::vector<GradientStop> stops);

    Kind kind_;
    Vec2 a_{}, b_{};
    float radius_ = 0;
    std::vector<GradientStop> stops_;
};

enum class Align { Left, Centre, Right };

struct TextStyle {
    float size = 12;  // font size in points
    Color color = rgb(0xffffff);
    bool bold = true;
    Align align = Align::Centre;
    std::optional<Color> shadow;  // drop shadow one point down and right, for contrast
};

class Canvas {
public:
    Canvas(int widthPoints, int heightPoints, float pixelsPerPoint = 2.0f);

    float width() const { return widthPoints_; }
    float height() const { return heightPoints_; }

    void fill(const Paint& paint);
    void fillRect(Rect r, const Paint& paint);
    void fillRoundedRect(Rect r, float radius, const Paint& paint);
    void strokeRoundedRect(Rect r, float radius, float lineWidth, const Paint& paint);
    void fillCircle(Vec2 centre, float radius, const Paint& paint);
    void strokeCircle(Vec2 centre, float radius, float lineWidth, const Paint& paint);
    void fillPolygon(std::span<const Vec2> points, const Paint& paint);
    // A blurred copy of the shape in one colour; draw it before the shape, usually offset.
    void shadowRoundedRect(Rect r, float radius, float blur, Color color);
    void shadowCircle(Vec2 centre, float radius, float blur, Color color);

    // Draws one line of text; anchor.x is the left edge, centre or right edge as the
    // style's alignment says, anchor.y the vertical centre of the capital letters.
    void text(std::string_view utf8, Vec2 anchor, const TextStyle& style);
    float textWidth(std::string_view utf8, const TextStyle& style) const;

    // Later drawing only lands inside this rounded rectangle until clearClip().
    void clipTo(Rect r, float radius);
    void clearClip();

    // Film grain: adds seeded noise of the given strength to the colour channels.
    void addGrain(float strength, std::uint32_t seed);

    // Both throw std::runtime_error when the file cannot be written.
    void savePng(const std::filesystem::path& file) const;
    void saveJpg(const std::filesystem::path& file, int quality = 90) const;

private:
    struct Clip {
        Rect rect;
        float radius;
    };
    template <class Sdf>
    void fillShape(Rect bounds, Sdf distance, const Paint& paint, float blur);
    void blend(int px, int py, Color c, float coverage);
    float clipCoverage(Vec2 p) const;

    float widthPoints_, heightPoints_, scale_;
    int widthPixels_, heightPixels_;
    std::vector<float> pixels_;  // premultiplied RGBA, row-major
    std::optional<Clip> clip_;
};

}  // namespace ct2assets
