#include "racing/track_view.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace racing {

namespace {

constexpr float kMapTop = 55;
constexpr float kMapScale = 1.0f / 20;
// The light comes from the top left of the world, so shadows fall a little down and right.
constexpr float kShadowDx = 2.5f, kShadowDy = 3.5f;
constexpr float kShadowAlpha = 0.4f;
constexpr float kMarkLength = 4.5f;     // a skid mark on its own, points
constexpr float kLongestStreak = 24;    // a longer run between two ticks is a jump, not a slide

std::string trackFolder(int track) { return "images/track" + std::to_string(track); }

// With the camera leading, the middle of the view lies where the car will be in kLeadTicks at its
// present speed, at most kMostLead world points ahead (under a third of the half-width of the
// view at the middle zoom), and moves a share kLeadEase of the way there each tick, so that the view swings
// round a turn smoothly instead of jumping with every bump.
constexpr double kLeadTicks = 12;
constexpr double kMostLead = 90;
constexpr double kLeadEase = 0.06;

}  // namespace

race::Pose poseBetween(const race::Pose& before, const race::Pose& after, float blend) {
    double turn = std::fmod(after.heading - before.heading, 360.0);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return {before.at + (after.at - before.at) * blend, before.heading + turn * blend};
}

CameraZoom cameraZoom(int camera) {
    switch (camera) {
        case 1: return {1.0f, 0, 0};
        case 3: return {0.5f, 480 * 0.5f / 2, 320 * 0.5f / 2};
        default: return {0.75f, 480 * 0.75f / 6, 320 * 0.75f / 6.3f};
    }
}

std::vector<CarLook> carLooks(const race::Race& race) {
    std::vector<CarLook> cars{{race.player().carClass(), race.player().carId(), race.setup().carNumber}};
    for (const auto& car : race.computers()) cars.push_back({car->carClass(), car->myColor(), car->raceNumber()});
    return cars;
}

TrackView::TrackView(engine::Group& parent, int track, const std::vector<CarLook>& cars, int camera,
                     engine::Random& random) {
    camera_ = parent.make<engine::Group>();
    world_ = camera_->make<engine::Group>();
    const std::string folder = trackFolder(track);

    // Sixteen grass tiles ring the eight track tiles, 498 points from their neighbours' centres
    // so that they overlap by two points and no seam shows.
    auto tile = [&](const std::string& path, float x, float y) {
        auto image = world_->make<engine::Image>(path, 500, 500);
        image->fittedToPixels = true;
        image->x = x;
        image->y = y;
    };
    for (int j = 0; j < 6; ++j) {
        tile(folder + "/grass.jpg", 250 - 498 + 500.0f * j, 250 - 498);
        tile(folder + "/grass.jpg", 250 - 498 + 500.0f * j, 750 + 498);
    }
    for (float y : {250.0f, 750.0f}) {
        tile(folder + "/grass.jpg", 250 - 498, y);
        tile(folder + "/grass.jpg", 1750 + 498, y);
    }
    for (int k = 1; k <= 8; ++k)
        tile(folder + "/track_0" + std::to_string(k) + ".jpg", 250 + 500.0f * ((k - 1) % 4), k <= 4 ? 250 : 750);

    auto line = world_->make<engine::Image>("images/startfinish.png", 15, 250);
    line->x = 1000;
    line->y = track == 6 ? 200 : 225;
    line->alpha = 0.2f;

    // Skid marks lie on the asphalt under everything that moves.
    for (size_t i = 0; i < kSkidMarks; ++i) {
        auto mark = world_->make<engine::Rect>(2.2f, kMarkLength, engine::Color{0.05f, 0.05f, 0.06f, 1});
        mark->alpha = 0;
        skids_.push_back(mark);
    }
    const auto& body = classData(cars.front().carClass).body;
    rearWheel_ = {body[0].x + 2, body[2].y - 3};

    // The dirt pool: small black clods, reused in turn.
    for (int i = 0; i < 50; ++i) {
        auto clod = world_->make<engine::Rect>(static_cast<float>(random.between(1, 5)),
                                               static_cast<float>(random.between(1, 5)), engine::Color{0, 0, 0, 1});
        clod->alpha = 0;
        dirt_.push_back(clod);
    }

    for (int i = 0; i < 16; ++i) {
        auto puff = world_->make<engine::Image>(folder + "/puff.png", 16, 16);
        puff->alpha = 0;
        smoke_.push_back(puff);
    }

    // Every shadow lies under every car, so a car alongside never has its neighbour's shadow on it.
    shadows_ = world_->make<engine::Group>();
    player_ = addCar(cars.front());
    for (std::size_t i = 1; i < cars.size(); ++i) computers_.push_back(addCar(cars[i]));
    setCamera(camera);
}

