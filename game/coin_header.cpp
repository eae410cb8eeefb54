/*
 * Adds the band, the coin picture and the balance text to the parent group, and keeps only the
 * text, which setCoins() rewrites.
 */
#include "game/coin_header.h"

#include "game/text_functions.h"

namespace game {

CoinHeader::CoinHeader(engine::Group& parent, double coins) {
    auto band = parent.make<engine::Image>("images/moneybg.png", 150, 30);
    band->x = 460;
    band->y = 70;
    band->alpha = 0.7f;
    auto coin = parent.make<engine::Image>("images/coin.png", 15, 15);
    coin->x = 400;
    coin->y = 70;
    text_ = parent.make<engine::Text>(comma_value(coins), 12);
    // With anchor 0, x is the left edge, so longer balances grow rightwards.
    text_->anchorX = 0;
    text_->x = 415;
    text_->y = 70;
}

void CoinHeader::setCoins(double coins) {
    text_->setText(comma_value(coins));
    text_->x = 415;
}

}  // namespace game
