/*
 * Runs the ct2-race program as a separate process and judges it by its exit status, its JSON on
 * stdout, its messages on stderr and the files it leaves. A recording made with --record is the
 * input of the later steps: it is raced against with --against or examined with --check. Status 0
 * means done or accepted, 1 a recording that was checked and refused, and 2 a command or input
 * file the tool could not work with. Files live in a temporary folder belonging to each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "race/recording.h"

#include "../app/run_program.h"

namespace {

const std::string kTool = std::string(CT2_BIN_DIR) + "/ct2-race";

class RaceToolOnline : public ::testing::Test {
protected:
    // Skipping in SetUp also keeps the test body from running, so a build without the tool reports
    // skips, not failures.
    void SetUp() override {
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "ct2-race is not built";
    }
    ProgramResult tool(const std::string& args) { return runCommand(kTool + " " + args); }
    std::string file(const std::string& name) const { return (dir.path() / name).string(); }
    TempDir dir;
};

}  // namespace

// The recorded car of a challenge drives its ten laps in exactly the lap times of the run that
// was recorded.
TEST_F(RaceToolOnline, ARecordedRunRacedAgainstLapsInItsOwnTimes) {
    ProgramResult made = tool("--track 4 --class s --car 9 --record " + file("run.txt"));
    ASSERT_EQ(made.status, 0) << made.err;
    auto create = nlohmann::json::parse(made.out);
    EXPECT_EQ(create["mode"], "create");
    EXPECT_EQ(create["multiresult"], "me,op");
    EXPECT_EQ(create["side"], 1);
    ASSERT_EQ(create["lap_times"].size(), 10u);
    std::string error;
    auto recording = race::loadRecording(file("run.txt"), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(create["samples"], recording->samples.size());

    // The side isn't given: the recording was made from side 1 and the challenger is expected on
    // side 2. The car named by --against-car is the 9 that shows up in the result "9,me".
    ProgramResult raced = tool("--track 4 --class s --car 1 --against " + file("run.txt") + " --against-car 9");
    ASSERT_EQ(raced.status, 0) << raced.err;
    auto challenge = nlohmann::json::parse(raced.out);
    EXPECT_EQ(challenge["mode"], "challenge");
    EXPECT_EQ(challenge["side"], 2);
    EXPECT_EQ(challenge["multiresult"], "9,me");
    EXPECT_EQ(challenge["recorded_car"]["finished"], true);
    // The lists are compared as they stand, without tolerance, so a single lap that differs in the
    // printed time fails.
    EXPECT_EQ(challenge["recorded_car"]["lap_times"], create["lap_times"]);
}

TEST_F(RaceToolOnline, RefusesBadRecordingsAndWritesNothing) {
    // Samples are three numbers each and the text ends in a slash. This one stops after five
    // numbers, so its second sample lacks the third; the nan text is properly closed, which leaves
    // the number itself as the only thing to refuse.
    std::ofstream(file("cut.txt")) << "3.46,0,-90,3.52,-0.0";
    std::ofstream(file("nan.txt")) << "nan,0,-90,/";
    std::ofstream(file("empty.txt"));
    std::ofstream(file("big.txt")) << std::string(race::kMaxRecordingBytes + 10, '1');
    const std::pair<const char*, const char*> cases[] = {{"cut.txt", "cut short"},
                                                         {"nan.txt", "not a decimal number"},
                                                         {"empty.txt", "cut short"},
                                                         {"big.txt", "larger than 256 KiB"},
                                                         {"none.txt", "cannot read"}};
    for (auto [name, why] : cases) {
        ProgramResult r = tool("--track 1 --class b --against " + file(name) + " --record " + file("out.txt"));
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(why), std::string::npos) << name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(file("out.txt"))) << name;
    }
    // Four commands that must fail on their arguments alone: recording over three laps, a side
    // with neither a recording nor an opponent, no track, and --record without a file name.
    for (const char* args : {"--track 1 --class b --laps 3 --record x", "--track 1 --class b --side 2",
                             "--class b --record x", "--track 1 --class b --record"}) {
        EXPECT_EQ(tool(args).status, 2) << args;
    }
}

// A run recorded by the tool is accepted at the race time the tool reports, on its own track and
// start side, and refused at a time two seconds lower, with the reason.
TEST_F(RaceToolOnline, ChecksARecordingAsTheServiceWould) {
    ProgramResult made = tool("--track 6 --class m --car 12 --upgrades engine,tyres --record " + file("run.txt"));
    ASSERT_EQ(made.status, 0) << made.err;
    const double finalTime = nlohmann::json::parse(made.out)["final_time"];
    auto check = [&](double time, const char* side) {
        return tool("--check " + file("run.txt") + " --track 6 --class m --side " + side + " --time " + std::to_string(time));
    };
    ProgramResult accepted = check(finalTime, "2");
    EXPECT_EQ(accepted.status, 0) << accepted.out << accepted.err;
    // The whole object is compared, so an accepted run must carry no reason or other extra field.
    EXPECT_EQ(nlohmann::json::parse(accepted.out), nlohmann::json::parse(R"({"accepted":true})"));

    ProgramResult early = check(finalTime - 2, "2");
    EXPECT_EQ(early.status, 1);
    auto verdict = nlohmann::json::parse(early.out);
    EXPECT_EQ(verdict["accepted"], false);
    EXPECT_NE(verdict["reason"].get<std::string>().find("race time"), std::string::npos) << early.out;

    // The literal is split because a hex escape swallows every hex digit after it, and the 3 would
    // become part of it. Byte C9 followed by 3 is not valid UTF-8, so the reason has to spell the
    // byte out as \xC9 to be printable as JSON.
    std::ofstream(file("bad.txt"), std::ios::binary) << "0,0,-9\xc9" "3,/";
    ProgramResult notUtf8 = tool("--check " + file("bad.txt") + " --track 6 --class m --side 2 --time 90");
    EXPECT_EQ(notUtf8.status, 1) << notUtf8.err;
    EXPECT_NE(nlohmann::json::parse(notUtf8.out)["reason"].get<std::string>().find("\"-9\\xC93\""), std::string::npos) << notUtf8.out;

    EXPECT_EQ(tool("--check " + file("none.txt") + " --track 6 --class m --side 2 --time 90").status, 2);
    EXPECT_EQ(tool("--check " + file("run.txt") + " --track 6 --class m --time 90").status, 2);  // no side
}
