#pragma once
// The generator can run as several processes at once, each writing one part of the assets
// (--part K/N), so that a build makes them on several cores.

#include <vector>

#include "asset_recipe.h"

namespace ct2assets {

// The recipes of part `part` (1 to `parts`), in their usual order. Recipes are dealt to the parts
// folder by folder, in the order the folders first appear: a track's pictures share the drawing
// of its track, which a run keeps only while it makes them one after the other.
std::vector<AssetRecipe> recipesOfPart(const std::vector<AssetRecipe>& recipes, int part, int parts);

}  // namespace ct2assets
