/*
 * Runs the ct2-race program as a child process and checks it from outside, by its exit status and
 * the JSON it prints. Each call of run starts a fresh process, so two calls share nothing but
 * their arguments. The fixture skips its tests when the program is not in the build directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::string kTool = std::string(CT2_BIN_DIR) + "/ct2-race";

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun run(const std::string& args) {
    ToolRun r;
    // The shell splits the arguments at spaces, and the redirection drops error text, so out holds
    // standard output alone.
    FILE* pipe = popen((kTool + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    int raw = pclose(pipe);
    // A program ended by a signal gives -1, as does a failed popen, so neither can pass for exit
    // status 0 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class RaceTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "ct2-race is not built";
    }
};

TEST_F(RaceTool, BadOrMissingArgumentsExitWithTwo) {
    for (const char* args : {"", "--track 1", "--track 0 --class s --laps 3 --opponents 1 --difficulty 1 --seed 1",
                             "--track 1 --class q --laps 3 --opponents 1 --difficulty 1 --seed 1",
                             "--track 1 --class s --laps 3 --opponents 10 --difficulty 1 --seed 1",
                             "--track 1 --class s --laps 3 --opponents 1 --difficulty 1 --seed x",
                             "--track 1 --class s --laps 3 --opponents 1 --difficulty 1 --seed"}) {
        EXPECT_EQ(run(args).status, 2) << args;
    }
    EXPECT_EQ(run("--help").status, 0);
}

TEST_F(RaceTool, OneJsonLineThatRepeats) {
    const std::string args = "--track 5 --class sprint --laps 2 --opponents 4 --difficulty 2 --seed 8";
    ToolRun first = run(args);
    ASSERT_EQ(first.status, 0);
    auto result = nlohmann::json::parse(first.out);
    EXPECT_EQ(result["track"], 5);
    EXPECT_EQ(result["class"], "sprint");
    ASSERT_EQ(result["order"].size(), 5u);
    int players = 0;
    for (const auto& entry : result["order"]) players += entry["player"].get<bool>() ? 1 : 0;
    EXPECT_EQ(players, 1);
    // Keys of a JSON object are strings, so the player's number is turned into text to find the
    // two lap times.
    EXPECT_EQ(result["lap_times"][std::to_string(result["player"].get<int>())].size(), 2u);
    auto second = nlohmann::json::parse(run(args).out);
    EXPECT_EQ(second["order"], result["order"]);
    EXPECT_EQ(second["lap_times"], result["lap_times"]);
    EXPECT_EQ(second["ticks"], result["ticks"]);
}

}  // namespace
