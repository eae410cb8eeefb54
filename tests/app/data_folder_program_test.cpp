// The game program on data folders that are not as they should be: read-only, full, or already
// in use by another copy of the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <thread>

#include "app/instance_lock.h"
#include "engine/storage_box.h"
#include "run_program.h"
#include "tests/engine/full_disk.h"

namespace {

// Starts with a space because it is appended to the data folder option. The short race, the
// autopilot and the fixed seed let the tests expect an exact payout of 3500, and the 6000 frames
// have to be enough to reach the results.
const std::string kRace = " --country US --scene loading --set NoLapsSingle=3 --set NoOppSingle=1 --autopilot"
                          " --trace --seed 1 --frames 6000";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the file through the storage class without starting the game. A box without a Coins number
// gives -1, which no expected balance here equals.
double coinsIn(const std::filesystem::path& dataDir) {
    return engine::StorageBox::open(dataDir / "scores.db")->number("Coins").value_or(-1);
}

}  // namespace

TEST(DataFolderProgram, ARaceIsPlayedFromAReadOnlyFolderAndFromAFullDiskAndThePlayerIsTold) {
    TempDir dir;
    // A mount of its own can be filled or made read-only without touching the disk the tests run
    // on. Mounting needs rights that not every machine gives, hence the skip.
    SmallMount disk(dir.path() / "data");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string dataDir = " --data-dir " + disk.path().string();
    // Done while the disk still takes writes, so there is a box with a known balance to compare
    // with later.
    ASSERT_EQ(runGame(dataDir + " --set Coins=50 --frames 10").status, 0);

    // Both rounds use the same mount, so each one undoes its own obstacle at the end and the next
    // starts from a writable disk.
    for (const std::string how : {"read-only", "full"}) {
        SCOPED_TRACE(how);
        if (how == "full") disk.fill();
        else ASSERT_TRUE(disk.makeReadOnly());

        const ProgramResult race = runGame(dataDir + kRace);
        EXPECT_EQ(race.status, 0) << race.err;
        EXPECT_TRUE(contains(race.out, "alert Progress Not Saved")) << race.out;
        EXPECT_TRUE(contains(race.out, "scene results")) << race.out;
        // The trace says pending where a successful save says stored, so the payout is shown as
        // earned but not yet kept.
        EXPECT_TRUE(contains(race.out, "payout pending 3500")) << race.out;
        const std::string why = how == "full" ? "the disk is full" : "the data folder is read-only";
        EXPECT_TRUE(contains(race.err, "could not be saved (" + why + ")")) << race.err;

        if (how == "read-only") {
            // Run only in this round because it is the read-only mount that stops the folder from
            // being made.
            const ProgramResult unmade = runGame("--data-dir " + (disk.path() / "never-made").string() + " --trace --frames 10");
            EXPECT_EQ(unmade.status, 0) << unmade.err;
            EXPECT_TRUE(contains(unmade.out, "alert Progress Not Saved")) << "a folder that cannot be made plays too";
        }
        if (how == "full") disk.freeSpace();
        else ASSERT_TRUE(disk.makeWritable());
        // 50 and not 3550: the payout of the race just run did not reach the disk.
        EXPECT_EQ(coinsIn(disk.path()), 50) << "the box on disk is as it was";
    }
    const ProgramResult again = runGame(dataDir + kRace);
    EXPECT_TRUE(contains(again.out, "payout stored 3500")) << again.out;
    EXPECT_FALSE(contains(again.out, "alert Progress Not Saved"));
    // 50 + 3500 = 3550, so the pending payouts of the two earlier races are not added afterwards.
    EXPECT_EQ(coinsIn(disk.path()), 3550);
}

