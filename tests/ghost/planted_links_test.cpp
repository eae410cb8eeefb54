// Symbolic links planted in the data folder, pointing at files elsewhere: the game neither reads
// nor writes through them, says so on stderr and leaves both the link and its target as they are.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage_box.h"
#include "ghost/personal_ghosts.h"
#include "race/recording.h"
#include "tests/ghost/real_ghost.h"
#include "tests/race/recorded_runs.h"

#include "../app/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const ghost::PersonalGhost& runOn(int track) { return ghostfixture::realGhost(track, 2, 2, 5); }

struct PlantedLink {
    const char* what;
    const char* name;  // the link's name in the data folder
    // What the game does in the data folder `data`; returns whether it took the file.
    bool (*act)(const fs::path& data);
};

const PlantedLink kLinks[] = {
    {"a ghost that is a link to a real ghost elsewhere", "myghost1.json",
     [](const fs::path& data) { return !ghost::personalGhosts(data).empty(); }},
    {"a ghost kept over a link", "myghost1.json",
     [](const fs::path& data) {
         std::string error;
         return ghost::keepIfFastest(data, runOn(1), error) == ghost::KeepResult::Kept;
     }},
    {"a ghost written beside a link", "myghost1.json.part",
     [](const fs::path& data) {
         std::string error;
         return ghost::keepIfFastest(data, runOn(1), error) == ghost::KeepResult::Kept;
     }},
    {"a recording finished over a link", "data.txt",
     [](const fs::path& data) {
         race::RecordingFile file(data / "data.txt");
         file.append({1, 2, 90});
         file.finish();
         return file.ok();
     }},
    {"a recording written beside a link", "data.txt.part",
     [](const fs::path& data) {
         race::RecordingFile file(data / "data.txt");
         file.append({1, 2, 90});
         file.finish();
         return file.ok();
     }},
    {"a box that is a link", "scores.db",
     [](const fs::path& data) {
         auto box = engine::StorageBox::open(data / "scores.db");
         box->store("Coins", 5);
         return box->save() || box->contains("UserName");
     }},
    {"a box log that is a link", "scores.db-wal",
     [](const fs::path& data) {
         auto box = engine::StorageBox::open(data / "scores.db");
         box->store("Coins", 5);
         return box->save();
     }},
};

class PlantedLinks : public ::testing::TestWithParam<PlantedLink> {};

}  // namespace

TEST_P(PlantedLinks, AreNeitherReadNorWrittenThroughAndLeftAlone) {
    const PlantedLink& planted = GetParam();
    TempDir dir;
    const fs::path data = dir.path() / "data", elsewhere = dir.path() / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    // The target is a file the game would take if it followed the link: a real ghost, a real box.
    std::string error;
    ASSERT_EQ(ghost::keepIfFastest(elsewhere, runOn(1), error), ghost::KeepResult::Kept) << error;
    {
        auto box = engine::StorageBox::open(elsewhere / "scores.db");
        box->store("UserName", std::string("Ann"));
        ASSERT_TRUE(box->save());
    }
    const fs::path target = elsewhere / (std::string(planted.name).starts_with("scores") ? "scores.db" : "myghost1.json");
    const std::string before = readFile(target);
    fs::create_symlink(target, data / planted.name);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(planted.act(data));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("symbolic link"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / planted.name))) << "the link is left where it is";
    EXPECT_EQ(readFile(target), before) << "nothing was written through the link";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedLinks, ::testing::ValuesIn(kLinks), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
