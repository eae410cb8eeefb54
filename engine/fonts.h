#pragma once
#include "engine/sdl_handles.h"

namespace engine {

// Texts are rasterised at this many pixels per point, so they stay sharp in a scaled-up window.
constexpr int kTextOversample = 2;

// The game's two faces (DejaVu Sans regular and bold), opened once per pixel size.
// Returns null (after one message on stderr) when the font files are missing.
TTF_Font* gameFont(bool bold, int pixelSize);
void closeGameFonts();

}  // namespace engine
