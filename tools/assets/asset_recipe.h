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

}  // namespace ct2assets
