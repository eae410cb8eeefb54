#pragma once
// The game's icon for desktop menus and launchers, at the sizes desktops look for.

#include <filesystem>

namespace ct2assets {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Writes DIR/hicolor/<n>x<n>/apps/cindertrack.png for every size; throws on failure.
void writeAppIcons(const std::filesystem::path& dir);
// The same picture for the game's own window, which sets it at start.
void writeWindowIcon(const std::filesystem::path& file);

}  // namespace ct2assets
