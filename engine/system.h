#pragma once
// What the game asks of the system it runs on, outside its own window.

#include <filesystem>
#include <string>

namespace engine {

// The user's own folder for the files of `game` by `maker`, made when it is missing; "." when
// the system gives none.
std::filesystem::path userDataFolder(const std::string& maker, const std::string& game);
// The folder of the running program; "." when the system does not say.
std::filesystem::path programFolder();
// A warning in a message box of the system's own, which needs no window of the game's.
void showSystemWarning(const std::string& title, const std::string& message);
// Whether the screen may dim and the computer sleep while the game runs.
void allowScreenSaver(bool allowed);

}  // namespace engine
