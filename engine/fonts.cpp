/*
 * Keeps one open font per pair of weight and pixel size, and owns them all: gameFont opens on
 * first request and closeGameFonts ends every pointer it handed out.
 */
#include "engine/fonts.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <utility>

namespace engine {

namespace {

std::map<std::pair<bool, int>, TTF_Font*>& openFonts() {
    static std::map<std::pair<bool, int>, TTF_Font*> fonts;
    return fonts;
}

}  // namespace

TTF_Font* gameFont(bool bold, int pixelSize) {
    auto key = std::make_pair(bold, pixelSize);
    auto& fonts = openFonts();
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "cindertrack: cannot start the font renderer: %s\n", TTF_GetError());
        // The null is stored too, so asking again for this key neither retries nor repeats the
        // message.
        return fonts.emplace(key, nullptr).first->second;
    }
    const char* file = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                            : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TTF_Font* font = TTF_OpenFont(file, pixelSize);
    if (!font) std::fprintf(stderr, "cindertrack: cannot open font %s: %s\n", file, TTF_GetError());
    return fonts.emplace(key, font).first->second;
}

void closeGameFonts() {
    for (auto& [key, font] : openFonts())
        if (font) TTF_CloseFont(font);
    // Drops the closed pointers and the remembered failures, so a later gameFont opens afresh.
    openFonts().clear();
}

}  // namespace engine
