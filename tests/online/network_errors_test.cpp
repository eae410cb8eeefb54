// With the race service out of reach, every online screen says so and the storage box stays as
// it was.
#include <gtest/gtest.h>

#include <fstream>

#include "network/race_service_client.h"
#include "tests/online/online_fixture.h"

namespace {

// Gives the game an account, a recording on disk and one in memory before each test, so that a
// failed request has something it could damage.
class NetworkErrors : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        pointAt(unreachableUrl());
        scores->store("UserID", 57);
        scores->store("UserName", std::string("Ann"));
        scores->store("AccountToken", std::string("secret"));
        std::ofstream(dir.path() / "data.txt") << "3.46,0,-90,/";
        game->g.online.finalTime = 123.06;
        game->g.challenge.raceId = "9";
        // A marker that no real download would produce: if a failed download replaced or cleared
        // the recording, the comparison with {1, 2, 3} would notice.
        game->g.challenge.recording = race::Recording{{{1, 2, 3}}};
        scores->save();
    }

    ScriptedService answeringWithErrors;  // a service with no answers scripted: every request gets a 500
};

TEST_F(NetworkErrors, EveryScreenShowsItsErrorAndNothingStoredChanges) {
    struct Case {
        const char* scene;
        std::function<void()> act;  // what the player does once the screen is up
        bool alert;                 // "Network Error"; otherwise the screen itself says so
        const char* endsOn;
    };
    // Some screens send their request as soon as they open, others only after a tap. The first
    // kind has an empty `act`, which tests as false and is skipped.
    auto tapEnter = [this] { tapOn("images/butenter.png"); };
    auto search = [this] { tapOn("images/butsearchuser.png"); };
    const std::vector<Case> cases = {
        {"signup", {}, true, "menu"},
        {"update", tapEnter, true, "update"},
        {"downloadrace", {}, true, "downloadrace"},
        {"searchrace", search, true, "searchrace"},
        {"download", {}, true, "multi"},
        {"upload", {}, false, "uploaderror"},
    };
    // Taken once before the loop, so a change made by one screen also shows up in every later
    // case.
    const auto before = scores->all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        if (c.act) c.act();
        // Waits for the busy sign to go as well as for the alert or the error screen, since either
        // alone could be seen while the request is still being dealt with.
        ASSERT_TRUE(runUntil([&] {
            return !engine::busyShown(*rt) && (c.alert ? engine::alertShown(*rt) : shown() == c.endsOn);
        }));
        settle();
        // Checked before the alert is answered: signup and download have already moved on to
        // "menu" and "multi" while their alert is still up.
        EXPECT_EQ(shown(), c.endsOn);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "Network Error");
            answerAlert(1);
        }
        EXPECT_FALSE(engine::busyShown(*rt));
        EXPECT_EQ(reopened()->all(), before);
        EXPECT_EQ(game->g.challenge.recording, (race::Recording{{{1, 2, 3}}}));
    }
    // The more-games screen stands apart from the table because it reports the failure in its own
    // text, without an alert and without changing the scene.
    open("more");
    EXPECT_TRUE(runUntil([&] {
        return showsText("Oops! There was an error trying to load. Please make sure you have a active data connection");
    }));
    EXPECT_EQ(reopened()->all(), before);
}

TEST(ServiceAddress, OnThisComputer) {
    // Letter case, port, path and a user name in front of the host make no difference, and every
    // address starting with 127 counts, as does [::1]. The whole host is compared:
    // 127.0.0.1.example.com only begins like a local address and is a foreign name. An address in
    // the home network is not this computer either.
    const struct {
        const char* url;
        bool local;
    } cases[] = {
        {"http://127.0.0.1:8642", true},   {"http://localhost:8642/", true}, {"HTTP://LocalHost", true},
        {"http://[::1]:8642", true},       {"http://127.3.0.9", true},       {"http://user@localhost:1/x", true},
        {"https://races.example.com", false}, {"http://10.0.0.5:8642", false}, {"http://127.0.0.1.example.com", false},
        {"http://[2001:db8::1]:8642", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(network::isOnThisComputer(c.url), c.local) << c.url;
}

// Only when nothing answers at an address on this computer does the alert tell the player to start
// the local race service.
TEST_F(NetworkErrors, TheAlertSaysHowToStartTheLocalServiceWhenNothingAnswersThere) {
    const struct {
        const char* what;
        std::string url;
        bool hint;
    } cases[] = {
        {"nothing listens here", unreachableUrl(), true},
        {"a service that answers with an error", answeringWithErrors.url(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pointAt(c.url);
        open("downloadrace");
        ASSERT_TRUE(runUntil([&] { return !engine::busyShown(*rt) && engine::alertShown(*rt); }));
        EXPECT_EQ(alertTitle(), "Network Error");
        // Without a message this becomes an empty text, which fails the check below instead of
        // dereferencing nothing.
        const std::string message = engine::shownAlertMessage(*rt).value_or("");
        EXPECT_TRUE(message.starts_with("Error loading data, Please try again.")) << message;
        EXPECT_EQ(message.find("sudo systemctl start ct2-service") != std::string::npos, c.hint) << message;
        // The alert has to be gone before the next case, whose wait would otherwise be satisfied
        // by the old one.
        answerAlert(1);
        settle();
    }
}

}  // namespace
