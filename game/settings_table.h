#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage_box.h"

namespace game {

enum class SettingType { Boolean, Whole, Number, Text };

struct Setting;

// One stored key: its name in the box and the declaration it belongs to.
struct SettingKey {
    const Setting* setting;
    std::string name;
    int outer = 0, inner = 0;  // the member's number(s) in its family

    // The first-run value of this key; nothing when it has none.
    std::optional<engine::BoxValue> firstRunValue() const;
};

// The declaration of one stored key, or of a family of keys named by a prefix and one or two
// numbers (`BestLap7`, `Cars112`). Everything that reads, defaults or checks a stored key goes
// through its declaration.
struct Setting {
    std::string_view name;  // the key; for a family the prefix before its number(s)
    SettingType type;
    // The first-run value; nothing when only play ever stores the key.
    std::optional<engine::BoxValue> firstRun = std::nullopt;
    double low = 0, high = 0;                 // Whole and Number: the valid range
    std::vector<engine::BoxValue> choices = {};// when not empty: the only valid values
    int firstRunRule = 0;                     // the first-run rule that stores it; 0 for none
    int outer = 0, inner = 0;                 // family sizes: name + (1..outer) [+ (1..inner)]
    // A family whose members start with different values (the cars owned at the start).
    engine::BoxValue (*firstRunOf)(int outer, int inner) = nullptr;
    // Text: a further rule the text must pass, and how messages name it.
    bool (*textRule)(std::string_view text) = nullptr;
    std::string_view textRuleName = {};
    // Whole: a number with a fraction whose whole part is valid reads as that whole part.
    bool fractionReadsAsWholePart = false;

    SettingKey operator()() const { return {this, std::string(name)}; }
    SettingKey operator()(int n) const { return {this, std::string(name) + std::to_string(n), n}; }
    SettingKey operator()(int c, int n) const {
        return {this, std::string(name) + std::to_string(c) + std::to_string(n), c, n};
    }
    operator SettingKey() const { return (*this)(); }

    bool isFamily() const { return outer > 0; }
    // Whether `value` has this key's type and lies in its range or set of values.
    bool accepts(const engine::BoxValue& value) const;
    // The value as the game reads it: `value` when accepted, its whole part where the key allows
    // that, otherwise nothing.
    std::optional<engine::BoxValue> readable(const engine::BoxValue& value) const;
    // Every key of the declaration: itself, or each member of the family in order.
    std::vector<SettingKey> keys() const;
};

// What a key accepts, for messages: "a whole number from 1 to 10", "true or false", ...
std::string describeValidValues(const Setting& setting);

// Every stored key of the game, in the order of the first-run rules' documentation.
const std::vector<const Setting*>& allSettings();
// A stored key by its name, with its declaration (`BestLap7` is member 7 of `BestLap`); nothing when
// the game declares no such key.
std::optional<SettingKey> findSetting(std::string_view key);

namespace settings {
// Settings
extern const Setting SoundOn, VibeOn, Difficulty, Camera, ButConfig, CarNumber, ShowAds, HasConsent, isEU;
// Progress
extern const Setting Coins, Cars, CurrentCar, BestLap, TotalTime;
// Race set-up
extern const Setting TrackID, NoLapsSingle, NoOppSingle, EngineUpgrade, TyreUpgrade;
// Championship
extern const Setting ChampMode, ChampPayout, ChampNumbers, NoLapsChamp1, NoLapsChamp2, ChampCar, ChampCarType,
    ChampTrack, ChampSession, ChampHeats, ChampPoints;
// Online
extern const Setting UserID, UserName, MultiCarType, MultiCar, AccountToken, RaceListOrder;
// Result records
extern const Setting singleresult, multiresult;
// Sound and window (the second options page); the window's place is remembered as it was left
extern const Setting MusicVolume, EffectsVolume, FullScreen, VSync, LetterBox, CameraLead, WindowWidth, WindowHeight, WindowX, WindowY;
// Controls on the keyboard and the gamepad
extern const Setting KeysAccelerate, KeysBrake, KeysSteerLeft, KeysSteerRight, KeysPause, KeysBack;
extern const Setting PadAccelerate, PadBrake, PadSteerLeft, PadSteerRight, PadPause, PadBack;
}  // namespace settings

}  // namespace game
