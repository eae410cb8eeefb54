/*
 * Adds both lines to the caller's group at x 220, the first at y 290 and the second at 305.
 */
#include "online/list_screen_parts.h"

namespace online {

void showListHint(engine::Group& parent, const char* first, const char* second) {
    float y = 290;
    for (const char* line : {first, second}) {
        auto text = parent.make<engine::Text>(line, 12, engine::Color{0.85f, 0.88f, 0.94f, 1}, true);
        text->x = 220;
        text->y = y;
        y += 15;
    }
}

}  // namespace online
