/*
 * Places, draws and hit-tests a tree of display objects and keeps the parent links between them.
 * Drawing runs from the root down: each group multiplies its transform and opacity into those it
 * was given and hands them to its children in list order, so later children lie on top. Leaf
 * objects turn the result into quads on the canvas. Hit tests go the other way, climbing parent
 * links to map a content point back into an object's own frame. Text builds its size and texture
 * lazily and throws both away when something they depend on changes.
 */
#include "engine/display.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/fonts.h"

namespace engine {

namespace {

// How much light a control under the mouse pointer gets: its picture added once more over itself
// at this opacity.
constexpr float kHoverGlow = 0.28f;

}  // namespace

// The parent may hold the last reference, so this object can be destroyed before the call returns;
// a caller that goes on using it must hold its own shared pointer.
void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(this);
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // Each ancestor is put on the outside of what is gathered so far, so the object's own
    // transform acts first and the root's last, the same order that draw builds from the top down.
    for (const Group* g = parent_; g; g = g->parent()) m = g->localTransform().then(m);
    return m;
}

bool DisplayObject::shownOnScreen() const {
    for (const DisplayObject* o = this; o; o = o->parent())
        if (!o->isVisible || o->alpha <= 0) return false;
    return true;
}

bool DisplayObject::hitsOwnBox(Point content) const {
    Affine inverse;
    // A transform that can't be inverted, such as one with a zero scale, leaves no area to hit.
    if (!contentTransform().invert(inverse)) return false;
    Point local = inverse.apply(content);
    // The local origin is the anchor point, not a corner: a width of 100 with anchorX 0.5 spans
    // -50 to 50. Both edges count as inside.
    float left = -anchorX * width(), top = -anchorY * height();
    return local.x >= left && local.x <= left + width() && local.y >= top && local.y <= top + height();
}

bool DisplayObject::hits(Point content) const { return shownOnScreen() && hitsOwnBox(content); }

void Group::insert(const std::shared_ptr<DisplayObject>& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const std::shared_ptr<DisplayObject>& child) {
    if (!child || child.get() == this) return;
    auto keep = child;  // the old parent may hold the last reference
    if (keep->parent_) keep->parent_->remove(keep.get());
    keep->parent_ = this;
    // The index is limited only after the child has left its old group, which may be this one.
    // Moving a child of a three-child group to index 3 finds two left, so it is placed at 2, the
    // end.
    children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), keep);
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    // The parent link is cleared before this because erasing may destroy the child.
    children_.erase(it);
}

