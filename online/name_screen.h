#pragma once
#include <memory>
#include <string>

#include "engine/text_field.h"
#include "network/online_screen.h"

namespace online {

// What the sign-up and the player name screens share: the name field with its Enter button and
// the confirmation that sends the clean name to the race service. An accepted name is stored even
// when its answer arrives after the player left, since the service has taken it on; the lobby
// opens when the answer comes while the screen is shown.
class NameScreen : public network::OnlineScreen {
protected:
    explicit NameScreen(game::Game& game);

    // The name field, holding `name`, and the Enter button beside it.
    void showNameField(const std::string& name);
    void removeNameField();
    // Leaves without the name field, which must not outlive the screen's visit.
    void leaveWithoutField(const std::string& scene);

private:
    void confirmName();
    bool nameTooLong() const;
    void showLimit();  // how long the name may be, and whether it is longer

    std::shared_ptr<engine::TextField> field_;
    std::shared_ptr<engine::Image> enter_;
    std::shared_ptr<engine::Text> limit_;
};

}  // namespace online
