#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/sdl_handles.h"

namespace engine {

// Draws quads on SDL's software renderer as a GPU draws them: SDL samples turned and
// scaled triangles at the nearest texel, which leaves steps along the edges of turned pictures, so
// a quad that does not meet its texels one to one is drawn instead from a copy resampled with
// linear filtering to the very pixels it covers, blended one texel a pixel.
//
// Copies are kept for the next pictures, found by the texture and where the quad's corners fall
// to a sixteenth of a pixel: a picture that stands still (a text, an icon, a car on the grid) is
// resampled once, one that moves each time it moves. A copy that two pictures in a row did not
// draw is given up, and the least recently drawn first whenever they would hold more than two
// screenfuls.
class ResampledQuads {
public:
    explicit ResampledQuads(SDL_Renderer* renderer);
    ~ResampledQuads();
    ResampledQuads(const ResampledQuads&) = delete;
    ResampledQuads& operator=(const ResampledQuads&) = delete;

    // A texture whose pixels a copy can be made from: ask only this one for textures it made.
    SDL_Texture* textureFrom(SDL_Surface* surface);
    // Such a texture of w x h pixels, `surface` (32-bit ARGB) stretched onto it with linear filtering.
    SDL_Texture* stretchedFrom(SDL_Surface* surface, int w, int h);

    // Reads the renderer's pixels per logical point for the quads of the next picture, whose
    // logical area is areaW x areaH points.
    void beginPicture(float areaW, float areaH);
    // Draws a quad (corners in the order top-left, top-right, bottom-right, bottom-left of its
    // texture rectangle, `blendMode` an SDL_BlendMode) through a resampled copy, or straight from
    // the texture where it meets it one texel a pixel, or, without a texture, as a filled
    // rectangle; false, drawing nothing, for a texture that textureFrom did not make, one sampled
    // at the nearest texel but not one texel a pixel, or a turned quad without a texture.
    bool draw(SDL_Texture* texture, int blendMode, const SDL_Vertex* corners);

    size_t bytesHeld() const { return bytes_; }

private:
    struct Key {
        uint64_t texture;  // the serial number given by textureFrom
        float part[4];       // texture rectangle, as fractions of the texture
        int32_t corners[6];  // top-left corner, width side, height side; sixteenths of a pixel
        bool operator==(const Key& other) const;  // bit for bit, as the hash reads it
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;  // null: the quad covers no pixel
        int x = 0, y = 0, w = 0, h = 0;  // pixels covered
        size_t bytes = 0;
        uint64_t lastPicture = 0;
        std::list<Key>::iterator recent;
    };
    const Copy& copyFor(const Key& key, SDL_Texture* source);
    bool fill(int blendMode, const SDL_Vertex* corners);
    // Texels `from` onto the pixels `to`, one to one; a pixel more or less than the texels at an edge
    // repeats or leaves out the texels there.
    void blit(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to);
    void forgetOldest();

    SDL_Renderer* renderer_;
    uint64_t nextSerial_ = 1;
    uint64_t picture_ = 0;
    float scale_ = 1;
    int pixelsW_ = 0, pixelsH_ = 0;
    size_t byteLimit_ = 0;
    size_t bytes_ = 0;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::list<Key> recent_;  // most recently drawn first
};

}  // namespace engine
