#include "engine/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/platform.h"
#include "engine/resampled_quads.h"

namespace engine {

namespace {

constexpr float kContentW = 480, kContentH = 320;
// Objects about 1% opaque are there to take touches; blending them over the whole screen would
// cost a full layer of pixels for a change nobody sees.
constexpr Uint8 kInvisibleAlpha = 3;

// Clamps each channel before rounding it to the nearest byte, so values outside 0..1 cannot wrap:
// 0.5 gives 127.5 + 0.5 = 128, and 1.3 gives 255.
SDL_Color toSdl(Color c, float alpha) {
    auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

bool everyPixelOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    // The conversion gives four bytes per pixel with alpha last, whatever the file's own layout,
    // which is what the test on x * 4 + 3 relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Answering "not opaque" on failure costs some blending but still draws correctly.
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

// Fills the picture's visible rows per column; leaves them empty when every texel is visible (or
// the picture is too tall to count its rows in 16 bits).
void findShownTexels(SDL_Surface* surface, TextureInfo& info) {
    if (!surface->format->Amask || surface->h > 65535) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    std::vector<uint16_t> from(static_cast<size_t>(rgba->w), 0), to(static_cast<size_t>(rgba->w), 0);
    bool anyHidden = false;
    for (int x = 0; x < rgba->w; ++x) {
        int first = -1, last = -1;
        for (int y = 0; y < rgba->h; ++y) {
            const Uint8 alpha = static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            if (alpha != 255) anyHidden = true;
            if (alpha == 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        if (first < 0) continue;
        from[static_cast<size_t>(x)] = static_cast<uint16_t>(first);
        to[static_cast<size_t>(x)] = static_cast<uint16_t>(last + 1);
    }
    SDL_FreeSurface(rgba);
    if (!anyHidden) return;
    info.shownFrom = std::move(from);
    info.shownTo = std::move(to);
}

// "images/car1.png" at density 2 is "images/car1@2x.png".
std::string denser(const std::string& path, int density) {
    auto dot = path.rfind('.');
    // A dot followed by a slash belongs to a folder name, so "a.b/car" becomes "a.b/car@2x" rather
    // than being split inside the folder.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) dot = path.size();
    return path.substr(0, dot) + "@" + std::to_string(density) + "x" + path.substr(dot);
}

}  // namespace

struct Canvas::QuadLook {
    SDL_FRect uv;
    SDL_Color tint;
    SDL_BlendMode blend;
};

struct Canvas::Quads {
    struct Quad {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        SDL_Vertex v[4];
        bool operator==(const Quad& other) const {
            return texture == other.texture && blend == other.blend && std::memcmp(v, other.v, sizeof v) == 0;
        }
    };
    std::vector<Quad> now, last;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
};

Canvas::Canvas(SDL_Renderer* renderer, std::filesystem::path assetRoot)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)), quads_(std::make_unique<Quads>()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        resampled_ = std::make_unique<ResampledQuads>(renderer_);
    chooseDensity();
}

Canvas::~Canvas() {
    for (auto* kept : {&pictures_, &fitted_})
        for (auto& [path, info] : *kept)
            if (info.texture) SDL_DestroyTexture(info.texture);
}

SDL_Texture* Canvas::textureFrom(SDL_Surface* surface) {
    return resampled_ ? resampled_->textureFrom(surface) : SDL_CreateTextureFromSurface(renderer_, surface);
}

// The densest pictures that the renderer's pixels per content point call for: a 960 x 640
// window takes the 2x pictures, 1280 x 800 and more the 3x ones.
void Canvas::chooseDensity() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    float pixelsPerPoint = std::min(w / kContentW, h / kContentH);
    int density = pixelsPerPoint > 2.25f ? 3 : pixelsPerPoint > 1.25f ? 2 : 1;
    if (density == density_) return;
    density_ = density;
    for (auto* kept : {&pictures_, &fitted_}) {
        for (auto& [path, info] : *kept)
            if (info.texture) SDL_DestroyTexture(info.texture);
        kept->clear();
    }
    quads_->last.clear();
}

const TextureInfo& Canvas::picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end()) {
        found->second.lastPicture = pictureNumber_;
        return found->second;
    }
    if (stillComing(path)) return notYet_;
    TextureInfo info;
    info.lastPicture = pictureNumber_;
    const std::filesystem::path file = densestFile(path);
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (surface) {
        info.opaque = everyPixelOpaque(surface);
        findShownTexels(surface, info);
        info.texture = textureFrom(surface);
        SDL_FreeSurface(surface);
    }
    if (info.texture) {
        SDL_QueryTexture(info.texture, nullptr, nullptr, &info.width, &info.height);
        SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    } else {
        std::fprintf(stderr, "cindertrack: cannot load picture %s: %s\n", file.string().c_str(), IMG_GetError());
    }
    return pictures_.emplace(path, info).first->second;
}

