#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "champ/championship.h"
#include "game/menu_screen.h"
#include "racing/payout_screen_parts.h"

namespace champ {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kInk{0.11f, 0.12f, 0.15f, 1};      // dark text on the light panels
// Marks the player's car in lists; its texts also carry the name "player".
constexpr engine::Color kPlayerYellow{1, 0.84f, 0.2f, 1};

// What the championship screens share over the menu screens: texts, car pictures, and the way
// out when the box holds no championship the screen can show.
class ChampScreen : public game::MenuScreen {
protected:
    explicit ChampScreen(game::Game& game) : MenuScreen(game) {}

    std::shared_ptr<engine::Text> label(const std::string& text, float size, engine::Color color, float x, float y,
                                        bool bold = false, engine::Group* parent = nullptr);
    // The class picture of car `carId`, `size` points square, centred at (x, y).
    std::shared_ptr<engine::Image> car(const Championship& championship, int carId, float size, float x, float y);
    // A soft band behind the player's own entry of a list, so the car is easy to find.
    void playerMark(float w, float h, float x, float y);
    // Continues where the stored championship stands (the final or the event screen), or goes to
    // the start screen when there is none. For screens opened without the state they need.
    void leaveForTheChampionship(const std::string& why);
    // The way on from a result screen: the Continue button and the back key run `moveOn`; the
    // heading's video icon follows Continue in the focus ring.
    void continueControls(racing::ResultsHeading& heading, const std::function<void()>& moveOn);
    // Starts the menu music unless it plays on from the screen before.
    void keepMenuMusic();
};

}  // namespace champ
