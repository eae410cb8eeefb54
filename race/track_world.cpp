/*
 * Builds the Box2D world of one track and turns the contacts Box2D reports into a queue of tag
 * pairs. The constructor adds the walls, check lines and point sensors as static bodies whose
 * fixtures carry a pointer to a BodyTag kept in tags_. While step() runs, Box2D calls
 * BeginContact, which copies both tags into contactStarts_; takeContactStarts() then hands the
 * queue over and leaves it empty.
 */
#include "race/track_world.h"

#include "race/track_lane.h"
#include "race/track_shape.h"
#include "race/wall_data.h"

namespace race {

namespace {

constexpr double kStartFinishWidth = 15;
constexpr double kStartFinishLength = 250;

Vec2 recordPoint(const PathRecord& r) { return {r.x, r.y}; }

}  // namespace

std::string_view BodyTag::myName() const {
    switch (kind) {
        case BodyKind::MyCar: return "myCar";
        case BodyKind::OpCar: return "opCar";
        case BodyKind::Point: return "Point";
        case BodyKind::CheckPoint: return "CheckPoint";
        case BodyKind::Track: return "Track";
    }
    return "";
}

// An invalid number becomes track 1 before anything reads it: track_ is declared ahead of paths_,
// so trackPaths already gets the corrected value.
TrackWorld::TrackWorld(int track)
    : track_(isValidTrack(track) ? track : 1), world_(b2Vec2(0, 0)), paths_(trackPaths(track_)) {
    world_.SetContactListener(this);
    addWalls();
    addCheckLines();
    addPointSensors();
}

// Members are destroyed in reverse order, the queue and tags before world_, so the world first
// lets go of its listener.
TrackWorld::~TrackWorld() { world_.SetContactListener(nullptr); }

// A deque leaves earlier elements in place on push_back. Fixtures hold these addresses as user
// data, and a growing vector would move the tags away from under them.
const BodyTag* TrackWorld::keepTag(BodyTag tag) {
    tags_.push_back(tag);
    return &tags_.back();
}

const BodyTag* TrackWorld::carTag(BodyKind kind, int index) { return keepTag({kind, index}); }

void TrackWorld::addWalls() {
    b2BodyDef def;
    def.type = b2_staticBody;
    // Wall coordinates are relative to the world's centre, so the body sits there and the vertices
    // need no offset.
    def.position = toMetres({kWorldWidth / 2, kWorldHeight / 2});
    b2Body* body = world_.CreateBody(&def);
    const BodyTag* tag = keepTag({BodyKind::Track, 0});
    const PhysicsData walls = physicsData(1);
    for (const WallFixture& wall : walls.get("track" + std::to_string(track_))) {
        std::vector<b2Vec2> vertices;
        for (std::size_t i = 0; i + 1 < wall.shape.size(); i += 2) {
            vertices.push_back(toMetres({wall.shape[i], wall.shape[i + 1]}));
        }
        b2PolygonShape shape;
        // Box2D accepts 3 to 8 vertices here, which is why the walls arrive cut into pieces.
        // CreateFixture clones the shape, so the local one may go out of scope.
        shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = static_cast<float>(wall.density);
        fixture.friction = static_cast<float>(wall.friction);
        fixture.restitution = static_cast<float>(wall.bounce);
        fixture.filter.categoryBits = static_cast<uint16>(wall.filter.categoryBits);
        fixture.filter.maskBits = static_cast<uint16>(wall.filter.maskBits);
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(tag);
        body->CreateFixture(&fixture);
    }
}

b2Body* TrackWorld::addStaticSensor(Vec2 centre, double rotation, double length, double width, const BodyTag* tag) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMetres(centre);
    def.angle = static_cast<float>(toRadians(rotation));
    b2Body* body = world_.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents in metres: a length of 300 points becomes 300 / 2 / 30 = 5.
    shape.SetAsBox(static_cast<float>(length / 2 / kPointsPerMetre), static_cast<float>(width / 2 / kPointsPerMetre));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    fixture.density = 0;
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(tag);
    body->CreateFixture(&fixture);
    return body;
}