TrackView::CarPicture TrackView::addCar(const CarLook& look) {
    const race::CarClassData& data = classData(look.carClass);
    CarPicture car;
    std::string sheet = "images/car" + std::to_string(look.carId) + std::string(data.code) + ".png";
    car.body = world_->make<engine::Sprite>(engine::SpriteSheet{sheet, 150, 210, 3},
                                            std::vector<engine::SpriteSequence>{{"driving", 1, 1}, {"turnleft", 2, 1}, {"turnright", 3, 1}});
    car.body->setScale(static_cast<float>(data.pictureScale));
    // The shadow's picture is the car's frame with 10 points of room round it for the blur.
    car.shadow = shadows_->make<engine::Image>("images/carshadow" + std::string(data.code) + ".png", 170, 230);
    car.shadow->setScale(static_cast<float>(data.pictureScale));
    car.shadow->alpha = kShadowAlpha;
    car.number = world_->make<engine::Image>(
        "images/numbers/" + std::string(data.numberFolder) + std::to_string(look.raceNumber) + ".png",
        static_cast<float>(data.numberSize.x), static_cast<float>(data.numberSize.y));
    car.number->setScale(static_cast<float>(data.numberScale));
    return car;
}

void TrackView::place(CarPicture& car, const race::Pose& pose) {
    for (engine::DisplayObject* part : {static_cast<engine::DisplayObject*>(car.body.get()),
                                        static_cast<engine::DisplayObject*>(car.number.get())}) {
        part->x = static_cast<float>(pose.at.x);
        part->y = static_cast<float>(pose.at.y);
        part->rotation = static_cast<float>(pose.heading);
    }
    car.shadow->x = static_cast<float>(pose.at.x) + kShadowDx;
    car.shadow->y = static_cast<float>(pose.at.y) + kShadowDy;
    car.shadow->rotation = static_cast<float>(pose.heading);
}

void TrackView::setCamera(int camera) {
    CameraZoom z = cameraZoom(camera);
    camera_->setScale(z.zoom);
    camera_->x = z.offsetX;
    camera_->y = z.offsetY;
}

void TrackView::update(const race::Race& race) {
    const race::PlayerCar& player = race.player();
    std::vector<race::Pose> now{{player.position(), player.rotation()}};
    for (const auto& car : race.computers()) now.push_back({car->position(), car->rotation()});
    update(std::move(now));
    player_.body->setSequence(std::string(frameName(player.frame())));
}

void TrackView::update(std::vector<race::Pose> cars) {
    before_ = after_.size() == cars.size() ? after_ : cars;
    after_ = std::move(cars);
    leadBefore_ = leadAfter_;
    race::Vec2 target;
    if (leads_ && !after_.empty()) {
        target = (after_[0].at - before_[0].at) * kLeadTicks;
        if (length(target) > kMostLead) target = target * (kMostLead / length(target));
    }
    leadAfter_ = leadAfter_ + (target - leadAfter_) * kLeadEase;
    show(after_, leadAfter_);
    ++ticks_;
}

void TrackView::drawBetweenTicks(float blend) {
    std::vector<race::Pose> poses;
    for (size_t i = 0; i < after_.size(); ++i) poses.push_back(poseBetween(before_[i], after_[i], blend));
    show(poses, leadBefore_ + (leadAfter_ - leadBefore_) * blend);
}

