/*
 * Declares the stored settings with their types, first-run values and limits, and holds the code
 * that applies those declarations. accepts judges a value, readable may rescue a fractional one,
 * and describeValidValues puts the same rules into words. A setting with an outer count is a
 * family: keys lists its members, and findSetting leads from the text of a stored key back to the
 * setting and member. findSetting searches only the list in allSettings, so a new setting has to
 * be added there as well as declared.
 */
#include "game/settings_table.h"

#include "game/player_name.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <algorithm>

#include "game/control_bindings.h"
#include "race/race_rules.h"

namespace game {

namespace settings {

namespace {
using enum SettingType;
using std::string;
// A double holds whole numbers exactly up to 2^53, about 9.007e15; this limit stays just below.
constexpr double kLargestWhole = 9e15;  // every whole number up to here is exact in the box
using race::kCarsPerClass, race::kTrackCount, race::kClassCount;
using race::kLowestRaceNumber, race::kHighestRaceNumber, race::kFewestLaps, race::kMostLaps;

// The class does not matter: cars 1 and 2 of each class are owned on a first run, the others are
// not.
engine::BoxValue ownedAtStart(int, int carId) { return carId <= 2; }

// Empty before the first championship, then one race number for each of the twelve car ids.
bool isChampNumbers(std::string_view text) {
    if (text.empty()) return true;
    int numbers = 0;
    // The bound is <= so that a trailing comma leads to one more, empty field, which from_chars
    // refuses. Without a trailing comma, at ends one past the size and the loop stops.
    for (size_t at = 0; at <= text.size(); ++numbers) {
        const size_t comma = std::min(text.find(',', at), text.size());
        int number = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + comma, number);
        // from_chars skips no spaces, so " 5" is an error, and "5x" stops before the end of its
        // field; either refuses the whole text.
        if (error != std::errc() || end != text.data() + comma || number < kLowestRaceNumber ||
            number > kHighestRaceNumber)
            return false;
        at = comma + 1;
    }
    return numbers == kCarsPerClass;
}
}  // namespace

// Settings
const Setting SoundOn{.name = "SoundOn", .type = Boolean, .firstRun = true, .firstRunRule = 20};  // music and effects
const Setting VibeOn{.name = "VibeOn", .type = Boolean, .firstRun = true, .firstRunRule = 20};
const Setting Difficulty{.name = "Difficulty", .type = Whole, .firstRun = 2.0, .low = 1, .high = 3, .firstRunRule = 14};
const Setting Camera{.name = "Camera", .type = Whole, .firstRun = 2.0, .low = 1, .high = 3, .firstRunRule = 8};  // zoom
// Layout 1 steers by the two screen halves and has no pedal areas; 2 and 3 show four buttons with
// the sides swapped.
const Setting ButConfig{.name = "ButConfig", .type = Whole, .firstRun = 1.0, .low = 1, .high = 3, .firstRunRule = 5};
const Setting CarNumber{.name = "CarNumber", .type = Whole, .firstRun = 1.0, .low = kLowestRaceNumber, .high = kHighestRaceNumber,
                        .firstRunRule = 12};
const Setting ShowAds{.name = "ShowAds", .type = Boolean, .firstRun = true, .firstRunRule = 21};
const Setting HasConsent{.name = "HasConsent", .type = Boolean, .firstRun = false, .firstRunRule = 1};
const Setting isEU{.name = "isEU", .type = Boolean, .firstRun = false, .firstRunRule = 2};

// Progress
// A balance with a fraction reads as its whole coins rather than as none.
const Setting Coins{.name = "Coins", .type = Whole, .firstRun = 0.0, .low = 0, .high = kLargestWhole, .firstRunRule = 20,
                    .fractionReadsAsWholePart = true};
// firstRunValue asks firstRunOf for each member and then passes over the plain firstRun: class 1
// car 2 starts as owned, car 3 does not.
const Setting Cars{.name = "Cars", .type = Boolean, .firstRun = false, .firstRunRule = 17, .outer = kClassCount,
                   .inner = kCarsPerClass, .firstRunOf = ownedAtStart};  // Cars<class><car>: owned
const Setting CurrentCar{.name = "CurrentCar", .type = Whole, .firstRun = 1.0, .low = 1, .high = kCarsPerClass,
                         .firstRunRule = 19, .outer = kClassCount};
// The first-run value is also the upper limit, so a track without a lap still holds an accepted
// value, while a lap of 0 is refused.
const Setting BestLap{.name = "BestLap", .type = Number, .firstRun = race::kNoStoredLapYet, .low = 0.01,
                      .high = race::kNoStoredLapYet, .firstRunRule = 18, .outer = kTrackCount};  // seconds, per track
const Setting TotalTime{.name = "TotalTime", .type = Number, .firstRun = 400.0, .low = 0, .high = kLargestWhole,
                        .firstRunRule = 3, .outer = kTrackCount};  // last published race time, per track

// Race set-up
const Setting TrackID{.name = "TrackID", .type = Whole, .firstRun = 1.0, .low = 1, .high = kTrackCount, .firstRunRule = 13};
const Setting NoLapsSingle{.name = "NoLapsSingle", .type = Whole, .firstRun = 10.0, .low = kFewestLaps, .high = kMostLaps,
                           .firstRunRule = 15};
const Setting NoOppSingle{.name = "NoOppSingle", .type = Whole, .firstRun = 7.0, .low = 1, .high = 9, .firstRunRule = 16};
// Fitted for the next race; every race-settings screen stores 0 when it opens.
const Setting EngineUpgrade{.name = "EngineUpgrade", .type = Whole, .low = 0, .high = 10, .choices = {0.0, 10.0}};
// The choices decide alone: 5 lies between low and high and is still refused.
const Setting TyreUpgrade{.name = "TyreUpgrade", .type = Whole, .low = 0, .high = 10, .choices = {0.0, 10.0}};

// Championship
const Setting ChampMode{.name = "ChampMode", .type = Boolean, .firstRun = false, .firstRunRule = 11};
const Setting ChampPayout{.name = "ChampPayout", .type = Boolean, .firstRun = false, .firstRunRule = 4};
const Setting ChampNumbers{.name = "ChampNumbers", .type = Text, .firstRun = string(), .firstRunRule = 9,
                           .textRule = isChampNumbers, .textRuleName = "empty or twelve race numbers from 1 to 99 separated by commas"};
// Heat and A-Main laps share the single race's range.
const Setting NoLapsChamp1{.name = "NoLapsChamp1", .type = Whole, .firstRun = 8.0, .low = kFewestLaps, .high = kMostLaps,
                           .firstRunRule = 10};
const Setting NoLapsChamp2{.name = "NoLapsChamp2", .type = Whole, .firstRun = 15.0, .low = kFewestLaps, .high = kMostLaps,
                           .firstRunRule = 10};
const Setting ChampCar{.name = "ChampCar", .type = Whole, .low = 1, .high = kCarsPerClass};
const Setting ChampCarType{.name = "ChampCarType", .type = Text, .choices = {string("s"), string("m"), string("b"), string()}};
// readRaceSettings takes only 1 to 10 and reads 11 as track 1, so the end of the season has to be
// recognised from the stored value itself.
const Setting ChampTrack{.name = "ChampTrack", .type = Whole, .low = 1, .high = kTrackCount + 1};  // 11: season over
const Setting ChampSession{.name = "ChampSession", .type = Whole, .low = 1, .high = 2};  // 1 heats, 2 A-Main
const Setting ChampHeats{.name = "ChampHeats", .type = Text};
const Setting ChampPoints{.name = "ChampPoints", .type = Whole, .low = 0, .high = 1000000, .outer = kCarsPerClass};

// Online
const Setting UserID{.name = "UserID", .type = Whole, .firstRun = 0.0, .low = 0, .high = kLargestWhole, .firstRunRule = 7};
const Setting UserName{.name = "UserName", .type = Text, .firstRun = string(), .firstRunRule = 7,
                       .textRule = game::isPlayerName,
                       .textRuleName = "a player name of at most 64 bytes of plain text, without ' , / \" or stray spaces"};
// The online race looks its class up by this number and dereferences the result; it reads values
// outside 1 to 4 as 4.
const Setting MultiCarType{.name = "MultiCarType", .type = Whole, .firstRun = 4.0, .low = 1, .high = kClassCount, .firstRunRule = 6};
const Setting MultiCar{.name = "MultiCar", .type = Whole, .firstRun = 1.0, .low = 1, .high = kCarsPerClass, .firstRunRule = 6};
const Setting AccountToken{.name = "AccountToken", .type = Text};  // proves the account to the race service
// The order the race browser and the race search list races in, as the player last chose it.
const Setting RaceListOrder{.name = "RaceListOrder", .type = Text, .firstRun = string(race::kNewestFirst),
                            .choices = {string(race::kNewestFirst), string(race::kFastestFirst)}};

// Result records
const Setting singleresult{.name = "singleresult", .type = Text};
const Setting multiresult{.name = "multiresult", .type = Text};

// Sound and window. Volumes are percentages; the window's size and place are its windowed ones,
// and a window that was never moved has no place (it opens centred).
const Setting MusicVolume{.name = "MusicVolume", .type = Whole, .firstRun = 100.0, .low = 0, .high = 100, .firstRunRule = 22};
const Setting EffectsVolume{.name = "EffectsVolume", .type = Whole, .firstRun = 100.0, .low = 0, .high = 100, .firstRunRule = 22};
const Setting FullScreen{.name = "FullScreen", .type = Boolean, .firstRun = false, .firstRunRule = 23};
const Setting VSync{.name = "VSync", .type = Boolean, .firstRun = true, .firstRunRule = 24};
// Black bars beside (or above and below) the picture instead of more of the race.
const Setting LetterBox{.name = "LetterBox", .type = Boolean, .firstRun = false, .firstRunRule = 28};
// The race camera looks ahead of the car in its direction of travel instead of keeping it centred.
const Setting CameraLead{.name = "CameraLead", .type = Boolean, .firstRun = true, .firstRunRule = 28};
const Setting WindowWidth{.name = "WindowWidth", .type = Whole, .firstRun = 960.0, .low = 240, .high = 16384, .firstRunRule = 25};
const Setting WindowHeight{.name = "WindowHeight", .type = Whole, .firstRun = 640.0, .low = 160, .high = 16384, .firstRunRule = 25};
// Below zero is a valid place: a monitor to the left of the main one has negative coordinates.
const Setting WindowX{.name = "WindowX", .type = Whole, .low = -32768, .high = 32767};
const Setting WindowY{.name = "WindowY", .type = Whole, .low = -32768, .high = 32767};

// Controls on the keyboard and the gamepad: the keys or buttons of each, separated by commas (the
// comma key is written "Comma"). A control is never left without one.
namespace {
constexpr std::string_view kKeyList = "a quoted \"text\" of key names separated by commas, such as \"Up,W\"";
constexpr std::string_view kPadList =
    "a quoted \"text\" of gamepad buttons separated by commas, such as \"righttrigger,a\"";
// Builds a keyboard setting. Only the name and the first-run keys differ between them, so a change
// of rule or wording here reaches all six.
Setting keys(std::string_view name, const char* firstRun) {
    return {.name = name, .type = Text, .firstRun = string(firstRun), .firstRunRule = 26,
            .textRule = game::isKeyList, .textRuleName = kKeyList};
}
Setting pad(std::string_view name, const char* firstRun) {
    return {.name = name, .type = Text, .firstRun = string(firstRun), .firstRunRule = 27,
            .textRule = game::isPadList, .textRuleName = kPadList};
}
}  // namespace
const Setting KeysAccelerate = keys("KeysAccelerate", "Up,W");
const Setting KeysBrake = keys("KeysBrake", "Down,S,Space");
const Setting KeysSteerLeft = keys("KeysSteerLeft", "Left,A");
const Setting KeysSteerRight = keys("KeysSteerRight", "Right,D");
const Setting KeysPause = keys("KeysPause", "Escape,P");
// Escape is also in KeysPause. The rule sees the text of one setting at a time, so a key shared by
// two controls is accepted.
const Setting KeysBack = keys("KeysBack", "Escape,Backspace");
const Setting PadAccelerate = pad("PadAccelerate", "righttrigger,a");
const Setting PadBrake = pad("PadBrake", "lefttrigger,x");
const Setting PadSteerLeft = pad("PadSteerLeft", "stickleft,dpleft");
const Setting PadSteerRight = pad("PadSteerRight", "stickright,dpright");
const Setting PadPause = pad("PadPause", "start");
const Setting PadBack = pad("PadBack", "b,back");

}  // namespace settings

