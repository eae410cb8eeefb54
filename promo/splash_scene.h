#pragma once
#include <memory>

#include "game/menu_screen.h"

namespace promo {

// `loader`: the launch picture for four seconds, then the main menu. A player in the EU who has
// not accepted the consent notice gets the notice instead and goes on only by accepting it.
class SplashScene : public game::MenuScreen {
public:
    explicit SplashScene(game::Game& game);

private:
    void buildConsent();
    void showConsent();
    void accept();

    std::shared_ptr<engine::Group> consent_;
};

}  // namespace promo