// The world moves so that the player's car (or the point the camera leads it by) stays in the
// middle of the content area.
void TrackView::show(const std::vector<race::Pose>& poses, race::Vec2 lead) {
    world_->x = static_cast<float>(240 - (poses[0].at.x + lead.x));
    world_->y = static_cast<float>(160 - (poses[0].at.y + lead.y));
    place(player_, poses[0]);
    for (size_t i = 0; i < computers_.size(); ++i) place(computers_[i], poses[i + 1]);
}

void TrackView::throwDirt(engine::Runtime& rt, engine::Owner owner, race::Vec2 at, double rotation) {
    layRubber(at, rotation);
    if (dirtThrown_++ % 3 == 0) puffSmoke(rt, owner, at, rotation);
    auto& clod = dirt_[nextDirt_];
    nextDirt_ = (nextDirt_ + 1) % dirt_.size();
    rt.tweens.cancelFor(clod.get());
    clod->x = static_cast<float>(at.x);
    clod->y = static_cast<float>(at.y);
    clod->alpha = 0.4f;
    clod->setScale(0.7f);
    clod->rotation = 0;
    // The car's rotation in degrees serves directly as an angle in radians: the clods scatter.
    engine::TweenTo to;
    to.alpha = 0;
    to.xScale = to.yScale = 1.2f;
    to.rotation = static_cast<float>(rt.random.between(-900, 900));
    to.x = static_cast<float>(at.x + 50 * std::cos(rotation));
    to.y = static_cast<float>(at.y + 50 * std::sin(rotation));
    to.time = 500;
    rt.tweens.to(clod, to, owner);
}

// One mark under each rear tyre; they stay until the pool comes round to them again. A car that
// slid in the tick before too gets marks that run on from its last ones, so a slide leaves an
// unbroken streak.
void TrackView::layRubber(race::Vec2 at, double rotation) {
    engine::Affine car = engine::Affine::place(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(rotation), 1, 1);
    const bool runsOn = rubberTick_ + 1 == ticks_;
    rubberTick_ = ticks_;
    for (size_t side = 0; side < 2; ++side) {
        engine::Point wheel = car.apply({static_cast<float>(rearWheel_.x) * (side == 0 ? 1.0f : -1.0f), static_cast<float>(rearWheel_.y)});
        engine::Point from = lastWheels_[side];
        lastWheels_[side] = wheel;
        auto& mark = skids_[nextSkid_];
        nextSkid_ = (nextSkid_ + 1) % skids_.size();
        ++skidsLaid_;
        float dx = wheel.x - from.x, dy = wheel.y - from.y, length = std::hypot(dx, dy);
        if (runsOn && length > 0.5f && length < kLongestStreak) {
            mark->x = (wheel.x + from.x) / 2;
            mark->y = (wheel.y + from.y) / 2;
            mark->rotation = static_cast<float>(std::atan2(dx, -dy) * 180 / M_PI);
            mark->h = length + 1;
        } else {
            mark->x = wheel.x;
            mark->y = wheel.y;
            mark->rotation = static_cast<float>(rotation);
            mark->h = kMarkLength;
        }
        mark->alpha = 0.22f;
    }
}

void TrackView::puffSmoke(engine::Runtime& rt, engine::Owner owner, race::Vec2 at, double rotation) {
    auto& puff = smoke_[nextSmoke_];
    nextSmoke_ = (nextSmoke_ + 1) % smoke_.size();
    rt.tweens.cancelFor(puff.get());
    engine::Affine car = engine::Affine::place(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(rotation), 1, 1);
    engine::Point behind = car.apply({0, static_cast<float>(rearWheel_.y) + 4});
    engine::Point drift = car.apply({0, static_cast<float>(rearWheel_.y) + 22});
    puff->x = behind.x;
    puff->y = behind.y;
    puff->setScale(0.6f);
    puff->alpha = 0.45f;
    engine::TweenTo to;
    to.alpha = 0;
    to.xScale = to.yScale = 2.2f;
    to.x = drift.x;
    to.y = drift.y;
    to.time = 900;
    to.easing = engine::easing::outQuad;
    rt.tweens.to(puff, to, owner);
}

