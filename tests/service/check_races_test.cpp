// ct2-service --check-races on a database that holds races stored before create.php checked
// recordings: the refused ones are reported, and removed with --delete-refused.
#include <gtest/gtest.h>

#include "service/race_store.h"
#include "tests/app/run_program.h"
#include "tests/service/service_fixture.h"

namespace {

const std::string kService = std::string(CT2_BIN_DIR) + "/ct2-service";

// Lets a test put races into the service's own database in two ways, through the service with its
// checks or straight into the store, and then run the command-line check over them.
class CheckRacesTest : public ServiceTest {
protected:
    // Stores a race as an older service did, with no check of its recording.
    long long storeUnchecked(const Account& account, int track, const std::string& timer, const std::string& recording) {
        // Opens the same database the running service uses, so a race written here can be
        // downloaded through the service at once.
        auto store = service::openRaceStore(database_, 1);
        service::NewRace race;
        race.accountId = account.id;
        race.track = track;
        race.numLaps = 10;
        race.kart = 12;
        race.timer = timer;
        race.startSide = 2;
        race.carType = 1;
        race.carNumber = 7;
        race.recording = recording;
        return store->publish(race);
    }
    ProgramResult checkRaces(const std::string& more = "") {
        // The database name is quoted for the shell. Further options are appended as they are, so
        // they must begin with a space.
        return runCommand(kService + " --check-races --db '" + database_ + "'" + more);
    }
};

TEST_P(CheckRacesTest, ReportsTheRefusedRacesAndRemovesThemOnlyWhenAsked) {
    const Account a = signup();
    const long long real = publish(a, 3);
    const race::PublishableRun& run = race::publishableRun(3, 1);
    // A recording with a single entry, far too little for the 60 claimed as its time.
    const long long tooShort = storeUnchecked(a, 3, "60", "5,0,-90,3,/");
    // The recording is a valid one for track 3; only the track it is stored under makes it wrong.
    const long long wrongTrack = storeUnchecked(a, 4, run.timer, run.recording);
    // Only the start of the line is compared, so the wording of the reason can change without
    // breaking the test.
    const std::string refusedShort = "race " + std::to_string(tooShort) + " refused: ";
    const std::string refusedTrack = "race " + std::to_string(wrongTrack) + " refused: ";

    const ProgramResult report = checkRaces();
    // The exit status is 1 when races were refused, 0 when none were, and 2 when the command could
    // not do its work.
    EXPECT_EQ(report.status, 1) << report.err;
    EXPECT_NE(report.out.find(refusedShort), std::string::npos) << report.out;
    EXPECT_NE(report.out.find(refusedTrack), std::string::npos) << report.out;
    EXPECT_EQ(report.out.find("race " + std::to_string(real) + " refused"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("checked 3 races: 2 refused, 0 removed"), std::string::npos) << report.out;
    EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(tooShort)).status, 200) << "only reported";

    const ProgramResult removed = checkRaces(" --delete-refused");
    // Still 1 after the removal: the status tells what this run found, not what it left behind.
    EXPECT_EQ(removed.status, 1) << removed.err;
    EXPECT_NE(removed.out.find("checked 3 races: 2 refused, 2 removed"), std::string::npos) << removed.out;
    for (long long id : {tooShort, wrongTrack})
        EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(id)).status, 404) << id;
    // The accepted race must come through the deletion with its recording unchanged.
    EXPECT_EQ(wire_->get("/cindertrack2/download.php?RaceID=" + std::to_string(real)).body, run.recording);
    EXPECT_EQ(getRaces(5, 4, 1).body, "NAN");

    const ProgramResult clean = checkRaces();
    EXPECT_EQ(clean.status, 0) << clean.err;
    // With one race left the summary uses the singular, "1 race".
    EXPECT_NE(clean.out.find("checked 1 race: 0 refused, 0 removed"), std::string::npos) << clean.out;
}

// Needs no fixture: both commands fail before there is a database to work on, and the message must
// go to the error output.
TEST(CheckRacesOptions, DeleteRefusedNeedsCheckRacesAndABadDatabaseIsAnError) {
    const ProgramResult alone = runCommand(kService + " --delete-refused");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--delete-refused needs --check-races"), std::string::npos) << alone.err;
    const ProgramResult noStore = runCommand(kService + " --check-races --db mysql://x");
    EXPECT_EQ(noStore.status, 2);
    EXPECT_NE(noStore.err.find("ct2-service:"), std::string::npos) << noStore.err;
}

// Runs the fixture's tests once for SQLite and once for Postgres, so finding and deleting races is
// checked against both stores.
INSTANTIATE_TEST_SUITE_P(Backends, CheckRacesTest, testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
