#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "game/game_scene.h"
#include "engine/focus_ring.h"
#include "engine/scroll_list.h"
#include "promo/more_games_list.h"

namespace promo {

// `more`: the maker's other games as a scrolling grid of icons, fetched from the more-games list;
// a tap on an icon opens the game's store page. Icons are kept in the temporary folder and shown
// from there on later visits. Closing cancels whatever is still on its way and opens the menu.
class MoreGamesScene : public game::GameScene {
public:
    explicit MoreGamesScene(game::Game& game);
    ~MoreGamesScene() override;

private:
    void buildScreen();
    void listArrived(const engine::HttpResponse& response);
    void showFailure();
    void fetchIcon(const MoreGame& game);
    void showIcon(const MoreGame& game, const std::filesystem::path& file, bool fromCache);
    void buildGridRow(engine::Group& row, int index);
    void close();
    void cancelRequests();

    const bool android_;
    std::shared_ptr<engine::ScrollList> list_;
    std::shared_ptr<engine::Image> loading_, close_;
    std::shared_ptr<engine::Group> failure_;
    std::vector<std::shared_ptr<engine::Image>> icons_;
    std::vector<engine::HttpRequestId> requests_;
    std::unique_ptr<engine::FocusRing> focus_;
    bool closeAnswers_ = false;
    bool closing_ = false;
};

}  // namespace promo
