#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/text_field.h"
#include "online/race_list_screen.h"

namespace online {

// `searchrace`: the races published under one player name, on any track and in any class, five
// to a page. Paging goes on through the name of the last search, whatever the field holds now.
class RaceSearchScene : public RaceListScreen {
public:
    explicit RaceSearchScene(game::Game& game);

private:
    void pageTo(int64_t page) override;
    void noRacesFound() override;
    std::string emptyListMessage() const override;
    void choose(const network::RaceEntry& race) override;
    void reorder() override;

    void search();
    void removeField();

    std::shared_ptr<engine::TextField> field_;
    std::optional<std::string> searchName_;
};

}  // namespace online
