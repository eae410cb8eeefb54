/*
 * Shows where the season stands and leads on to the race settings. The stored session decides
 * between the heats' line-ups and the A-Main grid, and both are read from the same list of car
 * ids. Nothing is stored here, so the screen can be opened again at any point of an event.
 */
#include "champ/champ_start_scene.h"

#include "game/coin_header.h"

namespace champ {

namespace {

constexpr double kToFinalMs = 500;
constexpr float kTrackX = 95;
constexpr float kFieldX = 335;  // the middle of the line-up area
constexpr float kCarSize = 44;

}  // namespace

ChampStartScene::ChampStartScene(game::Game& game) : ChampScreen(game) {
    auto back = [this] { leaveTo("menu"); };
    // Set before the early returns, so the back key also works during the short wait before the
    // final.
    setBack(back);
    auto championship = loadChampionship(game_.scores);
    if (!championship) {
        leaveForTheChampionship("missing");
        return;
    }
    background();
    // Tested before any track picture is built: a completed season's track number lies one past
    // the last event, and there is no line-up to race.
    if (championship->complete()) {
        after(kToFinalMs, [this] { leaveTo("champfinal"); });
        return;
    }
    title("images/titlechamp.png");
    game::CoinHeader(*view_, game_.coins());
    showTrack(championship->track);
    if (championship->session == 1) showHeats(*championship);
    else showGrid(*championship);
    backButton(back);
    button("images/butstandings.png", 120, 34, 232, game::kBottomY, [this] { leaveTo("champstandings"); });
    button("images/butcontinue.png", 132, 44, 400, game::kBottomY, [this] { leaveTo("champracesettings"); });
}

void ChampStartScene::showTrack(int track) {
    picture("images/track" + std::to_string(track) + "/track.png", 160, 93, kTrackX, 152);
    // The track's own name plate, as track selection and the race browser show it.
    picture("images/speedway" + std::to_string(track) + ".png", 120, 30, kTrackX, 214);
    picture("images/" + std::to_string(track) + ".png", 40, 40, kTrackX, 246);
}

// Each heat in two columns of three; the player's car heads heat 1.
void ChampStartScene::showHeats(const Championship& championship) {
    const float heatX[2] = {kFieldX - 75, kFieldX + 75};
    picture("images/heat1.png", 110, 24, heatX[0], 110);
    picture("images/heat2.png", 110, 24, heatX[1], 110);
    for (int i = 0; i < kCars; ++i) {
        // The list holds heat 1 in its first six entries and heat 2 in the last six. Entry 7 is
        // heat 1 by index, so the right-hand one, and place 1 in it: left column, second row, at x
        // 382 and y 179.
        int heat = i / kHeatCars, inHeat = i % kHeatCars;
        float x = heatX[heat] + (inHeat / 3 == 0 ? -28.0f : 28.0f);
        float y = 143 + 36.0f * static_cast<float>(inHeat % 3);
        int carId = championship.heats[static_cast<size_t>(i)];
        // Placed before the car so that the band lies behind it.
        if (carId == championship.playerCar) playerMark(52, 34, x, y);
        car(championship, carId, kCarSize, x, y);
    }
    picture("images/heattext.png", 280, 30, kFieldX, 254);
}

// Grid positions 1 to 8 in four columns of two, each with its number; the player's in yellow.
void ChampStartScene::showGrid(const Championship& championship) {
    picture("images/amain.png", 120, 24, kFieldX, 110);
    for (int position = 1; position <= kAMainCars; ++position) {
        // Positions run down each column before moving right: position 4 gives column 1, row 1, at
        // x 300 and y 200.
        float x = kFieldX - 105 + 70.0f * static_cast<float>((position - 1) / 2);
        float y = 150 + 50.0f * static_cast<float>((position - 1) % 2);
        // In session 2 the list is in grid order, so its first eight ids are the starters. The
        // four cars left over stay in the list but are not shown.
        int carId = championship.heats[static_cast<size_t>(position - 1)];
        // One position always matches, as loadChampionship turns down a session 2 in which the
        // player does not start.
        bool mine = carId == championship.playerCar;
        if (mine) playerMark(66, 40, x - 4, y);
        auto number = label(std::to_string(position), 14, mine ? kPlayerYellow : kWhite, x - 26, y, true);
        if (mine) number->name = "player";
        car(championship, carId, 40, x + 6, y);
    }
    picture("images/maintext.png", 280, 30, kFieldX, 254);
}

}  // namespace champ
