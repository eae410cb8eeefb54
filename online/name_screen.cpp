#include "online/name_screen.h"

#include "game/coin_header.h"
#include "engine/alert.h"
#include "game/network/account.h"

namespace online {

namespace {

constexpr float kFieldX = 190, kFieldY = 140;
// The service takes names of up to 64 bytes; 16 characters of any script stay within that.
constexpr size_t kLongestName = 16;

}  // namespace

NameScreen::NameScreen(game::Game& game) : OnlineScreen(game) {
    background();
    title("images/titlesetup.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/updatetext.png", 340, 64, 240, 214);
    enter_ = button("images/butenter.png", 90, 34, kFieldX + 165, kFieldY, [this] { confirmName(); });
    enter_->isVisible = false;
}

void NameScreen::showNameField(const std::string& name) {
    engine::TextFieldStyle style;
    style.width = 240;
    style.height = 34;
    style.fontSize = 16;
    style.bold = true;
    style.maxLength = kLongestName;
    style.placeholder = "Your username";
    field_ = view_->make<engine::TextField>(game_.rt, style);
    field_->x = kFieldX;
    field_->y = kFieldY;
    field_->setText(name);
    field_->onInput = [this](engine::TextFieldPhase phase) {
        if (phase == engine::TextFieldPhase::Submitted) field_->unfocus();  // the keyboard goes, nothing is sent
    };
    focus_.add(field_, [this] { field_->focus(); });
    enter_->isVisible = true;
}

void NameScreen::removeNameField() {
    if (!field_) return;
    field_->unfocus();
    field_->removeSelf();
    field_.reset();
}

void NameScreen::leaveWithoutField(const std::string& scene) {
    removeNameField();
    leave(scene);
}

void NameScreen::confirmName() {
    if (!field_ || leaving()) return;
    field_->unfocus();
    auto shown = guarded<RenameResult>([this](const Outcome<RenameResult>& outcome) {
        if (outcome.accountUnknown) return accountNotKnown({}, [this] { removeNameField(); });
        if (!outcome.ok())
            return networkError("Error trying to update username. Please check your connection and try again.");
        if (!outcome.value->refusal.empty())
            return engine::showAlert(game_.rt, "Username Not Allowed", outcome.value->refusal, {"OK"});
        if (!outcome.value->accepted)
            return engine::showAlert(game_.rt, "Username Taken",
                                     "The Username has already been used, please select a different Username.", {"OK"});
        if (field_) field_->setText(outcome.value->cleanName);
        leaveWithoutField("multi");
    });
    const Account account = storedAccount(game_.scores);
    service().updateName(account.userId, account.token, field_->text(),
                         [&game = game_, shown](const Outcome<RenameResult>& outcome) {
                             if (outcome.ok() && outcome.value->accepted) {
                                 game.scores.store("UserName", outcome.value->storedName);
                                 game::saveProgress(game);
                             }
                             shown(outcome);
                         });
}

}  // namespace online