std::vector<race::Vec2> TrackView::skidMarks() const {
    std::vector<race::Vec2> laid;
    size_t count = std::min(skidsLaid_, skids_.size());
    size_t first = skidsLaid_ > skids_.size() ? nextSkid_ : 0;
    for (size_t k = 0; k < count; ++k) {
        const auto& mark = skids_[(first + k) % skids_.size()];
        laid.push_back({mark->x, mark->y});
    }
    return laid;
}

void TrackView::fadeOutComputerCar(engine::Runtime& rt, engine::Owner owner, int index) {
    if (index < 0 || index >= static_cast<int>(computers_.size())) return;
    engine::TweenTo fade;
    fade.alpha = 0;
    fade.time = 1000;
    rt.tweens.to(computers_[static_cast<size_t>(index)].body, fade, owner);
    rt.tweens.to(computers_[static_cast<size_t>(index)].number, fade, owner);
    rt.tweens.to(computers_[static_cast<size_t>(index)].shadow, fade, owner);
}

void TrackView::setComputerCarVisible(int index, bool visible) {
    if (index < 0 || index >= static_cast<int>(computers_.size())) return;
    computers_[static_cast<size_t>(index)].body->isVisible = visible;
    computers_[static_cast<size_t>(index)].number->isVisible = visible;
    computers_[static_cast<size_t>(index)].shadow->isVisible = visible;
}

void TrackView::setComputerCarOpacity(int index, float alpha) {
    if (index < 0 || index >= static_cast<int>(computers_.size())) return;
    computers_[static_cast<size_t>(index)].body->alpha = alpha;
    computers_[static_cast<size_t>(index)].number->alpha = alpha;
    computers_[static_cast<size_t>(index)].shadow->alpha = kShadowAlpha * alpha;
}

std::shared_ptr<engine::Image> TrackView::computerNumber(int index) const {
    if (index < 0 || index >= static_cast<int>(computers_.size())) return nullptr;
    return computers_[static_cast<size_t>(index)].number;
}

TrackMap::TrackMap(engine::Group& parent, int track, const std::vector<CarLook>& cars) {
    auto map = parent.make<engine::Image>(trackFolder(track) + "/map.png", 100, 50);
    map->anchorX = map->anchorY = 0;
    map->y = kMapTop;
    for (std::size_t i = 1; i < cars.size(); ++i) {
        auto dot = parent.make<engine::Image>("images/dot" + std::to_string(cars[i].carId) + ".png", 3, 3);
        computerDots_.push_back(dot);
    }
    playerDot_ = parent.make<engine::Image>("images/dot" + std::to_string(cars.front().carId) + ".png", 5, 5);
}

void TrackMap::update(const race::Race& race) {
    std::vector<race::Vec2> now{race.player().position()};
    for (const auto& car : race.computers()) now.push_back(car->position());
    update(std::move(now));
}

void TrackMap::update(std::vector<race::Vec2> cars) {
    before_ = after_.size() == cars.size() ? after_ : cars;
    after_ = std::move(cars);
    show(after_);
}

void TrackMap::drawBetweenTicks(float blend) {
    std::vector<race::Vec2> positions;
    for (size_t i = 0; i < after_.size(); ++i) positions.push_back(before_[i] + (after_[i] - before_[i]) * blend);
    show(positions);
}

void TrackMap::show(const std::vector<race::Vec2>& positions) {
    auto put = [](engine::Image& dot, race::Vec2 at) {
        dot.x = static_cast<float>(at.x * kMapScale);
        dot.y = static_cast<float>(kMapTop + at.y * kMapScale);
    };
    put(*playerDot_, positions[0]);
    for (size_t i = 0; i < computerDots_.size(); ++i) put(*computerDots_[i], positions[i + 1]);
}

void TrackMap::setComputerDotsVisible(bool visible) {
    for (auto& dot : computerDots_) dot->isVisible = visible;
}

}  // namespace racing
