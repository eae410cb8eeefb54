#include "app_icon.h"

#include <string>

#include "painter.h"
#include "ui_art.h"

namespace ct2assets {

namespace {

// An oval track seen from above on a dark tile, with one orange car on the front straight.
// Drawn on 64 points so every size is the same picture, only sharper.
Canvas appIcon(int pixels) {
    Canvas c(64, 64, pixels / 64.0f);
    const Rect tile{2, 2, 60, 60};
    c.shadowRoundedRect(tile.moved(0, 1), 13, 2, kShadow);
    c.fillRoundedRect(tile, 13, Paint::vertical(2, 62, rgb(0x2c3548), rgb(0x10141c)));
    const Rect asphalt{8, 15, 48, 34};
    c.fillRoundedRect(asphalt, 17, rgb(0x59616e));
    c.strokeRoundedRect(asphalt, 17, 1.6f, kWhite);
    const Rect infield = asphalt.inset(8);
    c.fillRoundedRect(infield, 9, kGreen);
    c.strokeRoundedRect(infield, 9, 1.2f, kWhite);
    const Rect car{26, 42.5f, 12, 5};
    c.fillRoundedRect(car, 2, kAccent);
    c.fillRect({33, 43.5f, 2.5f, 3}, rgb(0x1b1f27));
    return c;
}

}  // namespace

void writeWindowIcon(const std::filesystem::path& file) { appIcon(128).savePng(file); }

void writeAppIcons(const std::filesystem::path& dir) {
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = dir / "hicolor" / name / "apps" / "cindertrack.png";
        std::filesystem::create_directories(file.parent_path());
        appIcon(size).savePng(file);
    }
}

}  // namespace ct2assets
