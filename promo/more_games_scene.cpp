/*
 * Runs the grid of games from list request to store page. The constructor builds the screen before
 * it sends the request; the reply turns each game into an icon, at once from a cached file or
 * later from its own download. Each ready icon joins icons_, the one source the list's rows are
 * built from, so the list is reloaded after each addition. Pending requests call back into the
 * scene through a bare `this`, so they are cancelled on closing and on destruction.
 */
#include "promo/more_games_scene.h"

#include "game/ad_service.h"
#include "game/stored_settings.h"

namespace promo {

namespace {

constexpr float kListTop = 50;
constexpr float kSlotWidth = 100, kSlotHeight = 120;
constexpr float kFirstSlotX = 90, kFirstSlotY = 65;
constexpr int kSlotsPerRow = 4;  // x 90, 190, 290, 390: the next would pass x 400
// An icon is made 150 points wide and shown at half scale, so it covers 75 of its slot's 100
// points.
constexpr float kIconSize = 150, kShownScale = 0.5f;
constexpr double kPopMs = 500, kCacheDelayMs = 500;
constexpr double kCloseAnswersAfterMs = 500, kCloseDelayMs = 100;
constexpr size_t kLongestList = 256 * 1024;
constexpr size_t kLargestIcon = 1024 * 1024;
constexpr const char* kFailureText =
    "Oops! There was an error trying to load. Please make sure you have a active data connection";

}  // namespace

MoreGamesScene::MoreGamesScene(game::Game& game) : GameScene(game), android_(game.g.isAndroid) {
    buildScreen();
    setBack([this] { close(); });
    // Until this fires, a tap on the close picture is taken but does nothing.
    after(kCloseAnswersAfterMs, [this] { closeAnswers_ = true; });
    if (game_.HideAds) game_.HideAds();

    engine::HttpRequest request;
    request.url = moreGamesRequestUrl(game_.config, android_);
    request.maxBytes = kLongestList;
    // The id is kept so that cancelRequests() can stop the callback from reaching a scene that is
    // gone.
    requests_.push_back(game_.rt.http().send(request, [this](const engine::HttpResponse& response) { listArrived(response); }));
}

MoreGamesScene::~MoreGamesScene() { cancelRequests(); }

void MoreGamesScene::buildScreen() {
    auto black = view_->make<engine::Rect>(600, 400, engine::Color{0, 0, 0, 1});
    black->x = 240;
    black->y = 160;
    auto header = view_->make<engine::Image>("more.png", 160, 40);
    header->x = 85;
    header->y = 25;

    engine::ScrollListLayout layout;
    layout.top = kListTop;
    layout.height = engine::kContentHeight - kListTop;
    layout.rowHeight = kSlotHeight;
    layout.background = {0.16f, 0.16f, 0.17f, 1};
    list_ = std::make_shared<engine::ScrollList>(game_.rt, layout, [this](engine::Group& row, int index) {
        // Runs for the rows that reload() asks for, so icons_ must be up to date before each
        // reload.
        buildGridRow(row, index);
    });
    view_->insert(list_);

    loading_ = view_->make<engine::Image>("moreload.png", 120, 40);
    loading_->x = 240;
    loading_->y = kListTop + layout.height / 2;

    failure_ = view_->make<engine::Group>();
    failure_->isVisible = false;
    // The same text is made twice: a dark copy one point right and down, then the white one over
    // it, which gives a shadow.
    for (const auto& [offset, colour] : {std::pair{1.0f, engine::Color{0, 0, 0, 0.8f}}, {0.0f, engine::Color{1, 1, 1, 1}}}) {
        auto line = failure_->make<engine::Text>(kFailureText, 15, colour, true);
        line->setWrapWidth(280, engine::TextAlign::Center);
        line->x = 240 + offset;
        line->y = 160 + offset;
    }

    close_ = view_->make<engine::Image>("moreclose.png", 40, 40);
    close_->x = 455;
    close_->y = 25;
    close_->onTouch = [](const engine::TouchEvent&) { return true; };
    close_->onTap = [this](const engine::TapEvent&) {
        if (closeAnswers_) close();
        return true;
    };
    // Made after the list, so the arrows move between the icons rather than the list's rows.
    focus_ = std::make_unique<engine::FocusRing>(game_.rt, this);
    focus_->add(close_, [this] { close(); });
}

void MoreGamesScene::listArrived(const engine::HttpResponse& response) {
    // A failed request and a body without records both end as nullopt, so one test below covers
    // them.
    auto games = response.success() ? parseMoreGames(response.body, android_) : std::nullopt;
    // A list without one usable game would leave the loading picture up for good.
    if (!games || games->empty()) return showFailure();
    game_.rt.trace("more games " + std::to_string(games->size()));
    // With an error code passed in, a folder that can't be made is not thrown as a file system
    // error out of the network callback.
    std::error_code ignored;
    std::filesystem::create_directories(game_.config.tempDir, ignored);
    for (const MoreGame& game : *games) {
        const auto file = cachedIcon(game_.config.tempDir, game);
        if (isPngFile(file)) showIcon(game, file, true);
        else fetchIcon(game);
    }
}

void MoreGamesScene::showFailure() {
    game_.rt.trace("more games failed");
    list_->isVisible = false;
    list_->x = -engine::kContentWidth * 2;  // out of view, so it takes no touches
    loading_->isVisible = false;
    failure_->isVisible = true;
}

void MoreGamesScene::fetchIcon(const MoreGame& game) {
    const auto file = cachedIcon(game_.config.tempDir, game);
    engine::HttpRequest request;
    request.url = game.iconUrl;
    request.saveTo = file;
    request.maxBytes = kLargestIcon;
    game_.rt.trace("more games download " + game.name);
    // `game` and `file` are captured by value: the parsed list they come from is gone before the
    // reply arrives.
    requests_.push_back(game_.rt.http().send(request, [this, game, file](const engine::HttpResponse& response) {
        // A failed download only leaves its game out of the grid; the other icons are not
        // affected.
        if (!response.success()) return;
        if (isPngFile(file)) return showIcon(game, file, false);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);  // not a picture: never shown, fetched again next time
    }));
}

