/*
 * Holds the drawing helpers and the shared ways out of the championship screens. The helpers place
 * texts, cars and marks on the view. The exits choose the next scene from the stored championship
 * or run the action the screen hands in.
 */
#include "champ/champ_screen.h"

#include "game/sound_channels.h"
#include "racing/car_pictures.h"

namespace champ {

namespace {


}  // namespace

std::shared_ptr<engine::Text> ChampScreen::label(const std::string& text, float size, engine::Color color, float x,
                                                 float y, bool bold, engine::Group* parent) {
    auto t = (parent ? *parent : *view_).make<engine::Text>(text, size, color, bold);
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<engine::Image> ChampScreen::car(const Championship& championship, int carId, float size, float x,
                                                float y) {
    return picture(racing::carPicture(championship.classIndex(), carId), size, size, x, y);
}

void ChampScreen::playerMark(float w, float h, float x, float y) {
    auto mark = view_->make<engine::Rect>(w, h, engine::Color{1, 0.85f, 0.3f, 0.35f});
    mark->name = "player mark";
    mark->x = x;
    mark->y = y;
}

void ChampScreen::leaveForTheChampionship(const std::string& why) {
    game_.rt.trace("championship " + why);
    // Loaded afresh, so the way out follows what is stored now: a completed season goes to the
    // final, a running one to the event screen, and missing or invalid data to the start screen.
    auto championship = loadChampionship(game_.scores);
    leaveTo(championship ? continueScene(*championship) : "startchamp");
}

void ChampScreen::continueControls(racing::ResultsHeading& heading, const std::function<void()>& moveOn) {
    button("images/butcontinue.png", 126, 42, 80, 292, moveOn);
    // The action keeps a reference to the heading, so the caller must own it for as long as the
    // screen takes input. The result screens hold it as a member.
    focus_.add(heading.video().icon(), [&heading] { heading.video().request(); });
    setBack(moveOn);
}

void ChampScreen::keepMenuMusic() {
    auto& audio = game_.rt.audio();
    if (game_.soundOn() && !audio.isPlaying(game::kMusicChannel)) audio.play(game_.sounds.MenuMusic, game::kMusicChannel, true);
}

}  // namespace champ
