// The sign-up, player name and lobby screens against a real race service.
#include <gtest/gtest.h>

#include "network/clean_name.h"
#include "network/race_service_client.h"
#include "tests/online/online_fixture.h"
#include "tests/service/service_process.h"

namespace {

// Each test gets its own fixture object, and with it a new service process on a new database, so
// names taken and ids given out in one test do not reach the next.
class AccountScreens : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        pointAt(service.url());
    }
    // Signs up and waits for the name field.
    void signUp() {
        // Opening the screen is what sends the sign-up request. A failed ASSERT in this helper
        // ends the helper, not the test that called it.
        open("signup");
        ASSERT_TRUE(waitForAnswer());
        ASSERT_TRUE(field()) << "the field comes with the account";
    }
    // setText replaces what the field held, and the result of the wait is not checked here:
    // callers judge the outcome by the scene or the alert that follows.
    void confirm(const std::string& name) {
        field()->setText(name);
        tapOn("images/butenter.png");
        waitForAnswer();
    }
    // Another player's account that took `name`, made straight through the client.
    void someoneTook(const std::string& name) {
        // This client's answers go only into local variables, so the game's own box keeps no trace
        // of the other account. The rename has to wait for the sign-up, since it needs that
        // account's id and token.
        network::RaceServiceClient client(rt->http(), service.url());
        std::optional<network::SignupResult> account;
        client.signup(0, [&](const auto& outcome) { account = outcome.value; });
        ASSERT_TRUE(runUntil([&] { return account.has_value(); }));
        bool renamed = false;
        client.updateName(account->userId, account->token, name, [&](const auto&) { renamed = true; });
        ASSERT_TRUE(runUntil([&] { return renamed; }));
    }

    // The directory must be declared before the service: members are built in this order, and the
    // service's arguments use its path. They are destroyed in reverse, so the service goes before
    // its directory.
    TempDir serviceDir;
    ServiceProcess service{"sqlite:" + (serviceDir.path() / "races.db").string(), serviceDir.path() / "service.log"};
};

TEST_F(AccountScreens, SignUpKeepsTheAccountWithItsTokenAndAChosenNameOpensTheLobby) {
    signUp();
    const std::string id = box("UserID");
    EXPECT_NE(id, "0");
    // The given name is "Player" and 100 plus the id, so account 1 is Player101.
    EXPECT_EQ(box("UserName"), "Player" + std::to_string(100 + std::stoll(id)));
    EXPECT_EQ(field()->text(), box("UserName"));
    // The box reads "(none)" when no token was kept, which differs from the empty text kept for a
    // service without tokens.
    EXPECT_NE(box("AccountToken"), "(none)");

    confirm("O'Neil, \"Jr\"");
    ASSERT_TRUE(reach("multi"));
    EXPECT_EQ(box("UserName"), "ONeil Jr");
    EXPECT_TRUE(showsText("Username: ONeil Jr"));
    EXPECT_TRUE(fieldsOnStage().empty());
}

TEST_F(AccountScreens, ATakenNameKeepsThePlayersTextAndStoresNothing) {
    someoneTook("Taken");
    signUp();
    const std::string given = box("UserName");
    // The name differs from the other player's "Taken" only in its case, and still counts as
    // taken.
    confirm("taken");
    EXPECT_EQ(alertTitle(), "Username Taken");
    answerAlert(1);
    EXPECT_EQ(shown(), "signup");
    // The field and the box part ways here: the player can go on editing "taken", while the stored
    // name is still the one given at sign-up.
    EXPECT_EQ(field()->text(), "taken");
    EXPECT_EQ(box("UserName"), given);
}

TEST_F(AccountScreens, ANameTheServiceRefusesShowsItsReasonAndStoresNothing) {
    signUp();
    const std::string given = box("UserName");
    confirm("\u0410lice");  // a Cyrillic A among Latin letters
    EXPECT_EQ(alertTitle(), "Username Not Allowed");
    answerAlert(1);
    EXPECT_EQ(shown(), "signup");
    EXPECT_EQ(box("UserName"), given);
}

