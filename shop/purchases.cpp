/*
 * Prices the cars and carries out purchases against the stored settings. Both buy functions ask in
 * the same order whether the thing is for sale, whether it is already owned and whether the coins
 * reach. They then hand one list of new values and one of the values before to a shared commit
 * step. No state is kept here: balance and ownership are read from the caller's box at each call.
 */
#include "shop/purchases.h"

#include "game/stored_settings.h"
#include "race/car_classes.h"

#include <array>
#include <utility>
#include <vector>

namespace shop {

namespace {

// Indexed by car id minus 1. An entry left out would still compile and price that car's base at 0.
constexpr std::array<int, race::kCarsPerClass> kBasePrices = {0,     0,     5000,  9000,  15000, 22000,
                                                              35000, 43000, 55000, 65000, 80000, 95000};

bool validCar(int classIndex, int carId) {
    return classIndex >= 1 && classIndex <= race::kClassCount && race::isValidCarId(carId);
}

double balance(const engine::StorageBox& scores) { return game::numberSetting(scores, game::settings::Coins); }

using Changes = std::vector<std::pair<game::SettingKey, engine::BoxValue>>;

// Stores every change, then saves once. When the save is refused the values as they were go back
// (`undo`), so the game goes on showing exactly what the disk holds.
Purchase commit(engine::StorageBox& scores, const Changes& changes, const Changes& undo) {
    for (const auto& [key, value] : changes) game::store(scores, key, value);
    if (scores.save()) return Purchase::Bought;
    for (const auto& [key, value] : undo) game::store(scores, key, value);
    return Purchase::NotSaved;
}

}  // namespace

int carPrice(int classIndex, int carId) {
    if (!validCar(classIndex, carId)) return 0;
    // Class 3, car 4 costs 9000 + 2 * 4 * 3000 = 33000; class 1 adds nothing.
    return kBasePrices[static_cast<size_t>(carId - 1)] + (classIndex - 1) * carId * 3000;
}

std::string ownedKey(int classIndex, int carId) {
    return game::settings::Cars(classIndex, carId).name;
}

bool ownsCar(const engine::StorageBox& scores, int classIndex, int carId) {
    return game::flagSetting(scores, game::settings::Cars(classIndex, carId));
}

Purchase buyCar(engine::StorageBox& scores, int classIndex, int carId) {
    if (!validCar(classIndex, carId)) return Purchase::NotForSale;
    if (ownsCar(scores, classIndex, carId)) return Purchase::AlreadyOwned;
    double coins = balance(scores);
    int price = carPrice(classIndex, carId);
    // A price equal to the balance still buys and leaves 0 coins.
    if (price > coins) return Purchase::NotEnoughCoins;
    const game::SettingKey owned = game::settings::Cars(classIndex, carId);
    const game::SettingKey balanceKey = game::settings::Coins;
    // The undo list can name false outright, because an owned car has already been turned away
    // above.
    return commit(scores, {{owned, true}, {balanceKey, coins - price}}, {{owned, false}, {balanceKey, coins}});
}

Purchase buyUpgrade(engine::StorageBox& scores, const std::string& upgradeKey) {
    using game::settings::EngineUpgrade, game::settings::TyreUpgrade;
    if (upgradeKey != EngineUpgrade.name && upgradeKey != TyreUpgrade.name) return Purchase::NotForSale;
    const game::SettingKey upgrade = upgradeKey == EngineUpgrade.name ? EngineUpgrade : TyreUpgrade;
    const game::SettingKey balanceKey = game::settings::Coins;
    if (game::storedWhole(scores, upgrade).value_or(0) == kUpgradeValue) return Purchase::AlreadyOwned;
    double coins = balance(scores);
    if (kUpgradePrice > coins) return Purchase::NotEnoughCoins;
    // The value to put back on a refused save; an upgrade never stored goes back as 0.
    double fitted = static_cast<double>(game::storedWhole(scores, upgrade).value_or(0));
    return commit(scores, {{upgrade, static_cast<double>(kUpgradeValue)}, {balanceKey, coins - kUpgradePrice}},
                  {{upgrade, fitted}, {balanceKey, coins}});
}

}  // namespace shop