// A family may give each member its own first value; without firstRunOf the members share
// firstRun. The result may be nothing, and the caller has to allow for that.
std::optional<engine::BoxValue> SettingKey::firstRunValue() const {
    if (setting->firstRunOf) return setting->firstRunOf(outer, inner);
    return setting->firstRun;
}

// An accepted value comes back unchanged. Otherwise, where the setting allows it, the whole part
// gets a second chance under the same rules: Coins of 12.7 read as 12, while -0.5 becomes -1,
// falls below the low limit of 0 and reads as nothing.
std::optional<engine::BoxValue> Setting::readable(const engine::BoxValue& value) const {
    if (accepts(value)) return value;
    const double* n = std::get_if<double>(&value);
    if (fractionReadsAsWholePart && n && accepts(std::floor(*n))) return std::floor(*n);
    return std::nullopt;
}

// Choices, when there are some, replace the other checks: type, range and text rule are then not
// looked at. Values of different kinds never compare equal, so true does not match a choice of 1.
bool Setting::accepts(const engine::BoxValue& value) const {
    if (!choices.empty()) {
        for (const engine::BoxValue& choice : choices)
            if (choice == value) return true;
        return false;
    }
    switch (type) {
    case SettingType::Boolean: return std::holds_alternative<bool>(value);
    case SettingType::Text: {
        const std::string* text = std::get_if<std::string>(&value);
        return text && (!textRule || textRule(*text));
    }
    case SettingType::Whole:
    case SettingType::Number: {
        const double* n = std::get_if<double>(&value);
        // NaN compares false with both limits and would slip through the range test; isfinite
        // stops it.
        if (!n || !std::isfinite(*n) || *n < low || *n > high) return false;
        return type == SettingType::Number || *n == std::floor(*n);
    }
    }
    return false;
}

