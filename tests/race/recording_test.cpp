/*
 * Takes a race recording through its whole life: car moves are cut to hundredths, sampled by tick,
 * written as comma-separated text closed by a slash, then parsed and replayed. A sample is dx, dy
 * and heading, with moves measured backwards, so a replay subtracts them from its position.
 * Recorder and Replay run tick by tick from the same start and must agree on where the car stands.
 * Text that breaks the format must be refused with an error naming the reason.
 */
#include "race/recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "../app/temp_dir.h"

namespace {

using race::Recording;
using race::Sample;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(RecordingValue, IsCutToHundredthsTowardMinusInfinity) {
    const std::pair<double, const char*> cases[] = {
        {-0.004, "-0.01"}, {0.004, "0"},       {-90, "-90"},   {0, "0"},
        {-0.0, "0"},       {12.5, "12.5"},     {0.29, "0.28"}, {-450.5, "-450.5"},
        {3.46, "3.46"},    {-3690.25, "-3690.25"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(race::recordingValue(value), text) << value;
}

TEST(RecordingText, HoldsSamplesAsWrittenThenTheEndMarker) {
    const Recording two{{{3.46, 0, -90}, {3.52, -0.01, -90.5}}};
    EXPECT_EQ(race::recordingText(two), "3.46,0,-90,3.52,-0.01,-90.5,/");
    EXPECT_EQ(race::recordingText({}), "/");
    // A sample's values are already cut; cutting 0.58 again would write 0.57.
    EXPECT_EQ(race::recordingText(Recording{{{0.58, 1.14, -8.21}}}), "0.58,1.14,-8.21,/");
    std::string error;
    auto back = race::parseRecordingText("3.46,0,-90,3.52,-0.01,-90.5,/", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->samples.size(), 2u);
    EXPECT_EQ(back->samples[1].dy, -0.01);
    EXPECT_EQ(back->samples[1].heading, -90.5);
}

// Ticks count from 1. Ticks 1 to 51 each give a sample, after that one comes at 54, 57, 60 and so
// on, and tick 0 gives none.
TEST(RecordingSchedule, OneSampleATickThenOneEveryThirdTick) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, true},   {51, true},  {52, false}, {53, false},
                                          {54, true}, {55, false}, {57, true},  {60, true},  {61, false}};
    for (auto [tick, sampled] : cases) EXPECT_EQ(race::isSampleTick(tick), sampled) << tick;
}

