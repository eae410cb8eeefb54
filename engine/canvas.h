#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/geometry.h"

namespace engine {

struct TextureInfo {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Draws the display tree onto one SDL renderer (a window's or an offscreen surface's).
// Owns the textures loaded from the asset folder, keyed by path.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, std::filesystem::path assetRoot);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    const std::filesystem::path& assetRoot() const { return assetRoot_; }

    // Texture of an asset picture, loaded once; a missing file gives a null texture and one warning.
    const TextureInfo& picture(const std::string& path);

    void fillQuad(const Affine& toScreen, float w, float h, float ax, float ay, Color color);
    void texturedQuad(const Affine& toScreen, float w, float h, float ax, float ay, SDL_Texture* texture,
                      SDL_FRect source, int texW, int texH, Color tint);

private:
    void quad(const Affine& toScreen, float w, float h, float ax, float ay, SDL_Texture* texture, SDL_FRect uv,
              SDL_Color tint);

    SDL_Renderer* renderer_;
    std::filesystem::path assetRoot_;
    std::map<std::string, TextureInfo> pictures_;
};

}  // namespace engine
