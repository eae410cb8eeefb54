#include "app/first_run.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

namespace {

struct Rule {
    const char* trigger;
    std::function<void(engine::StorageBox&)> stores;
};

void storeNumbered(engine::StorageBox& s, const std::string& prefix, int from, int to, engine::BoxValue value) {
    for (int n = from; n <= to; ++n) s.store(prefix + std::to_string(n), value);
}

const std::vector<Rule>& rules() {
    using engine::StorageBox;
    static const std::vector<Rule> list = {
        {"HasConsent", [](StorageBox& s) { s.store("HasConsent", false); }},
        {"isEU", [](StorageBox& s) { s.store("isEU", false); }},
        {"TotalTime1", [](StorageBox& s) { storeNumbered(s, "TotalTime", 1, 10, 400.0); }},
        {"ChampPayout", [](StorageBox& s) { s.store("ChampPayout", false); }},
        {"ButConfig", [](StorageBox& s) { s.store("ButConfig", 1.0); }},
        {"MultiCarType",
         [](StorageBox& s) {
             s.store("MultiCarType", 4.0);
             s.store("MultiCar", 1.0);
         }},
        {"UserID",
         [](StorageBox& s) {
             s.store("UserID", 0.0);
             s.store("UserName", std::string());
         }},
        {"Camera", [](StorageBox& s) { s.store("Camera", 2.0); }},
        {"ChampNumbers", [](StorageBox& s) { s.store("ChampNumbers", std::string()); }},
        {"NoLapsChamp1",
         [](StorageBox& s) {
             s.store("NoLapsChamp1", 8.0);
             s.store("NoLapsChamp2", 15.0);
         }},
        {"ChampMode", [](StorageBox& s) { s.store("ChampMode", false); }},
        {"CarNumber", [](StorageBox& s) { s.store("CarNumber", 1.0); }},
        {"TrackID", [](StorageBox& s) { s.store("TrackID", 1.0); }},
        {"Difficulty", [](StorageBox& s) { s.store("Difficulty", 2.0); }},
        {"NoLapsSingle", [](StorageBox& s) { s.store("NoLapsSingle", 10.0); }},
        {"NoOppSingle", [](StorageBox& s) { s.store("NoOppSingle", 7.0); }},
        {"Cars11",
         [](StorageBox& s) {
             for (int c = 1; c <= 4; ++c)
                 for (int n = 1; n <= 12; ++n) s.store("Cars" + std::to_string(c) + std::to_string(n), n <= 2);
         }},
        {"BestLap1", [](StorageBox& s) { storeNumbered(s, "BestLap", 1, 10, 10000.0); }},
        {"CurrentCar1", [](StorageBox& s) { storeNumbered(s, "CurrentCar", 1, 4, 1.0); }},
        {"SoundOn",
         [](StorageBox& s) {
             s.store("SoundOn", true);
             s.store("VibeOn", true);
             s.store("Coins", 0.0);
         }},
        {"ShowAds", [](StorageBox& s) { s.store("ShowAds", true); }},
    };
    return list;
}

}  // namespace

void applyFirstRunRules(engine::StorageBox& scores) {
    for (const Rule& rule : rules())
        if (!scores.contains(rule.trigger)) rule.stores(scores);
}

}  // namespace app