TEST(ParseRecording, RefusesEveryBadRecordingAndSaysWhy) {
    // Whole samples are added until the text passes the limit and the end marker is put on, so
    // size is the only thing wrong with it.
    std::string oversized;
    while (oversized.size() <= race::kMaxRecordingBytes) oversized += "0,0,0,";
    oversized += "/";
    // The end marker must be the very last character, so even a newline after it counts as cut
    // short. The number of values is checked before the values: "/,/" holds one and fails as an
    // unfinished sample, while "0,0,-90,/,0,0,/" holds six and fails on the fourth, the stray
    // slash. The literal with \xc9 is split because the hex escape would otherwise take in the 3
    // as another digit.
    const std::pair<std::string, const char*> cases[] = {
        {"", "cut short"},
        {"3.46,0,-90,", "cut short"},
        {"3.46,0,-90", "cut short"},
        {"3.46,0,-90,/\n", "cut short"},
        {"3.46,0,/", "inside a sample"},
        {"/,/", "inside a sample"},
        {"3.46,abc,-90,/", "value 2 \"abc\" is not a decimal number"},
        {"0,0,-9\xc9" "3,/", "value 3 \"-9\\xC93\" is not a decimal number"},
        {"0,\t\x01,0,/", "value 2 \"\\x09\\x01\" is not"},
        {"nan,0,0,/", "not a decimal"},
        {"NaN,0,0,/", "not a decimal"},
        {"inf,0,0,/", "not a decimal"},
        {"1e5,0,0,/", "not a decimal"},
        {"+1,0,0,/", "not a decimal"},
        {" 1,0,0,/", "not a decimal"},
        {"1.,0,0,/", "not a decimal"},
        {".5,0,0,/", "not a decimal"},
        {"1,,0,/", "not a decimal"},
        {",1,0,/", "value 1 \"\" is not a decimal"},
        {"0,0,-90,/,0,0,/", "not a decimal"},
        {"99999999999999999999999999,0,0,/", "not a decimal"},
        {"250.01,0,0,/", "a move no car makes"},
        {"0,-9999,0,/", "a move no car makes"},
        {"0,0,-10000000.5,/", "not a heading"},
        {oversized, "larger than 256 KiB"},
    };
    for (const auto& [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(race::parseRecordingText(text, error)) << text.substr(0, 40);
        EXPECT_NE(error.find(why), std::string::npos) << text.substr(0, 40) << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(race::parseRecording({}, error));  // an empty download
    auto none = race::parseRecording({"/"}, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->samples.empty());
    EXPECT_TRUE(race::parseRecordingText("250,-250,-3690.5,/", error));
}

// Random bytes, cut files, huge numbers and NaN texts: every one is either refused or gives
// samples of sane size that a replay moves along without ever leaving finite numbers.
TEST(ParseRecording, FuzzedRecordingsAreRefusedOrSafeToReplay) {
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::string valid;
    for (int i = 0; i < 80; ++i) valid += race::recordingValue(pick(-900, 900) / 100.0) + ",0.5,-" + std::to_string(90 + i) + ",";
    valid += "/";
    // pick(0, 11) below indexes these twelve tokens, so the two must change together. The empty
    // token leaves the valid text as it was, so some rounds are sure to be accepted.
    const char* tokens[] = {"nan", "-nan", "inf", "1e308", "-", "", "99999999", "1e-400", "0.0000001", "/", "3,", ",,"};
    const std::string alphabet = "0123456789.,-/naife ";
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        switch (round % 3) {
            case 0:
                for (int n = pick(0, 120); n > 0; --n) text += alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
                break;
            case 1: text = valid.substr(0, static_cast<size_t>(pick(0, static_cast<int>(valid.size())))); break;
            default: {
                text = valid;
                // The insertion point is at the latest just before the end marker, so the marker
                // stays last and the parser has to judge the damage inside.
                const size_t at = static_cast<size_t>(pick(0, static_cast<int>(text.size()) - 1));
                text.insert(at, tokens[pick(0, 11)]);
            }
        }
        std::string error;
        auto recording = race::parseRecordingText(text, error);
        if (!recording) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        race::Replay replay(*recording, {1200, 185}, -90);
        // A sample lasts at most three ticks, so this runs out a recording of any length, with ten
        // ticks to spare.
        for (size_t tick = 0; tick < recording->samples.size() * 3 + 10; ++tick) replay.tick();
        EXPECT_TRUE(replay.ended());
        EXPECT_TRUE(std::isfinite(replay.position().x) && std::isfinite(replay.position().y)) << text;
        EXPECT_LE(std::fabs(replay.heading()), race::kMaxHeading) << text;
    }
    EXPECT_GT(accepted, 100);  // the loop does reach the replay
}

TEST(LoadRecording, RefusesAMissingOrOversizedFileWithoutReadingIt) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(race::loadRecording(dir.path() / "none.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // The zeros hold no end marker either, so getting the size error shows that size is judged
    // before content.
    writeFile(dir.path() / "big.txt", std::string(race::kMaxRecordingBytes + 1, '0'));
    EXPECT_FALSE(race::loadRecording(dir.path() / "big.txt", error));
    EXPECT_NE(error.find("larger than 256 KiB"), std::string::npos) << error;
}

// The cut of every value is carried into the next sample: on each sample tick the replayed car
// stands within 0.01 of the car, never behind it, however long the race.
TEST(Recorder, KeepsTheReplayWithinAHundredthOfTheCar) {
    const race::Vec2 start{1200, 185};
    race::Recorder recorder(start);
    Recording recording;
    std::vector<race::Vec2> path;
    for (int tick = 1; tick <= 3000; ++tick) {
        // Standing still for the first ticks, then creeping along at a pace no hundredth fits.
        const double moved = tick <= 5 ? 0 : (tick - 5) * 0.3737;
        // y moves by 0.004 a tick, less than a sample can hold. At tick 6 dy is cut from -0.004 to
        // -0.01, which puts the replay 0.006 ahead; at tick 7 it is only 0.002 ahead and the cut
        // gives 0. Without the carry the replay would gain 0.01 on each of the one-tick samples.
        const race::Vec2 at{start.x - moved, start.y + 0.004 * std::max(0, tick - 5)};
        path.push_back(at);
        if (auto sample = recorder.tick(at, -90 - 0.123 * tick)) {
            if (tick <= 5) {
                EXPECT_EQ(sample->dx, 0);
                EXPECT_EQ(sample->dy, 0);
            }
            recording.samples.push_back(*sample);
            // The cut lowers the value that the replay subtracts, so the replay lands at or above
            // the car's coordinate by less than 0.01. The 1e-9 allows for binary rounding.
            const race::Vec2 off = recorder.replayedPosition() - at;
            ASSERT_GE(off.x, -1e-9) << tick;
            ASSERT_LT(off.x, 0.01 + 1e-9) << tick;
            ASSERT_GE(off.y, -1e-9) << tick;
            ASSERT_LT(off.y, 0.01 + 1e-9) << tick;
        }
    }
    race::Replay replay(recording, start, -90);
    for (int tick = 1; tick <= 3000; ++tick) {
        replay.tick();
        if (race::isSampleTick(tick) && tick > race::kOneTickSamples + 3) {
            EXPECT_NEAR(replay.position().x, path[static_cast<size_t>(tick - 1)].x, 0.01 + 1e-9) << tick;
        }
    }
    // Tick 3000 is a sample tick, 983 threes after tick 51, so no part of a move is left over and
    // the two positions can be compared directly.
    EXPECT_EQ(replay.position(), recorder.replayedPosition());
}

TEST(Replay, MovesInThirdsAfterTheFirstSamplesAndThenStops) {
    Recording recording;
    for (int i = 0; i < race::kOneTickSamples; ++i) recording.samples.push_back({-1, 0, -90});
    recording.samples.push_back({-3, -6, -120});
    race::Replay replay(recording, {0, 0}, -90);
    for (int tick = 1; tick <= race::kOneTickSamples; ++tick) replay.tick();
    EXPECT_EQ(replay.position(), (race::Vec2{51, 0}));
    // The last move of (-3, -6) is subtracted in thirds, so each tick adds (1, 2) from (51, 0)
    // until (54, 6); the two ticks after that change nothing.
    const double xs[] = {52, 53, 54, 54, 54};
    const double ys[] = {2, 4, 6, 6, 6};
    for (int k = 0; k < 5; ++k) {
        replay.tick();
        EXPECT_NEAR(replay.position().x, xs[k], 1e-9) << "tick " << 52 + k;
        EXPECT_NEAR(replay.position().y, ys[k], 1e-9) << "tick " << 52 + k;
        EXPECT_EQ(replay.heading(), -120);  // taken on the first tick of the three
    }
    EXPECT_TRUE(replay.ended());
}

TEST(RecordingFile, WritesWhatTheReaderReadsAndFinishesOnce) {
    TempDir dir;
    const auto file = dir.path() / "data.txt";
    writeFile(file, "an older race that must go");
    {
        race::RecordingFile out(file);
        ASSERT_TRUE(out.ok());
        out.append({3.46, 0, -90});
        out.append({0.58, -0.01, -90.5});
        // Finishing twice must write one marker, and a sample appended afterwards is neither
        // written nor counted.
        out.finish();
        out.finish();
        out.append({1, 1, 1});
        EXPECT_EQ(out.samples(), 2);
    }
    EXPECT_EQ(readFile(file), "3.46,0,-90,0.58,-0.01,-90.5,/");
    {
        // Without a call to finish(), leaving the scope still writes the end marker, so an
        // abandoned recording can be parsed.
        race::RecordingFile abandoned(file);
        abandoned.append({1, 2, 3});
    }
    EXPECT_EQ(readFile(file), "1,2,3,/");

    race::RecordingFile nowhere(dir.path() / "missing" / "data.txt");
    EXPECT_FALSE(nowhere.ok());
    nowhere.append({1, 2, 3});
    nowhere.finish();
    EXPECT_NE(nowhere.error().find("cannot create"), std::string::npos);
}
