/*
 * Wraps a few SDL calls for folders, a warning box and the screen saver, so callers deal in
 * standard strings and paths.
 */
#include "engine/system.h"

#include <SDL.h>

namespace engine {

namespace {

// SDL's folder names are its own strings, freed by SDL.
std::filesystem::path takeFolder(char* folder) {
    std::filesystem::path path = folder ? folder : ".";
    // The path already holds its own copy of the characters, and SDL_free accepts the null case.
    SDL_free(folder);
    return path;
}

}  // namespace

std::filesystem::path userDataFolder(const std::string& maker, const std::string& game) {
    return takeFolder(SDL_GetPrefPath(maker.c_str(), game.c_str()));
}

std::filesystem::path programFolder() { return takeFolder(SDL_GetBasePath()); }

void showSystemWarning(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(), nullptr);
}

void allowScreenSaver(bool allowed) {
    if (allowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

}  // namespace engine
