#include "engine/resampled_quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/resample.h"

namespace engine {

namespace {

constexpr float kCornerSteps = 16;  // a copy stands within 1/32 of a pixel of the exact place
constexpr uint64_t kPicturesKept = 2;
constexpr size_t kLeastBytes = size_t{4} << 20;

int32_t cornerSteps(float pixels) { return static_cast<int32_t>(std::lround(pixels * kCornerSteps)); }
float fromCornerSteps(int32_t count) { return static_cast<float>(count) / kCornerSteps; }

// SDL's software renderer takes a logical rectangle to pixels by scaling it and dropping the
// fraction; half a pixel further from zero lands every edge on the whole pixel meant.
float logicalEdge(int pixels, float scale) {
    return (static_cast<float>(pixels) + (pixels < 0 ? -0.5f : 0.5f)) / scale;
}

bool wholePixel(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// The first column, and row, of pixels that a shape beginning at `at` pixels covers: GL in a
// window counts a pixel centre on a left edge in, and one on a top edge out.
int firstColumn(float at) { return static_cast<int>(std::ceil(at - 0.5f)); }
int firstRow(float at) { return static_cast<int>(std::floor(at + 0.5f)); }

// A texture of `surface`'s size, ARGB, whose pixels can be read back.
SDL_Texture* readableTexture(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

bool lockPixels(SDL_Texture* texture, PixelImage& image) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &image.width, &image.height) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    image.pixels = static_cast<uint32_t*>(pixels);
    image.pitch = pitch / 4;
    return true;
}

}  // namespace

bool ResampledQuads::Key::operator==(const Key& other) const { return std::memcmp(this, &other, sizeof other) == 0; }

size_t ResampledQuads::KeyHash::operator()(const Key& k) const {
    uint32_t words[10];
    std::memcpy(words, k.part, sizeof k.part);
    std::memcpy(words + 4, k.corners, sizeof k.corners);
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (uint32_t w : words) h = (h ^ w) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

ResampledQuads::ResampledQuads(SDL_Renderer* renderer) : renderer_(renderer) {}

ResampledQuads::~ResampledQuads() {
    for (auto& [key, copy] : copies_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ResampledQuads::textureFrom(SDL_Surface* surface) {
    // Pixels of a palette or a colour key take a converted copy; all others are converted straight
    // into the texture, sparing a copy of a large picture.
    SDL_Surface* converted = nullptr;
    if (surface->format->palette || SDL_HasColorKey(surface)) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return nullptr;
        surface = converted;
    }
    SDL_Texture* texture = readableTexture(renderer_, surface->w, surface->h);
    PixelImage image;
    if (texture && lockPixels(texture, image)) {
        const int copied = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                             surface->pitch, SDL_PIXELFORMAT_ARGB8888, image.pixels, image.pitch * 4);
        SDL_UnlockTexture(texture);
        if (copied == 0) {
            SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(nextSerial_++)));
        } else {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (converted) SDL_FreeSurface(converted);
    return texture;
}

SDL_Texture* ResampledQuads::stretchedFrom(SDL_Surface* surface, int w, int h) {
    SDL_Texture* texture = readableTexture(renderer_, w, h);
    PixelImage image;
    if (!texture || !lockPixels(texture, image)) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Made smaller, as SDL stretches it for GL; made larger, sampled as GL samples it: SDL's
    // stretch leaves the last row of an enlarged picture unwritten.
    bool stretched = false;
    if (w > surface->w || h > surface->h) {
        const PixelImage from{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
        const PixelQuad whole{0, 0, static_cast<float>(w), 0, 0, static_cast<float>(h)};
        resampleQuad(from, 0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h), whole, {0, 0, w, h},
                     image);
        stretched = true;
    } else if (SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels, w, h, 32, image.pitch * 4,
                                                                        SDL_PIXELFORMAT_ARGB8888)) {
        stretched = SDL_SoftStretchLinear(surface, nullptr, pixels, nullptr) == 0;
        SDL_FreeSurface(pixels);
    }
    SDL_UnlockTexture(texture);
    if (!stretched) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(nextSerial_++)));
    return texture;
}

