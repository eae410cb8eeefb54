// The game as a player gets it: installed under a prefix of its own or from the Debian package,
// started from there with nothing of the build tree around it.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_program.h"

namespace {

// The same build tree serves both routes: `cmake --install` copies out of it and CPack packs it,
// so it has to be built before these tests run.
const std::string kBuildDir = CT2_BUILD_DIR;

// Asks the shell to look the program up; `command -v` exits with 0 only when it finds it, so a
// missing tool leads to a skip, not a failure.
bool have(const std::string& program) { return runCommand("command -v " + program).status == 0; }

class Installed : public ::testing::Test {
protected:
    // The install runs once for the whole suite and its tests share the tree, so a test must not
    // change what lies under the prefix. The result is only kept here; SetUp checks it.
    static void SetUpTestSuite() {
        prefix_ = new TempDir;
        installed_ = runCommand(std::string(CT2_CMAKE) + " --install " + kBuildDir + " --prefix " + prefix_->path().string());
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so after a failed install each
    // test reports the installer's output, not a string of absent files.
    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err; }

    // Valid only while the suite's prefix exists. `path` must be relative: joining an absolute
    // path with `/` would drop the prefix and look at the real system.
    static std::filesystem::path at(const std::string& path) { return prefix_->path() / path; }

    static TempDir* prefix_;
    static ProgramResult installed_;
};

TempDir* Installed::prefix_ = nullptr;
ProgramResult Installed::installed_;

TEST_F(Installed, TheGameStartsFromThePrefixAndReachesTheMenu) {
    TempDir data;
    // CT2_ASSETS is removed so that a value in the tester's environment cannot reach the installed
    // game, and the fresh data folder keeps earlier settings out of the run.
    ProgramResult run = runCommand("env -u CT2_ASSETS " + at("games/cindertrack").string() + " --headless --data-dir " +
                                   data.path().string() + " --frames 200 --trace");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("scene menu\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("cannot"), std::string::npos) << "every picture and sound was found: " << run.err;
    for (const char* program : {"games/cindertrack", "games/ct2-race", "bin/ct2-service"}) {
        ProgramResult version = runCommand(at(program).string() + " --version");
        EXPECT_EQ(version.status, 0) << program;
        // The whole output is compared, newline included: "bin/ct2-service" must print
        // "ct2-service", a space and the version, without its directory.
        EXPECT_EQ(version.out, std::filesystem::path(program).filename().string() + " " + CT2_VERSION + "\n");
    }
}

TEST_F(Installed, DesktopFilesAreInTheirPlacesAndValid) {
    const std::string appId = "example.cindertrack.cindertrack2";
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(std::filesystem::is_regular_file(at("share/icons/hicolor/") / size / "apps/cindertrack.png")) << size;
    for (const char* page : {"man6/cindertrack.6.gz", "man6/ct2-race.6.gz", "man8/ct2-service.8.gz"})
        EXPECT_TRUE(std::filesystem::is_regular_file(at("share/man") / page)) << page;
    const std::string unit = readWhole(at("lib/systemd/system/ct2-service.service"));
    // The unit must name the program under this prefix. The space at the end of the searched text
    // makes sure that the path stops there and arguments follow.
    EXPECT_NE(unit.find("ExecStart=" + at("bin/ct2-service").string() + " "), std::string::npos) << unit;

    const auto desktop = at("share/applications/" + appId + ".desktop");
    const auto metainfo = at("share/metainfo/" + appId + ".metainfo.xml");
    ASSERT_TRUE(std::filesystem::is_regular_file(desktop));
    ASSERT_TRUE(std::filesystem::is_regular_file(metainfo));
    // The skip comes after the file checks, so those still count on a machine without the
    // validators. If either tool is absent, neither validation runs.
    if (!have("desktop-file-validate") || !have("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (Debian packages desktop-file-utils, appstream)";
    ProgramResult entry = runCommand("desktop-file-validate " + desktop.string());
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    ProgramResult meta = runCommand("appstreamcli validate --no-net " + metainfo.string());
    EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
}

// The package: programs under /usr, the unit pointing there, and the runtime libraries as its
// dependencies.
TEST(DebianPackage, BuildsWithTheRuntimeLibrariesAsDependencies) {
    if (!have("dpkg-deb") || !have("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
    TempDir out;
    // CPack reads its configuration from the current directory, hence the `cd`; `-B` puts the
    // package in the temporary folder and not in the build tree.
    ProgramResult pack = runCommand("cd " + kBuildDir + " && " + CT2_CPACK + " -G DEB -B " + out.path().string());
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    std::string deb;
    // Other entries in the output folder are passed over. With no package at all `deb` stays
    // empty, and the name check below stops the test before dpkg-deb gets an empty path.
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_NE(deb.find("cindertrack_" + std::string(CT2_VERSION) + "_"), std::string::npos) << pack.out;
    ProgramResult depends = runCommand("dpkg-deb -f " + deb + " Depends");
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libopenal1", "libsqlite3-0", "libpq5",
                                "fonts-dejavu-core"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;
    const auto root = out.path() / "root";
    // `-x` only unpacks the files: nothing is installed, no package script runs and no root rights
    // are needed.
    ASSERT_EQ(runCommand("dpkg-deb -x " + deb + " " + root.string()).status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "usr/games/cindertrack"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "usr/share/cindertrack/assets/images"));
    // Unlike the prefix install, the unit has to name the final /usr path, not the folder into
    // which the package was unpacked.
    EXPECT_NE(readWhole(root / "usr/lib/systemd/system/ct2-service.service").find("ExecStart=/usr/bin/ct2-service "),
              std::string::npos);
}

}  // namespace