namespace {

std::string shown(const engine::BoxValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* t = std::get_if<std::string>(&value)) return '"' + *t + '"';
    double n = std::get<double>(value);
    // Whole numbers are written without decimals, 3 rather than 3.000000. The size test keeps the
    // cast within int64_t.
    if (n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<int64_t>(n));
    return std::to_string(n);
}

}  // namespace

// Follows the order of accepts, choices first, so that the words match what is checked; the two
// have to change together. TyreUpgrade gives "one of 0 10", Difficulty "a whole number from 1 to
// 3".
std::string describeValidValues(const Setting& setting) {
    if (!setting.choices.empty()) {
        std::string out = "one of";
        for (const engine::BoxValue& choice : setting.choices) out += " " + shown(choice);
        return out;
    }
    switch (setting.type) {
    case SettingType::Boolean: return "true or false";
    case SettingType::Text: return setting.textRule ? std::string(setting.textRuleName) : "a quoted \"text\"";
    case SettingType::Whole: return "a whole number from " + shown(setting.low) + " to " + shown(setting.high);
    case SettingType::Number: return "a number from " + shown(setting.low) + " to " + shown(setting.high);
    }
    return "";
}

// Members are counted from 1, with the outer number changing slowest: outer 2 and inner 3 give 1
// 1, 1 2, 1 3, 2 1, 2 2, 2 3. An inner of 0 marks a family with one number.
std::vector<SettingKey> Setting::keys() const {
    if (!isFamily()) return {(*this)()};
    std::vector<SettingKey> out;
    for (int c = 1; c <= outer; ++c) {
        if (inner == 0) out.push_back((*this)(c));
        else
            for (int n = 1; n <= inner; ++n) out.push_back((*this)(c, n));
    }
    return out;
}