void Group::clear() {
    // Children that other owners keep alive would otherwise point to a group they no longer belong
    // to.
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

void Group::toFront(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Holds the child alive between erase and push_back; its parent link stays as it is.
    auto keep = *it;
    children_.erase(it);
    children_.push_back(keep);
}

// A group has no box of its own here: it is hit only where one of its children is, so an empty
// group never is.
bool Group::hits(Point content) const {
    if (!shownOnScreen()) return false;
    return std::any_of(children_.begin(), children_.end(), [&](auto& c) { return c->hits(content); });
}

void Group::draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const {
    if (!isVisible || alpha <= 0) return;
    Affine m = parentToScreen.then(localTransform());
    // Opacity multiplies down the tree: a child at 0.5 in a group at 0.5 is drawn at 0.25.
    float a = parentAlpha * alpha;
    for (auto& child : children_) child->draw(canvas, m, a);
}

void Rect::draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const {
    if (!isVisible || alpha <= 0) return;
    Affine m = parentToScreen.then(localTransform());
    float a = parentAlpha * alpha;
    Color f = fill;
    f.a *= a;
    if (f.a > 0) canvas.fillQuad(m, w, h, anchorX, anchorY, f);
    // The glow needs full combined opacity, so a rectangle faded by itself or by a group doesn't
    // light up. The fill's own alpha isn't counted.
    if (hovered && a >= 1) canvas.fillQuad(m, w, h, anchorX, anchorY, {1, 1, 1, kHoverGlow / 2});
    if (strokeWidth > 0 && stroke.a > 0) {
        Color s = stroke;
        s.a *= a;
        float left = -anchorX * w, top = -anchorY * h, sw = strokeWidth;
        auto edge = [&](float ex, float ey, float ew, float eh) {
            canvas.fillQuad(m.then(Affine::place(ex, ey, 0, 1, 1)), ew, eh, 0, 0, s);
        };
        // The outline lies inside the box, and the side strips leave out the corners so that a
        // translucent stroke isn't blended twice there. For a 100 x 40 box with a stroke of 2, top
        // and bottom are 100 x 2 and the sides 2 x 36.
        edge(left, top, w, sw);
        edge(left, top + h - sw, w, sw);
        edge(left, top + sw, sw, h - 2 * sw);
        edge(left + w - sw, top + sw, sw, h - 2 * sw);
    }
}

void Image::draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const {
    if (!isVisible || alpha <= 0) return;
    const Affine m = parentToScreen.then(localTransform());
    const TextureInfo* fitted = fittedToPixels ? canvas.fittedPicture(path, m, w, h) : nullptr;
    // A null fitted copy means this picture can't be drawn that way, so the ordinary texture takes
    // over.
    const TextureInfo& tex = fitted ? *fitted : canvas.picture(path);
    if (!tex.texture) return;
    TexelRect all{0, 0, static_cast<float>(tex.width), static_cast<float>(tex.height)};
    canvas.pictureQuad(m, w, h, anchorX, anchorY, tex, all, {1, 1, 1, parentAlpha * alpha});
    if (hovered && parentAlpha * alpha >= 1)
        canvas.pictureQuad(m, w, h, anchorX, anchorY, tex, all, {1, 1, 1, kHoverGlow}, true);
}

Sprite::Sprite(SpriteSheet sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    // Without sequences the sheet's frame 1 stays shown, and setFrame finds nothing to change.
    if (!sequences_.empty()) setSequence(sequences_.front().name);
}

void Sprite::setSequence(const std::string& name) {
    for (auto& s : sequences_) {
        if (s.name != name) continue;
        sequence_ = name;
        // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in
        // order even for a frame count of 0.
        frame_ = std::clamp(s.start, 1, std::max(1, sheet_.frameCount));
        return;
    }
}

void Sprite::setFrame(int frameInSequence) {
    for (auto& s : sequences_) {
        if (s.name != sequence_) continue;
        // Out-of-range numbers stop at the sequence's ends rather than wrapping. With start 5 and
        // count 4, asking for frame 6 gives k = 4 and sheet frame 8, if the sheet has that many.
        int k = std::clamp(frameInSequence, 1, std::max(1, s.count));
        frame_ = std::clamp(s.start + k - 1, 1, std::max(1, sheet_.frameCount));
    }
}

void Sprite::draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const {
    if (!isVisible || alpha <= 0 || sheet_.frameWidth <= 0 || sheet_.frameHeight <= 0) return;
    const TextureInfo& tex = canvas.picture(sheet_.path);
    if (!tex.texture) return;
    // The frames stand in one row. The sheet's pixels may be a multiple of its layout in points,
    // each side rounded to whole pixels on its own, so a frame's pixels come from the picture:
    // scaling both sides by the width's ratio can reach past the picture's last row (the sprint
    // cars' sheets then drew nothing).
    const int columns = std::max(1, sheet_.frameCount);
    // Kept as a float because the width need not divide evenly. A 300-texel picture of 4 frames
    // gives 75 each, so frame 3 starts at texel 150.
    const float frameW = static_cast<float>(tex.width) / static_cast<float>(columns);
    const TexelRect source{static_cast<float>((frame_ - 1) % columns) * frameW, 0, frameW, static_cast<float>(tex.height)};
    canvas.pictureQuad(parentToScreen.then(localTransform()), width(), height(), anchorX, anchorY, tex, source,
                       {1, 1, 1, parentAlpha * alpha});
}

Text::Text(std::string text, float size, Color color, bool bold)
    : text_(std::move(text)), size_(size), color_(color), bold_(bold) {}

Text::~Text() { invalidate(); }

// Drops the measured size along with the texture, so the next width, height or draw call works
// from the current settings.
void Text::invalidate() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    measured_ = false;
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void Text::setColor(Color color) {
    color_ = color;
    invalidate();
}

void Text::setWrapWidth(float width, TextAlign align) {
    wrapWidth_ = width;
    align_ = align;
    invalidate();
}

void Text::measure() const {
    if (measured_) return;
    // Set before the font is fetched, so a failure leaves the size at 0 and isn't tried again
    // until the text is invalidated.
    measured_ = true;
    w_ = h_ = 0;
    TTF_Font* font = gameFont(bold_, static_cast<int>(std::lround(size_ * kTextOversample)));
    if (!font) return;
    if (wrapWidth_ > 0) {
        w_ = wrapWidth_;
        // The block is rendered just to learn its height, then discarded. Empty text is measured
        // as a space so that it still has a line's height.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text_.empty() ? " " : text_.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth_ * kTextOversample));
        if (s) {
            h_ = static_cast<float>(s->h) / kTextOversample;
            SDL_FreeSurface(s);
        }
        return;
    }
    // An empty single line has no width but keeps the font's height.
    int w = 0, h = TTF_FontHeight(font);
    if (!text_.empty()) TTF_SizeUTF8(font, text_.c_str(), &w, &h);
    w_ = static_cast<float>(w) / kTextOversample;
    h_ = static_cast<float>(h) / kTextOversample;
}

float Text::width() const {
    measure();
    return w_;
}

float Text::height() const {
    measure();
    return h_;
}

void Text::draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const {
    if (!isVisible || alpha <= 0 || text_.empty()) return;
    // An SDL texture belongs to the renderer that made it, so drawing on another canvas needs a
    // new one.
    if (!texture_ || textureOwner_ != canvas.renderer()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        TTF_Font* font = gameFont(bold_, static_cast<int>(std::lround(size_ * kTextOversample)));
        if (!font) return;
        // Glyphs are rendered white because the tint multiplies them: white takes on the text
        // colour exactly.
        SDL_Color white{255, 255, 255, 255};
        // SDL_ttf keeps the alignment on the font, so it must be set before the block is rendered.
        if (wrapWidth_ > 0) TTF_SetFontWrappedAlign(font, align_ == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                                          : align_ == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                       : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* s = wrapWidth_ > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white,
                                                                         static_cast<Uint32>(wrapWidth_ * kTextOversample))
                                        : TTF_RenderUTF8_Blended(font, text_.c_str(), white);
        if (!s) return;
        texture_ = canvas.textureFrom(s);
        canvas.textureRemade();
        texW_ = s->w;
        texH_ = s->h;
        SDL_FreeSurface(s);
        // With the texture still null, the next draw tries again.
        if (!texture_) return;
        textureOwner_ = canvas.renderer();
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    float w = static_cast<float>(texW_) / kTextOversample, h = static_cast<float>(texH_) / kTextOversample;
    if (wrapWidth_ > 0) w = wrapWidth_;
    TexelRect all{0, 0, static_cast<float>(texW_), static_cast<float>(texH_)};
    float drawnW = wrapWidth_ > 0 ? static_cast<float>(texW_) / kTextOversample : w;
    Affine m = parentToScreen.then(localTransform());
    // A wrapped block keeps its layout width; its lines are aligned inside it by the renderer.
    float shiftX = 0;
    // The rendered block can be narrower than the wrap width. At a wrap width of 200 and 150
    // drawn, centring shifts it by 25 and right alignment by 50.
    if (wrapWidth_ > 0 && drawnW < w) {
        if (align_ == TextAlign::Center) shiftX = (w - drawnW) / 2;
        else if (align_ == TextAlign::Right) shiftX = w - drawnW;
    }
    // The anchor is applied here, against the layout width, and the quad then gets anchor 0;
    // anchoring the narrower quad itself would move the block.
    Affine at = m.then(Affine::place(-anchorX * w + shiftX, -anchorY * h, 0, 1, 1));
    Color tint = color_;
    tint.a *= parentAlpha * alpha;
    canvas.texturedQuad(at, drawnW, h, 0, 0, texture_, all, texW_, texH_, tint);
}

}  // namespace engine
