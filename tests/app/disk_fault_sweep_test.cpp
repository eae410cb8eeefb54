// The game program on a disk that fails at one call of a purchase, a payout, a championship heat or
// the championship final, for every call in turn: whatever the disk did, the box holds exactly
// what the player was told. The disk is a preloaded shim that fails the Nth write, sync or rename
// in the data folder and, as a full or broken disk does, every one after it.
// Each run ends as the player leaves the game, or in a crash right after the player was told. By
// default a broken disk (EIO from the call on) with both endings and one full moment (ENOSPC at the
// call alone) before a crash; CT2_FULL_SWEEP=1 tries every mix (scripts/disk-fault-sweep.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "app/startup.h"
#include "champ/championship.h"
#include "game/champ_setup.h"
#include "run_program.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using Values = std::map<std::string, std::optional<engine::BoxValue>>;

struct Scenario {
    std::string name;
    std::string arguments;          // how the game is started on the prepared box
    std::vector<std::string> keys;  // what the step changes
    std::string kept;               // the trace of the step taken (and saved, unless `refused` follows)
    std::string refused;            // the trace of its save refused, where `kept` does not say
    void (*prepare)(engine::StorageBox& box);
};

void championship(engine::StorageBox& box) {
    engine::Random random(7);
    game::setUpChampionship(box, "b", 1, random);
    box.store("ChampMode", true);
    box.store("ChampCar", 1);
    box.store("ChampCarType", std::string("b"));
    box.store("Coins", 6000);
    box.store("EngineUpgrade", 0);
    box.store("TyreUpgrade", 0);
}

void heatRaced(engine::StorageBox& box) {
    championship(box);
    const std::vector<int> heat = champ::loadChampionship(box)->heat1();
    box.store("singleresult", game::joinIds(heat));
}

void seasonOver(engine::StorageBox& box) {
    championship(box);
    box.store("ChampTrack", 11);
    box.store("ChampPoints1", 400);
    box.store("ChampPayout", false);
}

void singleRaceWon(engine::StorageBox& box) {
    box.store("Coins", 1000);
    box.store("CurrentCar3", 1);
    box.store("singleresult", std::string("1,2,3,4,5,6,7,8"));
}

std::vector<std::string> withPoints(std::vector<std::string> keys) {
    for (int car = 1; car <= 12; ++car) keys.push_back("ChampPoints" + std::to_string(car));
    return keys;
}

// The engine upgrade's "buy now" on the championship race settings.
const std::string kBuyEngine = "20 tap 416 156\n";
// Every trace line that tells the player how a step went, each after the step's save.
const std::string kTold = "purchase upgrade engine|alert Purchase Failed|payout (stored|pending)|heat place|prize paid";

const Scenario kScenarios[] = {
    {"purchase", "--scene champracesettings", {"Coins", "EngineUpgrade"}, "purchase upgrade engine", "",
     championship},
    {"payout", "--scene results", {"Coins"}, "payout stored", "", singleRaceWon},
    {"heat", "--scene champheat", withPoints({"Coins", "ChampTrack", "ChampSession", "ChampHeats"}),
     "heat place", "save refused", heatRaced},
    {"final", "--scene champfinal", {"Coins", "ChampPayout"}, "prize paid", "save refused", seasonOver},
};

