#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "race/race.h"

namespace racing {

// A car as its pictures show it.
struct CarLook {
    race::CarClass carClass = race::CarClass::LateModel;
    int carId = 1;  // its colours
    int raceNumber = 1;
};
// The cars of a race as their pictures show them, the player's car first.
std::vector<CarLook> carLooks(const race::Race& race);

// The zoom of the camera group and its offset, by the stored `Camera` (1, 2 or 3).
struct CameraZoom {
    float zoom;
    float offsetX, offsetY;
};
CameraZoom cameraZoom(int camera);

// The pose a blend (0..1) of the way from one tick's pose to the next, turning the short way.
race::Pose poseBetween(const race::Pose& before, const race::Pose& after, float blend);

// What the race draws in the world: the camera group carrying the zoom, and inside it the world
// group (grass, track tiles, start/finish line, skid marks, dirt and smoke, the cars' shadows, cars
// with their race numbers), which
// moves so that the player's car stays in the middle of the screen.
//
// The race moves 30 times a second; pictures come as often as the display shows them. After each
// tick the view shows the cars where the race has them, and each picture in between places the
// cars and the camera part of the way from the tick before.
class TrackView {
public:
    // The pictures of `track` and of `cars` (the player's car first, at least one), placed by
    // the first update.
    TrackView(engine::Group& parent, int track, const std::vector<CarLook>& cars, int camera, engine::Random& random);

    void setCamera(int camera);
    // The camera looks ahead of the car in the direction it travels instead of keeping it centred.
    void setCameraLead(bool on) { leads_ = on; }
    // Where the player's car is drawn, in content coordinates.
    engine::Point playerOnScreen() const { return player_.body->toContent({0, 0}); }
    // Moves the world under the player's car and puts every car where the race has it.
    void update(const race::Race& race);
    // The same for cars placed by the caller (the player's car first), as when a recorded run
    // is watched without a race behind it.
    void update(std::vector<race::Pose> cars);
    // Places cars and camera a blend (0..1) of the way from the tick before the last to the last.
    void drawBetweenTicks(float blend);
    // Dirt flies from the car, its rear tyres leave skid marks on the asphalt and a puff of
    // tyre smoke, or dust on a dirt-brown track, rises behind it.
    void throwDirt(engine::Runtime& rt, engine::Owner owner, race::Vec2 at, double rotation);
    // Where the skid marks lie, oldest first; at most kSkidMarks of them, the oldest reused.
    std::vector<race::Vec2> skidMarks() const;
    static constexpr size_t kSkidMarks = 400;
    void fadeOutComputerCar(engine::Runtime& rt, engine::Owner owner, int index);  // index 0..N-1
    void setComputerCarVisible(int index, bool visible);  // the car, its race number and shadow
    void setComputerCarOpacity(int index, float alpha);   // the car and its race number; the shadow in step
    std::shared_ptr<engine::Image> computerNumber(int index) const;

    engine::Group& world() { return *world_; }

private:
    struct CarPicture {
        std::shared_ptr<engine::Sprite> body;
        std::shared_ptr<engine::Image> number;
        std::shared_ptr<engine::Image> shadow;  // under every car, offset away from the light
    };
    CarPicture addCar(const CarLook& look);
    static void place(CarPicture& car, const race::Pose& pose);
    void layRubber(race::Vec2 at, double rotation);
    void puffSmoke(engine::Runtime& rt, engine::Owner owner, race::Vec2 at, double rotation);
    void show(const std::vector<race::Pose>& poses, race::Vec2 lead);

    std::shared_ptr<engine::Group> camera_, world_, shadows_;
    std::vector<std::shared_ptr<engine::Rect>> dirt_;
    size_t nextDirt_ = 0;
    std::vector<std::shared_ptr<engine::Rect>> skids_;  // laid in turn, the oldest reused first
    size_t nextSkid_ = 0, skidsLaid_ = 0;
    int64_t ticks_ = 0, rubberTick_ = -2;
    engine::Point lastWheels_[2] = {};  // where the rear tyres left their last marks
    std::vector<std::shared_ptr<engine::Image>> smoke_;
    size_t nextSmoke_ = 0, dirtThrown_ = 0;
    race::Vec2 rearWheel_;  // the player's left rear wheel, from the car's centre, front towards -y
    CarPicture player_;
    std::vector<CarPicture> computers_;
    std::vector<race::Pose> before_, after_;  // the player's car first, then the computer cars
    bool leads_ = false;
    race::Vec2 leadBefore_, leadAfter_;  // world points from the player's car to the middle of the view
};

// The 1:20 track map in the top-left corner with one dot per car.
class TrackMap {
public:
    // The map of `track` with a dot for each of `cars` (the player's car first), placed by the
    // first update.
    TrackMap(engine::Group& parent, int track, const std::vector<CarLook>& cars);
    void update(const race::Race& race);
    void update(std::vector<race::Vec2> cars);  // the player's car first
    void drawBetweenTicks(float blend);
    void setComputerDotsVisible(bool visible);

private:
    void show(const std::vector<race::Vec2>& positions);

    std::shared_ptr<engine::Image> playerDot_;
    std::vector<std::shared_ptr<engine::Image>> computerDots_;
    std::vector<race::Vec2> before_, after_;  // the player's car first
};

}  // namespace racing
