/*
 * Shows the name field with its limit line and sends the confirmed name to the race service. A
 * subclass calls showNameField, which also reveals the Enter button; Enter leads to confirmName,
 * which checks the length, sends the request and sorts the answer. Storing an accepted name is
 * kept apart from showing the result, because the first must happen even when the screen is gone.
 * The field and its limit line exist only between showNameField and removeNameField, so the other
 * methods test for them.
 */
#include "online/name_screen.h"

#include "game/coin_header.h"
#include "engine/alert.h"
#include "network/account.h"
#include "network/clean_name.h"

namespace online {

namespace {

constexpr float kFieldX = 190, kFieldY = 140;
// The field takes more than a name may hold, so that nothing typed or pasted is cut off unseen:
// the limit line says when the name is too long, and such a name is never sent.
constexpr size_t kFieldRoom = 4 * network::kLongestChosenName;
constexpr engine::Color kLimitInk{0.85f, 0.88f, 0.94f, 1}, kTooLongInk{1, 0.42f, 0.36f, 1};

}  // namespace

NameScreen::NameScreen(game::Game& game) : network::OnlineScreen(game) {
    background();
    title("images/titlesetup.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/updatetext.png", 340, 64, 240, 214);
    enter_ = button("images/butenter.png", 90, 34, kFieldX + 165, kFieldY, [this] { confirmName(); });
    // Enter stays hidden until there is a field to confirm.
    enter_->isVisible = false;
}

void NameScreen::showNameField(const std::string& name) {
    engine::TextFieldStyle style;
    style.width = 240;
    style.height = 34;
    style.fontSize = 16;
    style.bold = true;
    style.maxLength = kFieldRoom;
    style.placeholder = "Your username";
    field_ = view_->make<engine::TextField>(game_.rt, style);
    field_->x = kFieldX;
    field_->y = kFieldY;
    field_->setText(name);
    // The handler is set after the first setText, so filling in the starting name cannot reach
    // showLimit before limit_ exists.
    field_->onInput = [this](engine::TextFieldPhase phase) {
        if (phase == engine::TextFieldPhase::Submitted) field_->unfocus();  // the keyboard goes, nothing is sent
        if (phase == engine::TextFieldPhase::Editing) showLimit();
    };
    limit_ = view_->make<engine::Text>("", 10, kLimitInk, true);
    limit_->x = kFieldX;
    limit_->y = kFieldY + 28;
    // Typing alone triggers the later updates, so the starting name needs this call to be counted.
    showLimit();
    focus_.add(field_, [this] { field_->focus(); });
    enter_->isVisible = true;
}

// The name sent is the field's clean name, so that is what the limit counts.
bool NameScreen::nameTooLong() const { return field_ && network::nameLength(network::cleanName(field_->text())) > network::kLongestChosenName; }

void NameScreen::showLimit() {
    // The count needs both objects, and removeNameField resets both.
    if (!limit_ || !field_) return;
    const size_t length = network::nameLength(network::cleanName(field_->text()));
    const std::string most = std::to_string(network::kLongestChosenName);
    if (length > network::kLongestChosenName) {
        limit_->setText("Too long: " + std::to_string(length) + " characters, at most " + most);
        limit_->setColor(kTooLongInk);
    } else {
        limit_->setText("Up to " + most + " characters (" + std::to_string(length) + "/" + most + ")");
        limit_->setColor(kLimitInk);
    }
}

void NameScreen::removeNameField() {
    // The limit line goes first, on its own test, because the function returns early when there is
    // no field. With both pointers reset, a second call does nothing.
    if (limit_) limit_->removeSelf();
    limit_.reset();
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
    // Enter stays visible after the field is removed, so a tap can arrive without one. The second
    // test keeps a name from being sent once the screen is on its way out.
    if (!field_ || leaving()) return;
    field_->unfocus();
    // The limit applies to the cleaned name, so a typed text that is longer only by what cleaning
    // removes still goes out.
    if (nameTooLong())
        return engine::showAlert(game_.rt, "Username Too Long",
                                 "A username can have at most " + std::to_string(network::kLongestChosenName) +
                                     " characters. Please shorten it and press ENTER again.",
                                 {"OK"});
    // The order of the tests matters. An unknown account also has no value, so testing ok() first
    // would blame the connection; a refused name is also not accepted, so testing that first would
    // call it taken.
    auto shown = guarded<network::RenameResult>([this](const network::Outcome<network::RenameResult>& outcome) {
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
    const network::Account account = network::storedAccount(game_.scores);
    // The outer callback captures the game and not the screen, so it can store the name without
    // the screen. Whatever touches the field or opens a scene belongs in `shown`.
    service().updateName(account.userId, account.token, field_->text(),
                         [&game = game_, shown](const network::Outcome<network::RenameResult>& outcome) {
                             if (outcome.ok() && outcome.value->accepted) {
                                 // The name is stored before `shown` runs, since that may open the
                                 // lobby, which reads UserName while it is built.
                                 game::store(game.scores, game::settings::UserName, outcome.value->storedName);
                                 game::saveProgress(game);
                             }
                             shown(outcome);
                         });
}

}  // namespace online
