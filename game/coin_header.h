#pragma once
#include <memory>

#include "engine/display.h"

namespace game {

// The coin balance tab at the top right: band, coin and the balance with its left edge at x = 415.
class CoinHeader {
public:
    CoinHeader(engine::Group& parent, double coins);
    void setCoins(double coins);  // the text changes, its left edge stays put
    const engine::Text& text() const { return *text_; }

private:
    std::shared_ptr<engine::Text> text_;
};

}  // namespace game