class DiskFaultSweep : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        data_ = std::filesystem::canonical(dir_.path()) / "data";
        pristine_ = dir_.path() / "pristine";
        ASSERT_EQ(runGame("--data-dir " + data_.string() + " --country US --frames 2").status, 0);
        {
            game::Config config;
            config.dataDir = data_;
            auto box = app::openScores(config);
            GetParam().prepare(*box);
            ASSERT_TRUE(box->save());
        }
        std::filesystem::copy(data_, pristine_, std::filesystem::copy_options::recursive);
        std::ofstream(dir_.path() / "input") << (GetParam().name == "purchase" ? kBuyEngine : "");
        before_ = onDisk();
    }

    // One run of the step on a fresh copy of the prepared box; the disk fails from call `failAt` on.
    // A crashing run is killed as soon as the player has been told how the step went.
    ProgramResult step(long failAt, const std::string& error, bool sticky, bool crash) {
        std::filesystem::remove_all(data_);
        std::filesystem::copy(pristine_, data_, std::filesystem::copy_options::recursive);
        const std::string environment =
            "CT2_FAULT_DIR=" + data_.string() + " CT2_FAULT_AT=" + std::to_string(failAt) + " CT2_FAULT_ERRNO=" + error +
            " CT2_FAULT_STICKY=" + (sticky ? "1" : "0") + " CT2_FAULT_COUNT_FILE=" + (dir_.path() / "count").string() +
            " LD_PRELOAD=" + CT2_DISK_FAULTS + " ASAN_OPTIONS=verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}";
        const std::string game = std::string(CT2_BIN_DIR) + "/cindertrack --headless --trace --seed 3 --country US --data-dir " +
                                 data_.string() + " --input " + (dir_.path() / "input").string() + " " + GetParam().arguments;
        if (!crash) return runCommand(environment + " " + game + " --frames 40");
        return runCommand(environment + " TOLD='" + kTold + "' OUT=" + (dir_.path() / "told").string() + " sh " +
                          (std::string(CT2_SOURCE_DIR) + "/tests/disk_faults/kill_when_told.sh ") + game + " --frames 3000");
    }

    Values onDisk() const {
        game::Config config;
        config.dataDir = data_;
        auto box = engine::StorageBox::open(data_ / "scores.db");
        Values values;
        for (const std::string& key : GetParam().keys) values[key] = box->retrieve(key);
        return values;
    }

    enum class Told { Kept, Lost, Pending, Nothing };
    // What the player was told, from the run's trace. A save the disk refused is kept in memory and
    // tried again (pending: the box may hold either state), and at quit the player hears if it is lost.
    static Told told(const ProgramResult& run) {
        const Scenario& scenario = GetParam();
        if (contains(run.out, "alert Purchase Failed") || contains(run.out, "unsaved at quit")) return Told::Lost;
        const bool refused = contains(run.out, "payout pending") || contains(run.out, "save refused");
        if (contains(run.out, scenario.kept) && (scenario.refused.empty() || !refused)) return Told::Kept;
        if (refused || contains(run.out, "box read-only")) return Told::Pending;
        return Told::Nothing;
    }

    TempDir dir_;
    std::filesystem::path data_, pristine_;
    Values before_;
};

std::string shown(const Values& values) {
    std::string text;
    for (const auto& [key, value] : values) {
        text += key + "=";
        if (!value) text += "(none)";
        else if (const double* n = std::get_if<double>(&*value)) text += std::to_string(*n);
        else if (const bool* b = std::get_if<bool>(&*value)) text += *b ? "true" : "false";
        else text += std::get<std::string>(*value);
        text += " ";
    }
    return text;
}

}  // namespace

TEST_P(DiskFaultSweep, TheBoxHoldsWhatThePlayerWasToldAtEveryFailingCall) {
    const ProgramResult sound = step(0, "EIO", false, false);
    ASSERT_EQ(sound.status, 0) << sound.err;
    ASSERT_EQ(told(sound), Told::Kept) << sound.out;
    const Values after = onDisk();
    ASSERT_NE(after, before_) << "the step changes the box";
    const long calls = std::stol(readWhole(dir_.path() / "count"));
    ASSERT_GT(calls, 0);

    struct Fault {
        const char* error;
        bool sticky;
        bool crash;
    };
    std::vector<Fault> faults = {{"EIO", true, true}, {"ENOSPC", false, true}, {"EIO", true, false}};
    if (std::getenv("CT2_FULL_SWEEP")) {
        faults.clear();
        for (const char* error : {"EIO", "ENOSPC"})
            for (bool sticky : {true, false})
                for (bool crash : {true, false}) faults.push_back({error, sticky, crash});
    }
    for (const Fault& fault : faults) {
        for (long failAt = 1; failAt <= calls; ++failAt) {
            SCOPED_TRACE(std::string(fault.error) + (fault.sticky ? " from call " : " at call ") + std::to_string(failAt) +
                         (fault.crash ? ", then a crash" : ", then quit"));
            const ProgramResult run = step(failAt, fault.error, fault.sticky, fault.crash);
            ASSERT_EQ(run.status, 0) << run.err;
            const Values held = onDisk();
            const Told said = told(run);
            const bool truthful = said == Told::Kept      ? held == after
                                  : said == Told::Pending ? held == after || held == before_
                                                          : held == before_;
            EXPECT_TRUE(truthful) << "told " << static_cast<int>(said) << " (kept, lost, pending, nothing), the box holds "
                                  << shown(held) << "\n"
                                  << run.out << run.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, DiskFaultSweep, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return info.param.name; });
