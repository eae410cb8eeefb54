// The ct2-service program as an operator runs it: help, the more-games folder, shared PostgreSQL.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/app/run_program.h"
#include "tests/app/temp_dir.h"
#include "tests/service/postgres_server.h"
#include "tests/service/service_fixture.h"
#include "tests/service/service_process.h"
#include "tests/service/wire.h"

namespace {

// Runs the built ct2-service program and judges it by its exit status, its output and its HTTP
// answers. Command lines that end by themselves go through runCommand; a serving program is held
// by a ServiceProcess, whose constructor returns once the port has been printed, and a Wire then
// talks to that port. Temporary folders and the PostgreSQL server are declared before the
// processes that use them, so that destruction in reverse order stops the processes first.
const std::string kService = std::string(CT2_BIN_DIR) + "/ct2-service";

TEST(ServiceProgramTest, HelpAndBadOptions) {
    const auto help = runCommand(kService + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--db"), std::string::npos);
    EXPECT_NE(help.out.find("postgresql://"), std::string::npos);
    const auto bad = runCommand(kService + " --listen nowhere");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--listen"), std::string::npos);
    // The listen address is valid here, so the unsupported database scheme is what must cause exit
    // status 2.
    const auto noStore = runCommand(kService + " --listen 127.0.0.1:0 --db mysql://x");
    EXPECT_EQ(noStore.status, 2);
    EXPECT_NE(noStore.err.find("--db"), std::string::npos) << noStore.err;
}

// Values after "=" as well as after a space, and a host name to listen on.
TEST(ServiceProgramTest, TakesValuesAfterAnEqualsSignAndListensOnAHostName) {
    TempDir temp;
    // ServiceProcess puts its own --listen and --db first and appends these, so --listen is given
    // twice. The port is read after the last colon of the printed line, so a host name there does
    // no harm.
    ServiceProcess service("sqlite:" + (temp.path() / "races.db").string(), temp.path() / "service.log",
                           {"--listen=localhost:0", "--signups-per-hour=1"});
    Wire wire(service.port());
    EXPECT_EQ(wire.get("/healthz").status, 200);
    // With one signup allowed per hour, the first succeeds and the second is answered 429.
    EXPECT_EQ(wire.post("signup.php", "userid=0&game=User").status, 200);
    EXPECT_EQ(wire.post("signup.php", "userid=0&game=User").status, 429);
    const auto noValue = runCommand(kService + " --allow-tokenless=yes");
    EXPECT_EQ(noValue.status, 2);
    EXPECT_NE(noValue.err.find("--allow-tokenless takes no value"), std::string::npos) << noValue.err;
    const auto proxyName = runCommand(kService + " --trust-proxy proxy.example");
    EXPECT_EQ(proxyName.status, 2);
    EXPECT_NE(proxyName.err.find("--trust-proxy needs IP addresses"), std::string::npos) << proxyName.err;
}

TEST(ServiceProgramTest, ServesTheMoreGamesListAndItsIcons) {
    TempDir temp;
    const auto games = temp.path() / "games";
    std::filesystem::create_directories(games);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the service starts. The same holds for games.txt.
    std::ofstream(games / "roller.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "pixels";
    // Of these five lines only the second and third reach the answer: the comment, the icon path
    // leading out of the folder and the line with too few fields are dropped.
    std::ofstream(games / "games.txt") << "# icon\tinfo\tandroid\tios\n"
                                       << "roller.png\tRoller fun\trollerderby\t123456\n"
                                       << "https://cdn.example/kart.png\tKarts\tkarts\t654321\n"
                                       << "../secret.png\tbad\tbad\t1\n"
                                       << "too\tfew\n";
    ServiceProcess service("sqlite:" + (temp.path() / "races.db").string(), temp.path() / "service.log",
                           {"--more-games", games.string()});
    Wire wire(service.port());
    const std::string host = "127.0.0.1:" + std::to_string(service.port());
    // An icon from the folder becomes a full link to this service, while an icon that is already a
    // link is passed on unchanged. Each entry ends with <SPLAT>, the last one included.
    EXPECT_EQ(wire.get("/moregames/list?SHOWTYPE=2").body,
              "http://" + host + "/moregames/icons/roller.png<SPLIT>Roller fun<SPLIT>rollerderby<SPLIT>123456<SPLAT>"
              "https://cdn.example/kart.png<SPLIT>Karts<SPLIT>karts<SPLIT>654321<SPLAT>");
    const WireAnswer icon = wire.get("/moregames/icons/roller.png");
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.body, std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
    // The list file lies in the same folder as the icons but is not served, nor is a path with an
    // escaped slash or a name that does not exist.
    for (const std::string path : {"/moregames/icons/games.txt", "/moregames/icons/..%2Fsecret.png", "/moregames/icons/x.png"})
        EXPECT_EQ(wire.get(path).status, 404) << path;
}

// Several service processes behind a load balancer share one PostgreSQL database.
TEST(ServiceProgramTest, TwoProcessesShareOnePostgresDatabase) {
    const auto bin = PostgresServer::binaries();
    if (!bin) GTEST_SKIP() << "no PostgreSQL server installed (Debian package postgresql); skipped";
    TempDir temp;
    PostgresServer postgres(*bin);
    const std::string database = postgres.createDatabase();
    ServiceProcess first(database, temp.path() / "first.log"), second(database, temp.path() / "second.log");
    Wire one(first.port()), two(second.port());

    const WireAnswer account = one.post("signup.php", "userid=0&game=User");
    const std::string id = account.body.substr(0, account.body.find(','));
    // The account and its token came from the first process, so the second can accept them only by
    // way of the shared database. The next request shows that a wrong token is refused with 403.
    EXPECT_EQ(two.post("updatename.php", "userid=" + id + "&game=User&username=Shared", account.token).body, "0");
    EXPECT_EQ(one.post("updatename.php", "userid=" + id + "&game=User&username=Shared", std::string(64, 'a')).status, 403);
    // Track 1 and class 4 must match the track and cartype fields in the body below. createBodyFor
    // always sends car number 7; this body sends 99, which the search at the end looks for.
    const race::PublishableRun& run = race::publishableRun(1, 4);
    const WireAnswer race = one.post("create.php",
                                     "image_file=" + encode(run.recording) + "&image_filename=data.txt&game=Race&userid=" +
                                         id + "&track=1&numlaps=10&kart=12&timer=" + run.timer + "&startside=2&cartype=4&carnumber=99",
                                     account.token);
    // Stops the test on failure, because the body is used as the race id in the download that
    // follows.
    ASSERT_EQ(race.status, 200) << race.body;
    EXPECT_EQ(two.get("/cindertrack2/download.php?RaceID=" + race.body).body, run.recording);
    // The lower-case search must find the name as it was typed, in a row carrying track 1, class 4
    // and car number 99.
    EXPECT_NE(two.post("searchraces.php", "UserName=shared&Page=1&refresh=true").body.find(",Shared,1,4,99"), std::string::npos);
}

}  // namespace

TEST(ServiceProgramTest, ItsDatabaseIsItsOwnersAloneWhenRunByHand) {
    // The log gets a folder of its own: ServiceProcess creates it with mode 0644, which would fail
    // the check of every file in temp.
    TempDir temp, logs;
    // The child inherits this mask. Under 022 a file created with the usual mode 0666 ends up as
    // 0644, readable by others, so the program itself has to narrow the rights.
    const mode_t before = umask(022);
    {
        // The signup makes the service write to its database, and the end of the block stops the
        // process before the files are examined.
        ServiceProcess service("sqlite:" + (temp.path() / "races.db").string(), logs.path() / "service.log");
        EXPECT_EQ(Wire(service.port()).post("signup.php", "userid=0&game=User").status, 200);
    }
    umask(before);
    for (const auto& file : std::filesystem::directory_iterator(temp.path())) {
        const auto rights = std::filesystem::status(file.path()).permissions();
        // The mask keeps only the nine read, write and execute bits, which must be exactly 0600.
        // The loop also covers any other file the service left beside the database.
        EXPECT_EQ(rights & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file.path();
    }
}