void ResampledQuads::beginPicture(float areaW, float areaH) {
    ++picture_;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scale_, &scaleY);
    if (scale_ <= 0) scale_ = 1;
    pixelsW_ = static_cast<int>(std::ceil(areaW * scale_));
    pixelsH_ = static_cast<int>(std::ceil(areaH * scale_));
    byteLimit_ = std::max(kLeastBytes, size_t{8} * static_cast<size_t>(pixelsW_) * static_cast<size_t>(pixelsH_));
    while (!recent_.empty() && copies_.at(recent_.back()).lastPicture + kPicturesKept < picture_) forgetOldest();
}

void ResampledQuads::forgetOldest() {
    auto found = copies_.find(recent_.back());
    if (found->second.texture) SDL_DestroyTexture(found->second.texture);
    bytes_ -= found->second.bytes;
    copies_.erase(found);
    recent_.pop_back();
}

bool ResampledQuads::draw(SDL_Texture* texture, int blendMode, const SDL_Vertex* v) {
    if (!texture) return fill(blendMode, v);
    const auto serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    SDL_ScaleMode sampling = SDL_ScaleModeLinear;
    if (serial == 0 || SDL_GetTextureScaleMode(texture, &sampling) != 0) return false;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) return false;
    const SDL_Color tint = v[0].color;
    const auto w = static_cast<float>(texW), h = static_cast<float>(texH);
    const float partX = v[0].tex_coord.x * w, partY = v[0].tex_coord.y * h;
    const float partW = (v[1].tex_coord.x - v[0].tex_coord.x) * w, partH = (v[3].tex_coord.y - v[0].tex_coord.y) * h;
    const PixelQuad exact{v[0].position.x * scale_, v[0].position.y * scale_,
                          (v[1].position.x - v[0].position.x) * scale_, (v[1].position.y - v[0].position.y) * scale_,
                          (v[3].position.x - v[0].position.x) * scale_, (v[3].position.y - v[0].position.y) * scale_};
    // A picture sampled at the nearest texel was made for the pixels it covers, to the nearest pixel.
    const float sizeSlack = sampling == SDL_ScaleModeNearest ? 1.0f : 1e-3f;
    const bool oneToOne = exact.widthY == 0 && exact.heightX == 0 && wholePixel(partX) && wholePixel(partY) &&
                          std::fabs(exact.widthX - partW) < sizeSlack &&
                          std::fabs(exact.heightY - partH) < sizeSlack && partW >= 1 && partH >= 1;
    if (sampling == SDL_ScaleModeNearest && !oneToOne) return false;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // Met one texel a pixel, the texture itself is blitted: sampled at the nearest texel, from the
    // first pixel the quad covers; filtered, only where it falls on whole pixels.
    if (oneToOne && (sampling == SDL_ScaleModeNearest || (wholePixel(exact.x) && wholePixel(exact.y)))) {
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blendMode));
        auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
        // Its pixels to the pixels the quad covers: pictures laid edge to edge leave no seam even
        // where one was made a pixel smaller than it is drawn.
        const int left = firstColumn(exact.x), top = firstRow(exact.y);
        const SDL_Rect from{whole(partX), whole(partY), whole(partW), whole(partH)};
        const int right = firstColumn(exact.x + exact.widthX), bottom = firstRow(exact.y + exact.heightY);
        blit(texture, from, {left, top, right - left, bottom - top});
        return true;
    }
    const Key key{serial,
                  {v[0].tex_coord.x, v[0].tex_coord.y, v[2].tex_coord.x, v[2].tex_coord.y},
                  {cornerSteps(exact.x), cornerSteps(exact.y), cornerSteps(exact.widthX), cornerSteps(exact.widthY),
                   cornerSteps(exact.heightX), cornerSteps(exact.heightY)}};
    const Copy& copy = copyFor(key, texture);
    if (!copy.texture) return true;
    SDL_SetTextureColorMod(copy.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(copy.texture, tint.a);
    // The copy is transparent around the quad, so even an opaque picture is blended.
    SDL_SetTextureBlendMode(copy.texture, blendMode == SDL_BLENDMODE_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    blit(copy.texture, {0, 0, copy.w, copy.h}, {copy.x, copy.y, copy.w, copy.h});
    return true;
}

// An unturned rectangle covers the pixels whose centres lie inside it (or on its left or bottom
// edge), as in a GL window; a turned one is left to SDL.
bool ResampledQuads::fill(int blendMode, const SDL_Vertex* v) {
    if (v[0].position.y != v[1].position.y || v[0].position.x != v[3].position.x) return false;
    const int left = firstColumn(std::min(v[0].position.x, v[1].position.x) * scale_);
    const int right = firstColumn(std::max(v[0].position.x, v[1].position.x) * scale_);
    const int top = firstRow(std::min(v[0].position.y, v[3].position.y) * scale_);
    const int bottom = firstRow(std::max(v[0].position.y, v[3].position.y) * scale_);
    if (right <= left || bottom <= top) return true;
    const SDL_Color c = v[0].color;
    SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{logicalEdge(left, scale_), logicalEdge(top, scale_), logicalEdge(right - left, scale_),
                         logicalEdge(bottom - top, scale_)};
    SDL_RenderFillRectF(renderer_, &rect);
    return true;
}

void ResampledQuads::blit(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to) {
    // SDL scales a blit slowly (and through a copy where it is partly off the screen), so a quad a
    // pixel larger than its texels repeats their last column and row instead; one smaller leaves
    // them out.
    const int w = std::min(from.w, to.w), h = std::min(from.h, to.h);
    if (w <= 0 || h <= 0) return;
    auto copy = [&](int fromX, int fromY, int toX, int toY, int copyW, int copyH) {
        const SDL_Rect part{fromX, fromY, copyW, copyH};
        const SDL_FRect onto{logicalEdge(toX, scale_), logicalEdge(toY, scale_), logicalEdge(copyW, scale_),
                             logicalEdge(copyH, scale_)};
        SDL_RenderCopyF(renderer_, texture, &part, &onto);
    };
    copy(from.x, from.y, to.x, to.y, w, h);
    const int lastX = from.x + from.w - 1, lastY = from.y + from.h - 1;
    for (int x = w; x < to.w; ++x) copy(lastX, from.y, to.x + x, to.y, 1, h);
    for (int y = h; y < to.h; ++y) copy(from.x, lastY, to.x, to.y + y, w, 1);
    for (int y = h; y < to.h; ++y)
        for (int x = w; x < to.w; ++x) copy(lastX, lastY, to.x + x, to.y + y, 1, 1);
}

const ResampledQuads::Copy& ResampledQuads::copyFor(const Key& key, SDL_Texture* source) {
    auto found = copies_.find(key);
    if (found != copies_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        found->second.lastPicture = picture_;
        return found->second;
    }
    const int32_t* c = key.corners;
    const PixelQuad quad{fromCornerSteps(c[0]), fromCornerSteps(c[1]), fromCornerSteps(c[2]),
                         fromCornerSteps(c[3]), fromCornerSteps(c[4]), fromCornerSteps(c[5])};
    const PixelBox box = pixelsCovered(quad, pixelsW_, pixelsH_);
    Copy copy;
    copy.x = box.x, copy.y = box.y, copy.w = box.w, copy.h = box.h;
    copy.lastPicture = picture_;
    PixelImage from, to;
    if (box.w > 0 && box.h > 0 && lockPixels(source, from)) {
        copy.texture = readableTexture(renderer_, box.w, box.h);
        if (copy.texture && lockPixels(copy.texture, to)) {
            const auto w = static_cast<float>(from.width), h = static_cast<float>(from.height);
            resampleQuad(from, key.part[0] * w, key.part[1] * h, (key.part[2] - key.part[0]) * w,
                         (key.part[3] - key.part[1]) * h, quad, box, to);
            SDL_UnlockTexture(copy.texture);
            copy.bytes = static_cast<size_t>(box.w) * static_cast<size_t>(box.h) * 4;
        } else if (copy.texture) {
            SDL_DestroyTexture(copy.texture);
            copy.texture = nullptr;
        }
        SDL_UnlockTexture(source);
    }
    while (!recent_.empty() && bytes_ + copy.bytes > byteLimit_) forgetOldest();
    bytes_ += copy.bytes;
    recent_.push_front(key);
    copy.recent = recent_.begin();
    return copies_.emplace(key, copy).first->second;
}

}  // namespace engine
