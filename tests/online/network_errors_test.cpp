// With the race service out of reach, every online screen says so and the storage box stays as
// it was.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/online/online_fixture.h"

namespace {

class NetworkErrors : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        pointAt(unreachableUrl());
        scores->store("UserID", 57);
        scores->store("UserName", std::string("Ann"));
        scores->store("AccountToken", std::string("secret"));
        std::ofstream(dir.path() / "data.txt") << "3.46,0,-90,/";
        game->g.FinalTime = 123.06;
        game->g.DownloadRace = 9;
        game->g.OpGame = std::vector<std::string>{"1", "/"};
        scores->save();
    }
};

TEST_F(NetworkErrors, EveryScreenShowsItsErrorAndNothingStoredChanges) {
    struct Case {
        const char* scene;
        std::function<void()> act;  // what the player does once the screen is up
        bool alert;                 // "Network Error"; otherwise the screen itself says so
        const char* endsOn;
    };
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
    const auto before = scores->all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        if (c.act) c.act();
        ASSERT_TRUE(runUntil([&] {
            return !engine::busyShown(*rt) && (c.alert ? engine::alertShown(*rt) : shown() == c.endsOn);
        }));
        settle();
        EXPECT_EQ(shown(), c.endsOn);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "Network Error");
            answerAlert(1);
        }
        EXPECT_FALSE(engine::busyShown(*rt));
        EXPECT_EQ(reopened()->all(), before);
        EXPECT_EQ(game->g.OpGame, (std::vector<std::string>{"1", "/"}));
    }
    open("more");
    EXPECT_TRUE(runUntil([&] {
        return showsText("Oops! There was an error trying to load. Please make sure you have a active data connection");
    }));
    EXPECT_EQ(reopened()->all(), before);
}

}  // namespace
