#pragma once
#include <memory>
#include <string>

#include "game/menu_screen.h"
#include "game/progress_saving.h"
#include "game/settings_table.h"
#include "game/stored_settings.h"

namespace game {

// The settings panel's place on the race settings screens: the left of the main panel row.
constexpr float kSettingsPanelX = 122;

// A stored whole-number setting that the player steps with two arrows, within its declared range.
struct SettingCounter {
    explicit SettingCounter(const Setting& setting) : setting(setting) {}
    const Setting& setting;
    int value = 0;
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<engine::Image> down, up;
};

// What the single race's and the championship's settings screens share: the panel at the left
// with two counters, each under its label picture, every change stored and saved at once, and
// an arrow dimmed while its counter stands at that end of the range.
template <class Screen>
class SettingsPanelScreen : public Screen {
protected:
    explicit SettingsPanelScreen(Game& game) : Screen(game) {}

    void settingsPanel(SettingCounter& upper, const char* upperLabel, SettingCounter& lower, const char* lowerLabel) {
        this->picture("images/carbg.png", 200, 170, kSettingsPanelX, kPanelY + 2);
        buildCounter(upper, upperLabel, kPanelY - 60);
        buildCounter(lower, lowerLabel, kPanelY + 16);
    }

private:
    void buildCounter(SettingCounter& counter, const char* labelPicture, float y) {
        counter.value = static_cast<int>(wholeSetting(this->game_.scores, counter.setting));
        this->picture(labelPicture, 170, 22, kSettingsPanelX, y);
        counter.text = this->view_->template make<engine::Text>(std::to_string(counter.value), 26,
                                                               engine::Color{0, 0, 0, 1}, true);
        counter.text->x = kSettingsPanelX;
        counter.text->y = y + 32;
        counter.down = this->button("images/butdown.png", 38, 38, kSettingsPanelX - 56, y + 32,
                                    [this, &counter] { change(counter, -1); });
        counter.up = this->button("images/butup.png", 38, 38, kSettingsPanelX + 56, y + 32,
                                  [this, &counter] { change(counter, +1); });
        change(counter, 0);
    }

    // A step of 0 only shows the value and dims the arrows at the ends of the range.
    void change(SettingCounter& counter, int step) {
        const int low = static_cast<int>(counter.setting.low), high = static_cast<int>(counter.setting.high);
        const int next = counter.value + step;
        if (next < low || next > high) return;
        if (step != 0) {
            counter.value = next;
            store(this->game_.scores, counter.setting, next);
            saveProgress(this->game_, SaveKind::Setting);
        }
        counter.text->setText(std::to_string(counter.value));
        counter.down->alpha = counter.value == low ? kDimmed : 1.0f;
        counter.up->alpha = counter.value == high ? kDimmed : 1.0f;
    }
};

}  // namespace game