const std::vector<const Setting*>& allSettings() {
    using namespace settings;
    // Built once, on the first call, and holds addresses rather than copies of the settings.
    static const std::vector<const Setting*> table = {
        &SoundOn, &VibeOn, &Difficulty, &Camera, &ButConfig, &CarNumber, &ShowAds, &HasConsent, &isEU,
        &Coins, &Cars, &CurrentCar, &BestLap, &TotalTime,
        &TrackID, &NoLapsSingle, &NoOppSingle, &EngineUpgrade, &TyreUpgrade,
        &ChampMode, &ChampPayout, &ChampNumbers, &NoLapsChamp1, &NoLapsChamp2, &ChampCar, &ChampCarType,
        &ChampTrack, &ChampSession, &ChampHeats, &ChampPoints,
        &UserID, &UserName, &MultiCarType, &MultiCar, &AccountToken, &RaceListOrder,
        &singleresult, &multiresult,
        &MusicVolume, &EffectsVolume, &FullScreen, &VSync, &LetterBox, &CameraLead, &WindowWidth, &WindowHeight, &WindowX, &WindowY,
        &KeysAccelerate, &KeysBrake, &KeysSteerLeft, &KeysSteerRight, &KeysPause, &KeysBack,
        &PadAccelerate, &PadBrake, &PadSteerLeft, &PadSteerRight, &PadPause, &PadBack,
    };
    return table;
}

