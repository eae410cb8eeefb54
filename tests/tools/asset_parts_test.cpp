// The build runs the asset generator as several processes, each making one part (--part K/N):
// together the parts must make every asset exactly once, and a file must come out the same
// whichever run makes it and whatever that run made before.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kGenerator = std::string(CT2_BIN_DIR) + "/ct2-assets";

struct GeneratorRun {
    int status = -1;
    std::vector<std::string> lines;
};

GeneratorRun generator(const std::string& args) {
    GeneratorRun run;
    FILE* pipe = popen((kGenerator + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetParts, TogetherTheyMakeEveryAssetOnceWithEachFolderInOnePart) {
    const GeneratorRun whole = generator("--list");
    ASSERT_EQ(whole.status, 0);
    ASSERT_GT(whole.lines.size(), 100u);
    const std::set<std::string> every(whole.lines.begin(), whole.lines.end());
    for (int parts : {1, 2, 4, 7}) {
        std::set<std::string> made;
        std::map<std::string, int> partOfFolder;
        for (int part = 1; part <= parts; ++part) {
            const GeneratorRun run = generator("--list --part " + std::to_string(part) + "/" + std::to_string(parts));
            ASSERT_EQ(run.status, 0) << part << "/" << parts;
            EXPECT_FALSE(run.lines.empty()) << "part " << part << "/" << parts << " makes nothing";
            for (const std::string& path : run.lines) {
                EXPECT_TRUE(made.insert(path).second) << path << " is in two parts of " << parts;
                const auto [found, first] = partOfFolder.emplace(fs::path(path).parent_path().string(), part);
                EXPECT_TRUE(first || found->second == part)
                    << "the folder of " << path << " is split between parts " << found->second << " and " << part;
            }
        }
        EXPECT_EQ(made, every) << "in " << parts << " parts";
    }
}

TEST(AssetParts, AFileIsTheSameMadeAloneAsInItsPartOfTheBuild) {
    // The last file of a part is made after everything else in its run; made alone, with nothing
    // before it, it must come out as the build made it.
    const fs::path alone = fs::temp_directory_path() / ("ct2_asset_parts_" + std::to_string(::getpid()));
    for (int part = 1; part <= 4; ++part) {
        const GeneratorRun run = generator("--list --part " + std::to_string(part) + "/4");
        ASSERT_EQ(run.status, 0);
        ASSERT_FALSE(run.lines.empty());
        const std::string& path = run.lines.back();
        ASSERT_EQ(generator("--out " + alone.string() + " --only " + path).status, 0) << path;
        const std::string built = bytesOf(fs::path(CT2_ASSET_DIR) / path);
        EXPECT_FALSE(built.empty()) << path;
        EXPECT_TRUE(built == bytesOf(alone / path)) << path << " differs when made alone";
    }
    fs::remove_all(alone);
}

TEST(AssetParts, APartThatDoesNotExistIsRefused) {
    for (const char* args : {"--list --part 0/4", "--list --part 5/4", "--list --part 1/0", "--list --part 4",
                             "--list --part x/4", "--list --part 1/65", "--part 1/2",
                             "--out /nonexistent --only images/bg.png --part 1/2"})
        EXPECT_EQ(generator(args).status, 2) << args;
}

}  // namespace
