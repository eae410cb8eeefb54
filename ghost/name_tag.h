#pragma once
#include <memory>
#include <string>

#include "engine/display.h"
#include "race/sim/geometry.h"

namespace ghost {

// The recorded car's player name, floating above the car in the world. It keeps its size on
// the screen at every zoom, and fades with the car.
class NameTag {
public:
    NameTag(engine::Group& world, const std::string& name);

    // `zoom`: the camera's scale; `alpha`: the car's opacity.
    void follow(race::Vec2 car, float zoom, float alpha);
    const engine::Text& text() const { return *text_; }

private:
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Text> text_;
};

}  // namespace ghost