// Clearing the field is no error: it leads back to the name the account was given at sign-up.
TEST_F(AccountScreens, AnEmptyNameBecomesPlayerAndTheAccountNumber) {
    signUp();
    confirm("");
    ASSERT_TRUE(reach("multi"));
    EXPECT_EQ(box("UserName"), "Player" + std::to_string(100 + std::stoll(box("UserID"))));
}

TEST_F(AccountScreens, BackBeforeTheAnswerOpensTheMenuAndTheLateAccountIsStillKept) {
    scenes->gotoScene("signup");
    // Nothing waits for the answer between opening the scene and this key, so the sign-up is still
    // open when the player leaves.
    key("back");  // the request is on its way; the busy indicator lets the back key through
    EXPECT_FALSE(engine::busyShown(*rt));
    ASSERT_TRUE(runUntil([&] { return box("UserID") != "0"; }));
    // The late answer has been stored by now; settling gives a wrongly triggered scene change or
    // alert the time to show before the checks below.
    settle();
    EXPECT_EQ(shown(), "menu");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_FALSE(engine::busyShown(*rt));
    EXPECT_NE(box("AccountToken"), "(none)");
}

TEST_F(AccountScreens, TheNameScreenRenamesAndItsBackKeepsTheStoredName) {
    signUp();
    tapOn("images/butback.png");
    ASSERT_TRUE(reach("menu"));
    const std::string given = box("UserName");

    open("multi");
    EXPECT_TRUE(showsText("Username: " + given));
    tapOn("images/butupdate.png");
    ASSERT_TRUE(reach("update"));
    EXPECT_EQ(field()->text(), given);
    // Only an accepted name leaves this screen: it has no back button, and the back key stays.
    EXPECT_TRUE(pictures("images/butback.png").empty());
    key("back");
    // Time has to pass before the check, or a scene change set off by the key could be missed.
    run(30);
    EXPECT_EQ(shown(), "update");
    // Names are cleaned on this screen as well: the slash is taken out, not refused.
    confirm("Zoom/Zoom");
    ASSERT_TRUE(reach("multi"));
    EXPECT_TRUE(showsText("Username: ZoomZoom"));
    EXPECT_EQ(box("UserName"), "ZoomZoom");
}

// As after the service's database was restored or the box was copied from another machine.
TEST_F(AccountScreens, AnAccountTheServiceDoesNotKnowIsSaidSoAndANewOneReplacesIt) {
    signUp();
    confirm("Oldname");
    ASSERT_TRUE(reach("multi"));
    const std::string oldId = box("UserID");
    // Only the token is overwritten and the id stays, so the service is asked to rename an account
    // with a token it did not give out.
    game->scores.store("AccountToken", std::string(64, 'f'));

    open("update");
    confirm("Newname");
    EXPECT_EQ(alertTitle(), "Account Not Known");
    answerAlert(2);  // not now: nothing changes
    EXPECT_EQ(shown(), "update");
    EXPECT_EQ(box("UserID"), oldId);
    EXPECT_EQ(box("UserName"), "Oldname");

    confirm("Newname");
    EXPECT_EQ(alertTitle(), "Account Not Known");
    // The first answer leads to the sign-up screen, which fetches a new account by itself; the
    // wanted name is not carried over and has to be confirmed again.
    answerAlert(1);
    ASSERT_TRUE(reach("signup"));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_NE(box("UserID"), oldId);
    EXPECT_NE(box("AccountToken"), std::string(64, 'f'));
    confirm("Newname");
    ASSERT_TRUE(reach("multi"));
    EXPECT_EQ(box("UserName"), "Newname");
    EXPECT_TRUE(fieldsOnStage().size() <= 1u);
}

// A service that hands out no account tokens, as the first ones did.
class AccountScreensWithoutTokens : public AccountScreens {
protected:
    // The base SetUp points the game at the real service, so this pointAt must come after it to
    // win. The real service still runs but is not asked.
    void SetUp() override {
        AccountScreens::SetUp();
        pointAt(tokenless.url());
    }
    ScriptedService tokenless;
};

