#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "race/sim/race.h"

namespace race {

// The zoom of the camera group and its offset, by the stored `Camera` (1, 2 or 3).
struct CameraZoom {
    float zoom;
    float offsetX, offsetY;
};
CameraZoom cameraZoom(int camera);

// Where a car stood after a tick.
struct CarPose {
    Vec2 at;
    double rotation = 0;
};
// The pose a blend (0..1) of the way from one tick's pose to the next, turning the short way.
CarPose poseBetween(const CarPose& before, const CarPose& after, float blend);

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
    TrackView(engine::Group& parent, const Race& race, int camera, engine::Random& random);

    void setCamera(int camera);
    // The camera looks ahead of the car in the direction it travels instead of keeping it centred.
    void setCameraLead(bool on) { leads_ = on; }
    // Where the player's car is drawn, in content coordinates.
    engine::Point playerOnScreen() const { return player_.body->toContent({0, 0}); }
    // Moves the world under the player's car and puts every car where the race has it.
    void update(const Race& race);
    // The same for cars placed by the caller (the player's car first), as when a recorded run
    // is watched without a race behind it.
    void update(std::vector<CarPose> cars);
    // Places cars and camera a blend (0..1) of the way from the tick before the last to the last.
    void drawBetweenTicks(float blend);
    // Dirt flies from the car, its rear tyres leave skid marks on the asphalt and a puff of
    // tyre smoke, or dust on a dirt-brown track, rises behind it.
    void throwDirt(engine::Runtime& rt, engine::Owner owner, Vec2 at, double rotation);
    // Where the skid marks lie, oldest first; at most kSkidMarks of them, the oldest reused.
    std::vector<Vec2> skidMarks() const;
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
    CarPicture addCar(CarClass carClass, int carId, int raceNumber);
    static void place(CarPicture& car, const CarPose& pose);
    void layRubber(Vec2 at, double rotation);
    void puffSmoke(engine::Runtime& rt, engine::Owner owner, Vec2 at, double rotation);
    void show(const std::vector<CarPose>& poses, Vec2 lead);

    std::shared_ptr<engine::Group> camera_, world_, shadows_;
    std::vector<std::shared_ptr<engine::Rect>> dirt_;
    size_t nextDirt_ = 0;
    std::vector<std::shared_ptr<engine::Rect>> skids_;  // laid in turn, the oldest reused first
    size_t nextSkid_ = 0, skidsLaid_ = 0;
    int64_t ticks_ = 0, rubberTick_ = -2;
    engine::Point lastWheels_[2] = {};  // where the rear tyres left their last marks
    std::vector<std::shared_ptr<engine::Image>> smoke_;
    size_t nextSmoke_ = 0, dirtThrown_ = 0;
    Vec2 rearWheel_;  // the player's left rear wheel, from the car's centre, front towards -y
    CarPicture player_;
    std::vector<CarPicture> computers_;
    std::vector<CarPose> before_, after_;  // the player's car first, then the computer cars
    bool leads_ = false;
    Vec2 leadBefore_, leadAfter_;  // world points from the player's car to the middle of the view
};

// The 1:20 track map in the top-left corner with one dot per car.
class TrackMap {
public:
    TrackMap(engine::Group& parent, const Race& race);
    void update(const Race& race);
    void update(std::vector<Vec2> cars);  // the player's car first
    void drawBetweenTicks(float blend);
    void setComputerDotsVisible(bool visible);

private:
    void show(const std::vector<Vec2>& positions);

    std::shared_ptr<engine::Image> playerDot_;
    std::vector<std::shared_ptr<engine::Image>> computerDots_;
    std::vector<Vec2> before_, after_;  // the player's car first
};

}  // namespace race