namespace {

// The member written after a family's prefix, when it is one: 7 of `BestLap7`, class 1 car 12 of
// `Cars112` (the class is always one digit).
std::optional<SettingKey> member(const Setting& family, std::string_view suffix) {
    // Reads a number that must fill the whole text. A leading zero is refused, which gives each
    // member one spelling: 7 is found, 07 is not. Trailing characters and numbers too large for an
    // int fail as well.
    auto whole = [](std::string_view digits, int& value) {
        if (digits.empty() || digits.front() == '0') return false;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size();
    };
    int c = 0, n = 0;
    if (family.inner == 0) {
        if (whole(suffix, c) && c <= family.outer) return family(c);
        return std::nullopt;
    }
    // The first digit is the class and the rest the car: "112" splits into 1 and 12. A lone digit
    // is too short, since the car would be missing. Class numbers above nine could not be split
    // off this way.
    if (suffix.size() >= 2 && whole(suffix.substr(0, 1), c) && whole(suffix.substr(1), n) && c <= family.outer &&
        n <= family.inner)
        return family(c, n);
    return std::nullopt;
}

}  // namespace

// Plain settings need the exact name, families the name as a prefix plus a valid member. The
// family name alone finds nothing, because its suffix is empty.
std::optional<SettingKey> findSetting(std::string_view key) {
    for (const Setting* s : allSettings()) {
        if (!s->isFamily()) {
            if (key == s->name) return (*s)();
        } else if (key.starts_with(s->name)) {
            // A suffix that is no member does not end the search; a later setting may still match
            // the key.
            if (auto found = member(*s, key.substr(s->name.size()))) return found;
        }
    }
    return std::nullopt;
}

}  // namespace game