TEST_F(AccountScreensWithoutTokens, SignUpWorksAndSendsNoToken) {
    tokenless.answer("signup.php", "57,Player157");
    // The answer "0" to a rename means that the name was accepted.
    tokenless.answer("updatename.php", "0");
    signUp();
    EXPECT_EQ(box("AccountToken"), "");
    EXPECT_EQ(box("UserID"), "57");
    EXPECT_EQ(box("UserName"), "Player157");
    confirm("Racer");
    ASSERT_TRUE(reach("multi"));
    EXPECT_EQ(box("UserName"), "Racer");
    // The list holds one item for each rename request, so this also checks that there was exactly
    // one, and that it carried no token.
    EXPECT_EQ(tokenless.tokens("updatename.php"), std::vector<std::string>{"(none)"});
}

TEST_F(AccountScreens, ANameOverTheLimitIsKeptWholeSaysSoAndIsNeverSent) {
    signUp();
    const std::string given = box("UserName");
    // The given name is plain ASCII, so its size in bytes is also its count of characters.
    EXPECT_TRUE(showsText("Up to 16 characters (" + std::to_string(given.size()) + "/16)"));
    tapOn(field());
    field()->setText("");
    // The text is typed into the focused field here, not set as confirm() does, so a limit on
    // typing would show. It is 9 + 1 + 7 = 17 characters.
    rt->text("Seventeen letters");
    EXPECT_EQ(field()->text(), "Seventeen letters") << "nothing typed is cut off";
    EXPECT_TRUE(showsText("Too long: 17 characters, at most 16"));
    // The button is tapped directly because confirm() waits for an answer, and no request goes out
    // for a name that is too long.
    tapOn("images/butenter.png");
    settle();
    EXPECT_EQ(alertTitle(), "Username Too Long");
    answerAlert(1);
    settle();
    EXPECT_EQ(shown(), "signup");
    EXPECT_EQ(box("UserName"), given);

    // At the limit, counted in characters of the name that is sent, the name goes through whole.
    for (const std::string name : {"Sixteen letters!", "O'Sixteen letters", "\xc3\xa9quipe z\xc3\xa9ro huit"}) {
        SCOPED_TRACE(name);
        // The first round is still on the sign-up screen; later ones start in the lobby and
        // rename. The second name has 17 characters typed but 16 once its apostrophe is gone, and
        // the third has 16 characters in 18 bytes.
        if (shown() != "signup") open("update");
        confirm(name);
        ASSERT_TRUE(reach("multi"));
        EXPECT_EQ(box("UserName"), network::cleanName(name));
    }
}

// The lobby's ways on, with the globals each one hands to the next scene.
TEST_F(AccountScreens, TheLobbyShowsTheOnlineCarAndHandsOverItsChoices) {
    // An empty createRace means that the button leaves that choice unset, and Champ that it leaves
    // the mode as it was before the tap.
    struct Case {
        const char* button;
        const char* scene;
        std::optional<bool> createRace;
        game::GameMode mode;
    };
    const std::vector<Case> cases = {
        {"images/butdownload.png", "downloadrace", false, game::GameMode::Champ},
        {"images/butsearch.png", "searchrace", false, game::GameMode::Champ},
        {"images/butcreate.png", "selecttrack", true, game::GameMode::Online},
        {"images/butselectcar.png", "selectcar", std::nullopt, game::GameMode::Online},
        {"images/butupdate.png", "update", std::nullopt, game::GameMode::Champ},
        {"images/butback.png", "menu", std::nullopt, game::GameMode::Champ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Both globals are put back before each round, so a value set by the previous button
        // cannot pass for the work of this one.
        game->g.mode = game::GameMode::Champ;
        game->g.online.createRace.reset();
        open("multi");
        EXPECT_TRUE(picture("images/sprint1.png")) << "the default online car";
        tapOn(c.button);
        EXPECT_TRUE(reach(c.scene));
        EXPECT_EQ(game->g.online.createRace, c.createRace);
        EXPECT_EQ(game->g.mode, c.mode);
    }
}

}  // namespace