std::vector<CheckLine> checkLinesOf(int track) {
    // The start/finish line stands upright across the top straight.
    std::vector<CheckLine> lines{{0, "StartFinish", startFinishCentre(track), 90, kStartFinishLength, kStartFinishWidth}};
    const std::vector<PathRecord>& checkPoints = trackPaths(track).checkPoints;
    for (int i = 0; i < static_cast<int>(checkPoints.size()); ++i) {
        const PathRecord& r = checkPoints[i];
        // The start/finish line took id 0, so i + 1 keeps each id equal to its position in the
        // list, which addCheckLines also uses as the tag index.
        lines.push_back({i + 1, "CheckPoint", recordPoint(r), r.rotation, kPointSensorLength, kPointSensorWidth});
    }
    return lines;
}

void TrackWorld::addCheckLines() {
    checkLines_ = checkLinesOf(track_);
    for (std::size_t i = 0; i < checkLines_.size(); ++i) {
        const CheckLine& line = checkLines_[i];
        addStaticSensor(line.centre, line.rotation, line.length, line.width,
                        keepTag({BodyKind::CheckPoint, static_cast<int>(i)}));
    }
}

std::vector<PointSensor> pointSensorsOf(int track) {
    std::vector<PointSensor> sensors;
    const TrackPaths& paths = trackPaths(track);
    for (int line = 1; line <= 2; ++line) {
        const LinePath& path = paths.lines[line - 1];
        for (std::size_t i = 0; i < path.pointsStart.size(); ++i) {
            const PathRecord& check = path.checksStart[i];
            int id = static_cast<int>(i) + 1;
            // A check record's position is an offset from its marker, so the sum gives the
            // sensor's centre. The check lists are read in parallel with the points and must be at
            // least as long.
            sensors.push_back({id, line, true, id == 2, false, recordPoint(path.pointsStart[i]) + recordPoint(check), check.rotation});
        }
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            const PathRecord& check = path.checks[i];
            sensors.push_back({static_cast<int>(i) + 1, line, false, false, check.onStraight,
                               recordPoint(path.points[i]) + recordPoint(check), check.rotation});
        }
    }
    return sensors;
}

void TrackWorld::addPointSensors() {
    pointSensors_ = pointSensorsOf(track_);
    for (std::size_t i = 0; i < pointSensors_.size(); ++i) {
        const PointSensor& s = pointSensors_[i];
        // The tag holds the position in the combined list, not the sensor's id, because ids repeat
        // between start and race sensors and between the two lines.
        addStaticSensor(s.centre, s.rotation, kPointSensorLength, kPointSensorWidth,
                        keepTag({BodyKind::Point, static_cast<int>(i)}));
    }
}

Vec2 TrackWorld::startMarker(int line, int id) const {
    return recordPoint(paths_.lines[line == 2 ? 1 : 0].pointsStart[id == 2 ? 1 : 0]);
}

Vec2 TrackWorld::raceMarker(int line, int id) const {
    const auto& points = paths_.lines[line == 2 ? 1 : 0].points;
    return recordPoint(points[(id >= 1 && id <= 6) ? id - 1 : 0]);
}

Vec2 TrackWorld::gridSlot(int track, int slot) {
    // Integer division puts slots in pairs, counted from 1: slots 1 and 2 get x = 800, slots 3 and
    // 4 get 800 - 80 = 720.
    double x = 800 - 80.0 * ((slot - 1) / 2);
    bool inner = slot % 2 == 1;
    double y = track == 6 ? (inner ? 780 : 860) : (inner ? 720 : 800);
    return {x, y};
}

Vec2 TrackWorld::onlineSpot(int track, int spot) {
    double top = track == 6 ? 160 : 185;
    return {1200, spot == 2 ? top + 80 : top};
}

void TrackWorld::step() {
    world_.Step(kStepSeconds, kVelocityIterations, kPositionIterations);
}

std::vector<ContactStart> TrackWorld::takeContactStarts() {
    // Swapping with an empty vector hands out each contact once; without this call the queue keeps
    // growing from step to step.
    std::vector<ContactStart> taken;
    taken.swap(contactStarts_);
    return taken;
}

void TrackWorld::BeginContact(b2Contact* contact) {
    auto* a = reinterpret_cast<const BodyTag*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<const BodyTag*>(contact->GetFixtureB()->GetUserData().pointer);
    // Fixtures without user data are left out. Box2D decides which fixture is A, so a reader of
    // the queue must expect either order. The world is locked during this callback, so bodies
    // can't be created or destroyed here.
    if (a && b) contactStarts_.push_back({*a, *b});
}

}  // namespace race
