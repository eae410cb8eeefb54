#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sdl_handles.h"

namespace engine {

// A rectangle of a texture, in its pixels.
struct TexelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct TextureInfo {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;        // every pixel fully opaque: drawn without blending
    uint64_t lastPicture = 0;   // the last picture that drew it
    // For each column of texels, the first row with a visible texel and one past the last
    // (equal: none visible); empty when every texel is visible.
    std::vector<uint16_t> shownFrom, shownTo;
};

// Draws the display tree onto one SDL renderer (a window's or an offscreen surface's) whose
// logical size is what the screen shows (see ScreenShape).
//
// A picture is collected first and sent to the renderer only when it differs from the last one,
// so a screen where nothing moved costs no drawing. Quads wholly off the content area are dropped,
// opaque ones are drawn without blending, and runs of quads from one texture go in one call.
// On SDL's software renderer, textured quads are drawn from copies resampled as a GPU samples them
// (see ResampledQuads).
//
// Asset pictures are loaded once and kept until released. Each picture may come in denser
// variants, "name@2x.png" and "name@3x.png"; the one that suits the renderer's pixels per content
// point is loaded, falling back to a less dense one and to the plain file.
class ResampledQuads;

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, std::filesystem::path assetRoot);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // A texture of the surface's pixels for this canvas to draw.
    SDL_Texture* textureFrom(SDL_Surface* surface);
    const std::filesystem::path& assetRoot() const { return assetRoot_; }

    // Texture of an asset picture at the density in use; a missing file gives a null texture and
    // one warning.
    const TextureInfo& picture(const std::string& path);
    // An opaque picture drawn unturned through `toScreen` at w x h points, resampled once to the
    // pixels it covers and sampled one texel a pixel; made again when that size changes. Null
    // when the picture has transparent pixels, is turned or, where a GPU draws, is drawn larger
    // than its densest file: draw `picture` instead.
    const TextureInfo* fittedPicture(const std::string& path, const Affine& toScreen, float w, float h);
    int density() const { return density_; }
    size_t picturesLoaded() const { return pictures_.size() + fitted_.size(); }
    // Destroys the textures of pictures that no picture drew since picture number `since`.
    void releasePicturesUnusedSince(uint64_t since);
    uint64_t pictureNumber() const { return pictureNumber_; }

    // The logical size of the renderer: quads wholly outside it are dropped.
    void setArea(float width, float height) { areaW_ = width, areaH_ = height; }

    void beginPicture();
    // Sends the collected picture to the renderer (after clearing it to black) unless it equals
    // the last one sent and `evenUnchanged` is false. Returns whether it was sent.
    bool finishPicture(bool evenUnchanged);
    // A texture that the next picture uses was made anew (a text changed): draw even if the
    // quads look the same as before.
    void textureRemade() { remade_ = true; }

    // Draws `source` (texels) of an asset picture on w x h points, only the part of it that has
    // visible texels: the wholly transparent margins of a sprite or an icon draw nothing, so
    // leaving them out saves blending them and gives the same picture.
    void pictureQuad(const Affine& toScreen, float w, float h, float ax, float ay, const TextureInfo& picture,
                     TexelRect source, Color tint, bool additive = false);
    void fillQuad(const Affine& toScreen, float w, float h, float ax, float ay, Color color);
    // `additive` adds the picture's light to what lies below instead of covering it.
    void texturedQuad(const Affine& toScreen, float w, float h, float ax, float ay, SDL_Texture* texture,
                      TexelRect source, int texW, int texH, Color tint, bool opaque = false, bool additive = false);

private:
    struct QuadLook;  // texture part, tint and blend mode, in SDL's terms
    struct Quads;     // this picture's quads, the last picture's and the buffers that send them
    void quad(const Affine& toScreen, float w, float h, float ax, float ay, SDL_Texture* texture, const QuadLook& look);
    void chooseDensity();
    bool stillComing(const std::string& path) const;
    std::filesystem::path densestFile(const std::string& path) const;
    TextureInfo makeFitted(const std::string& path, int pixelW, int pixelH);
    void send();

    SDL_Renderer* renderer_;
    std::filesystem::path assetRoot_;
    std::map<std::string, TextureInfo> pictures_;
    std::map<std::string, TextureInfo> fitted_;  // by path; a null texture: cannot be fitted
    const TextureInfo notYet_;  // a picture whose file is still on its way
    int density_ = 0;
    uint64_t pictureNumber_ = 0;
    std::unique_ptr<Quads> quads_;
    std::unique_ptr<ResampledQuads> resampled_;  // on SDL's software renderer only
    bool remade_ = false;
    float areaW_ = 480, areaH_ = 320;
};

}  // namespace engine
