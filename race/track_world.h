#pragma once
// The physics world of one race: zero gravity, 30 points to the metre, one fixed step of
// 1/30 s per tick. It holds the static walls ("Track"), the start/finish line and the seven
// checkpoints ("CheckPoint"), and the sensor lines of the two racing lines ("Point"), and
// queues every contact start seen during a step so that the race can dispatch them after it.

#include <box2d/box2d.h>

#include <array>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "race/geometry.h"
#include "race/path_data.h"

namespace race {

constexpr double kPointsPerMetre = 30;
constexpr double kTicksPerSecond = 30;
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 8;
constexpr float kStepSeconds = static_cast<float>(1 / kTicksPerSecond);  // one physics step: one tick

inline b2Vec2 toMetres(Vec2 p) {
    return {static_cast<float>(p.x / kPointsPerMetre), static_cast<float>(p.y / kPointsPerMetre)};
}
inline Vec2 toPoints(b2Vec2 p) { return {p.x * kPointsPerMetre, p.y * kPointsPerMetre}; }

enum class BodyKind { MyCar, OpCar, Point, CheckPoint, Track };

// What a fixture belongs to; `index` is the car's or the sensor's index in its list.
struct BodyTag {
    BodyKind kind = BodyKind::Track;
    int index = 0;
    std::string_view myName() const;
};

// A sensor line of a racing line.
struct PointSensor {
    int id = 0;           // 1..2 for start sensors, 1..6 for race sensors
    int PathID = 1;       // racing line 1 or 2
    bool IsStart = false;
    bool MoveOver = false;  // start sensor 2: leaves the start path
    bool onStraight = false;
    Vec2 centre;
    double rotation = 0;
};

// The start/finish line (id 0, "StartFinish") or a checkpoint (id 1..7, "CheckPoint").
struct CheckLine {
    int id = 0;
    std::string_view type;
    Vec2 centre;
    double rotation = 0;
    double length = 0;  // along its rotation
    double width = 0;
};

// The start/finish line and the seven checkpoints of track 1..10, in the order a lap counts them.
std::vector<CheckLine> checkLinesOf(int track);
// The sensor lines of both racing lines of track 1..10, each kPointSensorLength long.
std::vector<PointSensor> pointSensorsOf(int track);
constexpr double kPointSensorLength = 300;
constexpr double kPointSensorWidth = 4;

struct ContactStart {
    BodyTag a;
    BodyTag b;
};

class TrackWorld : private b2ContactListener {
public:
    explicit TrackWorld(int track);
    ~TrackWorld() override;
    TrackWorld(const TrackWorld&) = delete;
    TrackWorld& operator=(const TrackWorld&) = delete;

    int track() const { return track_; }
    b2World& physics() { return world_; }

    // Marker positions; line 1..2, id 1..2 (start) or 1..6 (race).
    Vec2 startMarker(int line, int id) const;
    Vec2 raceMarker(int line, int id) const;
    const std::vector<PointSensor>& pointSensors() const { return pointSensors_; }
    const std::vector<CheckLine>& checkLines() const { return checkLines_; }  // [0] is start/finish

    // Grid slot k = 1, 2, ...: two abreast on the bottom straight, facing right.
    static Vec2 gridSlot(int track, int slot);
    static int slotLine(int slot) { return slot % 2 == 1 ? 1 : 2; }
    // The online race's two grid spots on the top straight, 200 points before the start/finish
    // line; spot 2 lies 80 points below spot 1. Both cars face -90, towards the line.
    static Vec2 onlineSpot(int track, int spot);

    // A tag that stays valid as long as the world, for a car fixture's user data.
    const BodyTag* carTag(BodyKind kind, int index);

    // One physics step; the contact starts it saw are queued in the order they came.
    void step();
    std::vector<ContactStart> takeContactStarts();

private:
    void BeginContact(b2Contact* contact) override;
    void addWalls();
    void addCheckLines();
    void addPointSensors();
    b2Body* addStaticSensor(Vec2 centre, double rotation, double length, double width, const BodyTag* tag);
    const BodyTag* keepTag(BodyTag tag);

    int track_;
    b2World world_;
    const TrackPaths& paths_;
    std::deque<BodyTag> tags_;
    std::vector<PointSensor> pointSensors_;
    std::vector<CheckLine> checkLines_;
    std::vector<ContactStart> contactStarts_;
};

}  // namespace race
