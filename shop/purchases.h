#pragma once
#include <string>

#include "engine/storage_box.h"

namespace shop {

constexpr int kUpgradePrice = 5000;
constexpr int kUpgradeValue = 10;  // what a bought upgrade adds to its rating for one race

// Price in coins of car `carId` (1..12) of class index `classIndex` (1..4): the car's base price
// plus (class index - 1) x car id x 3,000. Cars 1 and 2 of the midget cars cost nothing.
int carPrice(int classIndex, int carId);
// The stored owned flag of a car: "Cars" + class index + car id, e.g. "Cars312".
std::string ownedKey(int classIndex, int carId);
bool ownsCar(const engine::StorageBox& scores, int classIndex, int carId);

enum class Purchase {
    Bought,
    NotEnoughCoins,  // nothing changed
    AlreadyOwned,    // nothing changed, nothing charged
    NotForSale,      // no such car or upgrade; nothing changed
    NotSaved,        // the disk refused the save; the purchase was undone and nothing charged
};

// Both store the lowered `Coins` together with what was bought and make them durable in one
// save, so the box never holds the one without the other.
Purchase buyCar(engine::StorageBox& scores, int classIndex, int carId);
// `upgradeKey` is "EngineUpgrade" or "TyreUpgrade"; an upgrade already at 10 counts as owned.
Purchase buyUpgrade(engine::StorageBox& scores, const std::string& upgradeKey);

}  // namespace shop
