/*
 * Splits the recipe list by giving each parent folder, when first met, the next part number in
 * turn, then keeping the recipes whose folder has the wanted number.
 */
#include "asset_parts.h"

#include <filesystem>
#include <map>
#include <string>

namespace ct2assets {

std::vector<AssetRecipe> recipesOfPart(const std::vector<AssetRecipe>& recipes, int part, int parts) {
    std::map<std::string, int> partOfFolder;
    std::vector<AssetRecipe> mine;
    for (const auto& recipe : recipes) {
        const std::string folder = std::filesystem::path(recipe.path).parent_path().string();
        // The map's size before insertion picks the part: with 3 parts, the fourth new folder gets
        // 3 % 3 + 1 = 1.
        const int next = static_cast<int>(partOfFolder.size()) % parts + 1;
        if (partOfFolder.emplace(folder, next).first->second == part) mine.push_back(recipe);
    }
    return mine;
}

}  // namespace ct2assets
