#pragma once
#include <functional>
#include <optional>
#include <string>

#include "game/coin_header.h"
#include "engine/alert.h"
#include "game/menu_screen.h"
#include "shop/purchases.h"

namespace shop {

// A screen where the player spends coins: the coin header and the one way every purchase is
// answered. `Screen` is MenuScreen or a screen built on it, so the shop parts sit on top of
// whatever that screen already shares.
template <class Screen>
class PurchaseScreen : public Screen {
protected:
    explicit PurchaseScreen(game::Game& game) : Screen(game) {}

    // The coin header at the top right with the stored balance.
    void coinHeader() { coinHeader_.emplace(*this->view_, this->game_.coins()); }

    // Answers a purchase the player asked for. Bought: `boughtTrace` goes to the trace, the money
    // sound plays on `moneyChannel`, the header shows the new balance and `bought` makes the
    // screen's own change. Too few coins: the "OOPS! Not Enough Coins" alert with `shortOfCoins`.
    // A refused save: the alert that nothing was taken. Anything else changed nothing.
    void answerPurchase(Purchase result, const std::string& boughtTrace, int moneyChannel,
                        const std::string& shortOfCoins, const std::function<void()>& bought);

private:
    std::optional<game::CoinHeader> coinHeader_;
};

template <class Screen>
void PurchaseScreen<Screen>::answerPurchase(Purchase result, const std::string& boughtTrace, int moneyChannel,
                                            const std::string& shortOfCoins, const std::function<void()>& bought) {
    switch (result) {
    case Purchase::Bought:
        this->game_.rt.trace(boughtTrace);
        this->playMoneySound(moneyChannel);
        coinHeader_->setCoins(this->game_.coins());
        bought();
        break;
    case Purchase::NotEnoughCoins:
        engine::showAlert(this->game_.rt, "OOPS! Not Enough Coins", shortOfCoins, {"OK"});
        break;
    case Purchase::NotSaved:
        this->purchaseNotSaved();
        break;
    case Purchase::AlreadyOwned:
    case Purchase::NotForSale:
        break;
    }
}

}  // namespace shop
