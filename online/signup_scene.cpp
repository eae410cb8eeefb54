/*
 * Requests an account on opening, stores it when it arrives and then shows its name for editing; a
 * failed request leads back to the menu.
 */
#include "online/signup_scene.h"

#include "network/account.h"

namespace online {

SignupScene::SignupScene(game::Game& game) : NameScreen(game) {
    auto back = [this] { leaveWithoutField("menu"); };
    backButton(back);
    setBack(back);

    auto shown = guarded<network::SignupResult>([this](const network::Outcome<network::SignupResult>& outcome) {
        if (!outcome.ok()) {
            networkError("Error trying to connect. Please check your connection and try again.");
            return leave("menu");
        }
        showNameField(outcome.value->name);
    });
    // This callback captures the game but not the scene, so it can store the account after the
    // scene is gone; only the part wrapped in guarded touches the screen.
    service().signup(network::storedAccount(game_.scores).userId,
                     [&game = game_, shown](const network::Outcome<network::SignupResult>& outcome) {
                         if (outcome.ok()) {
                             storeAccount(game.scores, *outcome.value);
                             game::saveProgress(game);
                         }
                         shown(outcome);
                     });
}

}  // namespace online