// A picture of the files that a web page fetches after the start is drawn as nothing until they
// are there, and only then loaded and kept; on the desktop every file is there from the start.
bool Canvas::stillComing(const std::string& path) const {
    std::error_code missing;
    return !std::filesystem::exists(assetRoot_ / path, missing) && !laterFilesHere();
}

std::filesystem::path Canvas::densestFile(const std::string& path) const {
    for (int d = density_; d >= 2; --d) {
        std::filesystem::path variant = assetRoot_ / denser(path, d);
        std::error_code ignored;
        if (std::filesystem::exists(variant, ignored)) return variant;
    }
    return assetRoot_ / path;
}

const TextureInfo* Canvas::fittedPicture(const std::string& path, const Affine& m, float w, float h) {
    constexpr float kTurned = 1e-4f;
    if (std::fabs(m.b) > kTurned || std::fabs(m.c) > kTurned || m.a <= 0 || m.d <= 0) return nullptr;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0) return nullptr;
    const float pixelsPerPoint = static_cast<float>(outW) / areaW_;
    const int pixelW = static_cast<int>(std::lround(m.a * w * pixelsPerPoint));
    const int pixelH = static_cast<int>(std::lround(m.d * h * pixelsPerPoint));
    if (pixelW <= 0 || pixelH <= 0 || pixelW > 4096 || pixelH > 4096) return nullptr;
    auto found = fitted_.find(path);
    if (found != fitted_.end() && found->second.width == pixelW && found->second.height == pixelH) {
        found->second.lastPicture = pictureNumber_;
        return found->second.texture ? &found->second : nullptr;
    }
    if (found != fitted_.end()) {
        if (found->second.texture) SDL_DestroyTexture(found->second.texture);
        fitted_.erase(found);
        quads_->last.clear();
    }
    if (stillComing(path)) return nullptr;
    TextureInfo info = makeFitted(path, pixelW, pixelH);
    info.lastPicture = pictureNumber_;
    const TextureInfo& kept = fitted_.emplace(path, info).first->second;
    return kept.texture ? &kept : nullptr;
}

// The densest file of the picture, bilinearly resampled to pixelW x pixelH once. Where a GPU
// draws, a copy larger than the file (the picture enlarged) would cost more memory than it saves
// drawing, so the picture is then drawn from its file as it is (a null texture, remembered for
// that size); SDL's software renderer would resample that many pixels for every picture, so it
// takes the larger copy.
TextureInfo Canvas::makeFitted(const std::string& path, int pixelW, int pixelH) {
    TextureInfo info;
    info.width = pixelW;
    info.height = pixelH;
    SDL_Surface* loaded = IMG_Load(densestFile(path).string().c_str());
    if (!loaded) return info;
    const bool fits = everyPixelOpaque(loaded) && (resampled_ || (pixelW <= loaded->w && pixelH <= loaded->h));
    SDL_Surface* source = fits ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!source) return info;
    if (resampled_) {
        info.texture = resampled_->stretchedFrom(source, pixelW, pixelH);
    } else {
        SDL_Surface* resampled = SDL_CreateRGBSurfaceWithFormat(0, pixelW, pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (resampled && SDL_SoftStretchLinear(source, nullptr, resampled, nullptr) == 0)
            info.texture = SDL_CreateTextureFromSurface(renderer_, resampled);
        if (resampled) SDL_FreeSurface(resampled);
    }
    SDL_FreeSurface(source);
    if (!info.texture) return info;
    info.opaque = true;
    SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeNearest);
    return info;
}

void Canvas::releasePicturesUnusedSince(uint64_t since) {
    for (auto it = fitted_.begin(); it != fitted_.end();) {
        if (it->second.lastPicture < since) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = fitted_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastPicture < since) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    quads_->last.clear();  // a released texture's address may come back for another picture
}

void Canvas::beginPicture() {
    chooseDensity();
    ++pictureNumber_;
    quads_->now.clear();
}

bool Canvas::finishPicture(bool evenUnchanged) {
    bool unchanged = !remade_ && quads_->now == quads_->last;
    remade_ = false;
    if (unchanged && !evenUnchanged) return false;
    send();
    std::swap(quads_->now, quads_->last);
    return true;
}

