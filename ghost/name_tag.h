#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "race/geometry.h"

namespace ghost {

// The recorded car's player name, floating above the car in the world. It keeps its size on
// the screen at every zoom, fades with the car, and glides with it between the race's ticks.
class NameTag {
public:
    NameTag(engine::Group& world, const std::string& name);

    // After each tick: where the car is now, the camera's scale and the car's opacity.
    void follow(race::Vec2 car, float zoom, float alpha);
    // In a picture between ticks: a blend (0..1) of the way from the tick before to the last.
    void drawBetweenTicks(float blend);
    const engine::Text& text() const { return *text_; }

private:
    void place(race::Vec2 car);

    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Text> text_;
    std::optional<race::Vec2> before_, after_;
    float scale_ = 1;
};

}  // namespace ghost
