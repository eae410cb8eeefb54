#pragma once
// One generated file: its path relative to the output folder and how to make it.
// Each game area adds its recipes from its own recipes_<area>.cpp.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ct2assets {

struct AssetRecipe {
    std::string path;
    std::function<void(const std::filesystem::path& file)> make;  // throws on failure
};

// Shell: menu backdrop, coin header, loading cards and the shared sounds.
void addAppRecipes(std::vector<AssetRecipe>& recipes);
// Race: car sprite sheets, race numbers, heads-up display, controls, pause panel, tracks.
void addRaceRecipes(std::vector<AssetRecipe>& recipes);
// Menus: splash and consent, main menu and options, garage, track selection, race settings.
void addMenusRecipes(std::vector<AssetRecipe>& recipes);
// Class pictures of the forty-eight cars, nose to the right, in their racing liveries.
void addCarRecipes(std::vector<AssetRecipe>& recipes);
// Ad break card and race results screen: title, place cups, video icon, classification panel.
void addResultsRecipes(std::vector<AssetRecipe>& recipes);
// Online race results: the new-best banner and the Upload button.
void addGhostRecipes(std::vector<AssetRecipe>& recipes);
// The player's own ghosts, watching a race, and the order of the race lists.
void addMyGhostsRecipes(std::vector<AssetRecipe>& recipes);
// Online mode, information screen and more-games list, with the local service's list of games.
void addOnlineRecipes(std::vector<AssetRecipe>& recipes);
// Championship screens: titles, buttons, lap labels, event headings, track numbers, backings.
void addChampRecipes(std::vector<AssetRecipe>& recipes);

}  // namespace ct2assets