TEST(DataFolderProgram, ASecondCopyOnTheSameFolderSaysSoAndLeavesTheFirstAlone) {
    TempDir dir;
    const auto data = dir.path() / "data";
    // The shell writes first.status only after the first copy has ended, so the existence of that
    // file marks the end of the run.
    const auto firstOut = dir.path() / "first.out", firstPid = dir.path() / "first.pid",
               firstStatus = dir.path() / "first.status";
    // The first copy saves its coins as it starts and then goes on; it is held still while the
    // second one tries, so that it is surely running then however fast this machine is.
    std::system(("sh -c '" + std::string(CT2_BIN_DIR) + "/cindertrack --headless --data-dir " + data.string() +
                 " --set Coins=777 --trace --frames 20000000 >" + firstOut.string() + " 2>&1 & echo $! >" +
                 firstPid.string() + "; wait $!; echo $? >" + firstStatus.string() + "' </dev/null >/dev/null 2>&1 &")
                    .c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The trace line shows that the copy has reached its first scene. The line end in the pid file
    // shows that the number is written in full, so stoi below cannot read half of it.
    const auto started = [&] { return contains(readWhole(firstOut), "scene loader") && contains(readWhole(firstPid), "\n"); };
    while (!started() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(started()) << "the first copy never started";
    const pid_t first = std::stoi(readWhole(firstPid));
    ::kill(first, SIGSTOP);

    const ProgramResult second = runGame("--data-dir " + data.string() + " --set Coins=5 --frames 10");
    // A status of its own, apart from the 2 for bad arguments and the 1 for a failed run.
    EXPECT_EQ(second.status, 3);
    EXPECT_TRUE(contains(second.err, "already running on the data folder")) << second.err;
    EXPECT_FALSE(std::filesystem::exists(firstStatus)) << "the first copy is still running";
    ::kill(first, SIGCONT);

    // The first copy still has to work through its remaining frames, so it gets 60 seconds beyond
    // the starting deadline.
    while (!std::filesystem::exists(firstStatus) && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the file before echo writes into it, so a short pause lets the "0" arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readWhole(firstStatus), "0\n");
    // The ring came while the first copy was stopped, so it can only be answered after SIGCONT;
    // that is why the output is read at the end.
    EXPECT_TRUE(contains(readWhole(firstOut), "raise window")) << "the second copy rang for the first one's window";
    EXPECT_EQ(coinsIn(data), 777) << "the second copy stored nothing";
}

namespace {

// Looks at a link itself rather than its target, and the mask drops the set-id and sticky bits,
// leaving the nine read, write and execute rights.
std::filesystem::perms rightsOf(const std::filesystem::path& file) {
    return std::filesystem::symlink_status(file).permissions() & std::filesystem::perms::all;
}

// Runs `act` in a child process as the user "nobody"; its exit status, or -1.
int asAnotherUser(const std::function<int()>& act) {
    // `act` runs in the child alone, so what it changes in memory is lost and its result comes
    // back only as an exit status, which holds 0 to 255.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process may no longer change it.
        // 99 marks a failed switch and lies outside the results the callers expect. Leaving
        // through _exit keeps the child from running the test program's own exit handlers.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(act());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DataFolderProgram, TheFolderTheBoxAndTheLockAreTheOwnersAlone) {
    TempDir dir;
    // Neither "made" nor "data" exists yet, so the program creates the folder and its rights are
    // the program's own choice.
    const auto data = dir.path() / "made" / "data";
    const ProgramResult run = runGame("--data-dir " + data.string() + " --set Coins=5 --frames 10");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rightsOf(data), std::filesystem::perms::owner_all);
    for (const auto& file : std::filesystem::directory_iterator(data))
        EXPECT_EQ(rightsOf(file.path()), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file.path();
    EXPECT_TRUE(std::filesystem::exists(data / "instance.lock"));

    // Widens the folder to 755, the number the warning below has to show.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
    const ProgramResult wide = runGame("--data-dir " + data.string() + " --frames 10");
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_TRUE(contains(wide.err, "can be opened by other users (rights 755)")) << wide.err;
    // After the second run others can still read the folder: the program warns but leaves the
    // rights as they are.
    EXPECT_EQ(rightsOf(data) & std::filesystem::perms::others_read, std::filesystem::perms::others_read)
        << "the player's own choice is not changed behind their back";
}

TEST(DataFolderProgram, AnotherUserCanNeitherHoldTheLockNorRaiseTheWindow) {
    // Only root may switch to another user id.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
    TempDir dir;
    // With the parent open to everyone, a refusal further down has to come from the data folder's
    // own rights.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // others may reach the folder's name
    // canonical needs a path that exists, so it is applied to the parent; the game has yet to make
    // "data".
    const auto data = std::filesystem::canonical(dir.path()) / "data";
    const auto out = dir.path() / "first.out", pid = dir.path() / "first.pid";
    // Headless ticks at the menu take well under a microsecond, so the copy runs untimed (and is
    // ended by `timeout` should the test stop early).
    std::system(("sh -c 'timeout 120 " + std::string(CT2_BIN_DIR) + "/cindertrack --headless --data-dir " + data.string() +
                 " --trace >" + out.string() + " 2>&1 & echo $! >" + pid.string() +
                 "' </dev/null >/dev/null 2>&1")
                    .c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto started = [&] { return contains(readWhole(out), "scene loader") && contains(readWhole(pid), "\n"); };
    while (!started() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(started());
    // This is the pid of `timeout`, which passes the SIGTERM at the end on to the game.
    const pid_t first = std::stoi(readWhole(pid));

    EXPECT_EQ(asAnotherUser([&] {
                  const int folder = ::open(data.c_str(), O_RDONLY | O_DIRECTORY);
                  const int lock = ::open((data / "instance.lock").c_str(), O_RDONLY);
                  // 0 means that both opens were refused; one that succeeds makes it 1.
                  return folder < 0 && lock < 0 ? 0 : 1;
              }),
              0)
        << "neither the folder nor its lock file opens for another user";
    EXPECT_EQ(asAnotherUser([&] {
                  int answered = 0;
                  // The count travels back as the exit status. All 20 rings must get through,
                  // otherwise the silence checked next would prove nothing.
                  for (int ring = 0; ring < 20; ++ring) answered += app::InstanceLock::ringHolder(data) ? 1 : 0;
                  return answered;
              }),
              20)
        << "the doorbell is reached";
    // Gives the running copy time to react, since a check made at once would pass even if the
    // rings were obeyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(contains(readWhole(out), "raise window")) << "another user's rings raise nothing";

    // Rung from the test process itself, which runs as the same user that started the copy.
    EXPECT_TRUE(app::InstanceLock::ringHolder(data));
    const auto rung = std::chrono::steady_clock::now();
    while (!contains(readWhole(out), "raise window") && std::chrono::steady_clock::now() < rung + std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(contains(readWhole(out), "raise window")) << "the owner's ring does";
    ::kill(first, SIGTERM);
}
