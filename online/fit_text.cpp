/*
 * Scales by maxWidth / width: 250 wide with 200 allowed gives 0.8.
 */
#include "online/fit_text.h"

namespace online {

void fitText(engine::Text& text, float maxWidth) {
    const float width = text.width();
    text.setScale(width > maxWidth && width > 0 ? maxWidth / width : 1.0f);
}

}  // namespace online