// Icons take the grid's slots in the order they become ready.
void MoreGamesScene::showIcon(const MoreGame& game, const std::filesystem::path& file, bool fromCache) {
    if (closing_) return;
    auto icon = std::make_shared<engine::Image>(file.string(), kIconSize, kIconSize);
    // The slot is the icon count before this one is added. Slot 5 gives column 1, so x is 190; y
    // is the same for all icons because each row is a group of its own.
    const int slot = static_cast<int>(icons_.size());
    icon->x = kFirstSlotX + kSlotWidth * static_cast<float>(slot % kSlotsPerRow);
    icon->y = kFirstSlotY;
    icon->setScale(0.01f);
    icon->alpha = 0;
    // Shared by tap and keyboard focus. It holds its own copy of the game, since it runs long
    // after the list was parsed.
    auto open = [this, game] {
        if (!closing_) game_.rt.openURL(storePageOf(game_.config.gamesStore, game, android_));
    };
    icon->onTap = [open](const engine::TapEvent&) {
        open();
        return true;
    };
    icons_.push_back(icon);
    focus_->add(icon, open);
    engine::TweenTo to;
    to.xScale = to.yScale = kShownScale;
    to.alpha = 1;
    to.time = kPopMs;
    to.delay = fromCache ? kCacheDelayMs : 0;
    to.easing = engine::easing::outBack;
    tween(icon, to);
    loading_->isVisible = false;
    // Rounds the icon count up to whole rows: slot 3 gives 7 / 4 = 1 row, slot 4 gives 8 / 4 = 2.
    list_->reload((slot + kSlotsPerRow) / kSlotsPerRow);
    game_.rt.trace("more games icon " + game.name + (fromCache ? " cached" : " downloaded"));
}

// Puts the existing icons into the row instead of making new ones; icons_ keeps them alive when
// rows are rebuilt. The last row may be part full: with 6 icons, row 1 takes icons 4 and 5.
void MoreGamesScene::buildGridRow(engine::Group& row, int index) {
    const size_t first = static_cast<size_t>(index) * kSlotsPerRow;
    for (size_t i = first; i < first + kSlotsPerRow && i < icons_.size(); ++i) row.insert(icons_[i]);
}

void MoreGamesScene::cancelRequests() {
    // Ids of finished requests stay in the list too, so cancel() is also called for those.
    for (engine::HttpRequestId id : requests_) game_.rt.http().cancel(id);
    requests_.clear();
}

void MoreGamesScene::close() {
    // A second call during the delay below would schedule a second scene change.
    if (closing_) return;
    closing_ = true;
    cancelRequests();
    close_->isVisible = false;
    for (auto& icon : icons_) icon->isVisible = false;
    loading_->isVisible = true;
    after(kCloseDelayMs, [this] {
        // Brings back the banner hidden by the constructor, but only if the player's setting still
        // allows ads and a showAd handler is set.
        if (game::flagSetting(game_.scores, game::settings::ShowAds) && game_.showAd) game_.showAd(game::kBanner);
        gotoScene("menu");
    });
}

}  // namespace promo
