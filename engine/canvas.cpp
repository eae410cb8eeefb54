#include "engine/canvas.h"

#include <SDL_image.h>

#include <cstdio>

namespace engine {

namespace {

SDL_Color toSdl(Color c, float alpha) {
    auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, std::filesystem::path assetRoot)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() {
    for (auto& [path, info] : pictures_)
        if (info.texture) SDL_DestroyTexture(info.texture);
}

const TextureInfo& Canvas::picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end()) return found->second;
    TextureInfo info;
    std::string full = (assetRoot_ / path).string();
    info.texture = IMG_LoadTexture(renderer_, full.c_str());
    if (info.texture) {
        SDL_QueryTexture(info.texture, nullptr, nullptr, &info.width, &info.height);
        SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    } else {
        std::fprintf(stderr, "cindertrack: cannot load picture %s: %s\n", full.c_str(), IMG_GetError());
    }
    return pictures_.emplace(path, info).first->second;
}

void Canvas::fillQuad(const Affine& m, float w, float h, float ax, float ay, Color color) {
    quad(m, w, h, ax, ay, nullptr, {0, 0, 1, 1}, toSdl(color, 1.0f));
}

void Canvas::texturedQuad(const Affine& m, float w, float h, float ax, float ay, SDL_Texture* texture,
                          SDL_FRect source, int texW, int texH, Color tint) {
    if (!texture || texW <= 0 || texH <= 0) return;
    SDL_FRect uv{source.x / texW, source.y / texH, source.w / texW, source.h / texH};
    quad(m, w, h, ax, ay, texture, uv, toSdl(tint, 1.0f));
}

void Canvas::quad(const Affine& m, float w, float h, float ax, float ay, SDL_Texture* texture, SDL_FRect uv,
                  SDL_Color tint) {
    float left = -ax * w, top = -ay * h;
    Point corners[4] = {m.apply({left, top}), m.apply({left + w, top}), m.apply({left + w, top + h}),
                        m.apply({left, top + h})};
    float u1 = uv.x + uv.w, v1 = uv.y + uv.h;
    SDL_Vertex v[4] = {
        {{corners[0].x, corners[0].y}, tint, {uv.x, uv.y}},
        {{corners[1].x, corners[1].y}, tint, {u1, uv.y}},
        {{corners[2].x, corners[2].y}, tint, {u1, v1}},
        {{corners[3].x, corners[3].y}, tint, {uv.x, v1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

}  // namespace engine
