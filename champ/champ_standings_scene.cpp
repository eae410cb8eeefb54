/*
 * Ranks the stored points and lays the cars out in one pass, changing nothing in storage. The same
 * championship then decides where back leads.
 */
#include "champ/champ_standings_scene.h"

#include "game/coin_header.h"

namespace champ {

namespace {

constexpr int kStandingRowsPerColumn = 3;

}  // namespace

ChampStandingsScene::ChampStandingsScene(game::Game& game) : ChampScreen(game) {
    auto championship = loadChampionship(game_.scores);
    if (!championship) {
        setBack([] {});
        leaveForTheChampionship("missing");
        return;
    }
    background();
    title("images/titlechamp.png");
    game::CoinHeader(*view_, game_.coins());
    std::vector<Standing> standings = standingsOrder(championship->points);
    for (int rank = 1; rank <= kCars; ++rank) {
        const Standing& s = standings[static_cast<size_t>(rank - 1)];
        bool mine = s.carId == championship->playerCar;
        // The column comes from the division and the row from the remainder: rank 5 gives column
        // 1, row 1, at x 186 and y 176, and rank 12 ends at x 418 and y 232.
        float x = 70 + 116.0f * static_cast<float>((rank - 1) / kStandingRowsPerColumn);
        float y = 120 + 56.0f * static_cast<float>((rank - 1) % kStandingRowsPerColumn);
        engine::Color color = mine ? kPlayerYellow : kWhite;
        auto rankText = label(std::to_string(rank) + ": ", 14, color, x - 30, y, true);
        // Anchored at its right end, so ranks of one and two digits finish at the same distance
        // from the car.
        rankText->anchorX = 1;
        picture(mine ? "images/carbgc2.png" : "images/carbgc.png", 58, 44, x, y);
        car(*championship, s.carId, 42, x, y);
        auto pointsText = label(std::to_string(s.points) + " Pts", 11, color, x, y + 28, true);
        if (mine) rankText->name = pointsText->name = "player";
    }
    // The name is copied into the action, since the championship is local to this constructor and
    // gone by the time the player goes back.
    std::string back = continueScene(*championship);
    auto goBack = [this, back] { leaveTo(back); };
    backButton(goBack);
    setBack(goBack);
}

}  // namespace champ