// Runs of quads with one texture and one blend mode go to the renderer in one call. On SDL's
// software renderer, quads are drawn one by one instead, from resampled copies (see ResampledQuads).
void Canvas::send() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (resampled_) resampled_->beginPicture(areaW_, areaH_);
    const std::vector<Quads::Quad>& quads = quads_->now;
    std::vector<SDL_Vertex>& vertices = quads_->batchVertices;
    std::vector<int>& indices = quads_->batchIndices;
    for (size_t start = 0; start < quads.size();) {
        const Quads::Quad& q = quads[start];
        if (resampled_ && resampled_->draw(q.texture, q.blend, q.v)) {
            ++start;
            continue;
        }
        size_t end = start;
        const Quads::Quad& first = q;
        vertices.clear();
        indices.clear();
        // Whether a textured quad is resampled depends on its texture alone, so the rest of its run
        // is not; an untextured one, on its shape, so it goes alone.
        while (end < quads.size() && quads[end].texture == first.texture && quads[end].blend == first.blend &&
               (first.texture || end == start)) {
            int base = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), std::begin(quads[end].v), std::end(quads[end].v));
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
            ++end;
        }
        if (first.texture) SDL_SetTextureBlendMode(first.texture, first.blend);
        else SDL_SetRenderDrawBlendMode(renderer_, first.blend);
        SDL_RenderGeometry(renderer_, first.texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        start = end;
    }
}

void Canvas::fillQuad(const Affine& m, float w, float h, float ax, float ay, Color color) {
    const SDL_Color tint = toSdl(color, 1.0f);
    quad(m, w, h, ax, ay, nullptr, {{0, 0, 1, 1}, tint, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND});
}

void Canvas::texturedQuad(const Affine& m, float w, float h, float ax, float ay, SDL_Texture* texture,
                          TexelRect source, int texW, int texH, Color tint, bool opaque, bool additive) {
    if (!texture || texW <= 0 || texH <= 0) return;
    SDL_FRect uv{source.x / texW, source.y / texH, source.w / texW, source.h / texH};
    const SDL_Color sdlTint = toSdl(tint, 1.0f);
    const SDL_BlendMode blend = additive                          ? SDL_BLENDMODE_ADD
                                : opaque && sdlTint.a == 255 ? SDL_BLENDMODE_NONE
                                                              : SDL_BLENDMODE_BLEND;
    quad(m, w, h, ax, ay, texture, {uv, sdlTint, blend});
}

void Canvas::pictureQuad(const Affine& m, float w, float h, float ax, float ay, const TextureInfo& picture,
                         TexelRect source, Color tint, bool additive) {
    if (!picture.texture || source.w <= 0 || source.h <= 0) return;
    TexelRect part = source;
    const auto columns = static_cast<int>(picture.shownFrom.size());
    const bool wholeColumns = source.y <= 0 && source.y + source.h >= static_cast<float>(picture.height);
    if (columns == picture.width && wholeColumns) {
        // Visible texels spread to the texels beside them under filtering: one more on each side.
        const int begin = std::max(0, static_cast<int>(std::floor(source.x)));
        const int end = std::min(columns, static_cast<int>(std::ceil(source.x + source.w)));
        int left = end, right = begin, top = picture.height, bottom = 0;
        for (int x = begin; x < end; ++x) {
            const auto at = static_cast<size_t>(x);
            if (picture.shownFrom[at] >= picture.shownTo[at]) continue;
            left = std::min(left, x);
            right = x + 1;
            top = std::min(top, static_cast<int>(picture.shownFrom[at]));
            bottom = std::max(bottom, static_cast<int>(picture.shownTo[at]));
        }
        if (left >= right) return;  // nothing visible in this part of the picture
        const float x0 = std::max(source.x, static_cast<float>(left - 1));
        const float x1 = std::min(source.x + source.w, static_cast<float>(right + 1));
        const float y0 = std::max(source.y, static_cast<float>(top - 1));
        const float y1 = std::min(source.y + source.h, static_cast<float>(bottom + 1));
        part = {x0, y0, x1 - x0, y1 - y0};
    }
    // The part keeps its place: its anchor moves by what was left out before it.
    const float partW = w * part.w / source.w, partH = h * part.h / source.h;
    const float partAx = (ax * w - w * (part.x - source.x) / source.w) / partW;
    const float partAy = (ay * h - h * (part.y - source.y) / source.h) / partH;
    texturedQuad(m, partW, partH, partAx, partAy, picture.texture, part, picture.width, picture.height, tint,
                 picture.opaque && !additive, additive);
}

void Canvas::quad(const Affine& m, float w, float h, float ax, float ay, SDL_Texture* texture, const QuadLook& look) {
    const auto& [uv, tint, blend] = look;
    if (tint.a <= kInvisibleAlpha) return;
    float left = -ax * w, top = -ay * h;
    Point corners[4] = {m.apply({left, top}), m.apply({left + w, top}), m.apply({left + w, top + h}),
                        m.apply({left, top + h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= areaW_ || minY >= areaH_) return;
    float u1 = uv.x + uv.w, v1 = uv.y + uv.h;
    Quads::Quad q{texture, blend,
           {{{corners[0].x, corners[0].y}, tint, {uv.x, uv.y}},
            {{corners[1].x, corners[1].y}, tint, {u1, uv.y}},
            {{corners[2].x, corners[2].y}, tint, {u1, v1}},
            {{corners[3].x, corners[3].y}, tint, {uv.x, v1}}}};
    quads_->now.push_back(q);
}

}  // namespace engine
