#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sdl_handles.h"

namespace engine {

class Canvas;
class Group;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    int id = 0;  // 0 is the mouse; fingers and scripted touches have their own ids
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;            // content coordinates (480 x 320)
    float xStart = 0, yStart = 0;  // where this touch began
};

struct TapEvent {
    float x = 0, y = 0;
};

// Anything that can be shown: position, rotation (degrees, clockwise), scale, opacity, visibility
// and an anchor (0..1 of its own size, 0.5 = centred). Objects hold touch and tap handlers; a handler
// that returns true stops the event from reaching objects below.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;

    float x = 0, y = 0;
    float rotation = 0;
    float xScale = 1, yScale = 1;
    float alpha = 1;
    bool isVisible = true;
    float anchorX = 0.5f, anchorY = 0.5f;
    std::string name;  // a label for tests and debugging
    // The mouse pointer rests on it: the runtime sets this on the topmost control that takes taps
    // under the pointer, and pictures and rectangles then draw lit up (unless drawn translucent,
    // as a disabled control is).
    bool hovered = false;

    std::function<bool(const TouchEvent&)> onTouch;
    std::function<bool(const TapEvent&)> onTap;

    Group* parent() const { return parent_; }
    void removeSelf();
    void setScale(float s) { xScale = yScale = s; }

    // Size of the object's own content, before scaling.
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }

    Affine localTransform() const { return Affine::place(x, y, rotation, xScale, yScale); }
    Affine contentTransform() const;  // from this object's frame to content coordinates
    Point toContent(Point local) const { return contentTransform().apply(local); }
    // Whether an opaque-enough, visible part of this object lies under a content point.
    virtual bool hits(Point content) const;
    bool shownOnScreen() const;  // visible with non-zero opacity, all the way up the tree

    virtual void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const = 0;

protected:
    bool hitsOwnBox(Point content) const;

private:
    friend class Group;
    Group* parent_ = nullptr;
};

class Group : public DisplayObject {
public:
    Group() { anchorX = anchorY = 0; }
    // A child that outlives its group (another owner keeps it) is left with no parent.
    ~Group() override { clear(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    template <class T, class... Args>
    std::shared_ptr<T> make(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        insert(object);
        return object;
    }
    void insert(const std::shared_ptr<DisplayObject>& child);  // on top; moves it from its old group
    void insertAt(size_t index, const std::shared_ptr<DisplayObject>& child);
    void remove(DisplayObject* child);
    void clear();
    void toFront(DisplayObject* child);
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }

    bool hits(Point content) const override;
    void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const override;

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

class Rect : public DisplayObject {
public:
    Rect(float w, float h, Color fill = {1, 1, 1, 1}) : w(w), h(h), fill(fill) {}
    float w, h;
    Color fill;
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;

    float width() const override { return w; }
    float height() const override { return h; }
    void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const override;
};

// A picture from the asset folder, drawn at the size given (whatever its pixel size).
class Image : public DisplayObject {
public:
    Image(std::string path, float w, float h) : path(std::move(path)), w(w), h(h) {}
    std::string path;
    float w, h;
    // An opaque picture that stays at one size on screen, not turned (the ground): drawn from a
    // copy resampled once to the pixels it covers, when that copy is no larger than its file.
    bool fittedToPixels = false;

    float width() const override { return w; }
    float height() const override { return h; }
    void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const override;
};

// A sheet of equal frames laid out left to right in one row.
struct SpriteSheet {
    std::string path;
    int frameWidth = 0;   // in points of the sheet's own layout
    int frameHeight = 0;
    int frameCount = 1;
};

struct SpriteSequence {
    std::string name;
    int start = 1;  // first frame, counted from 1
    int count = 1;
};

class Sprite : public DisplayObject {
public:
    Sprite(SpriteSheet sheet, std::vector<SpriteSequence> sequences);
    // Selects a named sequence and shows its first frame; an unknown name is ignored.
    void setSequence(const std::string& name);
    void setFrame(int frameInSequence);  // counted from 1
    const std::string& sequence() const { return sequence_; }
    int frame() const { return frame_; }  // frame of the sheet being shown, counted from 1

    float width() const override { return static_cast<float>(sheet_.frameWidth); }
    float height() const override { return static_cast<float>(sheet_.frameHeight); }
    void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const override;

private:
    SpriteSheet sheet_;
    std::vector<SpriteSequence> sequences_;
    std::string sequence_;
    int frame_ = 1;
};

enum class TextAlign { Left, Center, Right };

// A line (or, with a wrap width, a block) of text in the game font. `size` is in points.
class Text : public DisplayObject {
public:
    Text(std::string text, float size, Color color = {1, 1, 1, 1}, bool bold = false);
    ~Text() override;

    void setText(std::string text);
    const std::string& text() const { return text_; }
    void setColor(Color color);
    void setWrapWidth(float width, TextAlign align = TextAlign::Left);

    float width() const override;
    float height() const override;
    void draw(Canvas& canvas, const Affine& parentToScreen, float parentAlpha) const override;

private:
    void invalidate();
    void measure() const;

    std::string text_;
    float size_;
    Color color_;
    bool bold_;
    float wrapWidth_ = 0;
    TextAlign align_ = TextAlign::Left;
    mutable bool measured_ = false;
    mutable float w_ = 0, h_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    mutable SDL_Renderer* textureOwner_ = nullptr;
    mutable int texW_ = 0, texH_ = 0;
};

}  // namespace engine
