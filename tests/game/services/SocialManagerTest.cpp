/*
 * Checks how the social manager signs in to the games service, reports scores and reacts to its
 * leaderboard and log-out buttons. The manager asks for the sign-in in its first frame, and the
 * service answers only after a delay in real time. Tests therefore create the manager, act, and
 * then wait before they look at the log, the local user or the score store.
 */
#include <filesystem>

#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "game/services/SocialManager.h"
#include "kits/games/ScoreStore.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

class SocialManagerTest : public servicestest::ServicesTest {
protected:
    SocialManager& CreateSocialManager() {
        auto* social = Create("Services")->AddComponent<SocialManager>();
        Step();  // its first frame asks for the sign-in
        return *social;
    }
    // The extra tenth of a second puts the wait safely past the service's answer.
    void WaitForTheService() { StepRealSeconds(games::GamesSettings::current().responseSeconds + 0.1); }
};

TEST_F(SocialManagerTest, SignsInAtStartAndSaysHowItWent) {
    for (bool refused : {false, true}) {
        ProcessStart::Restore(1);
        // Set before the manager is created, because its first frame already sends the sign-in.
        games::GamesSettings::current().signInFails = refused;
        SocialManager& social = CreateSocialManager();
        EXPECT_EQ(social.leaderboard, SocialManager::LEADERBOARD_ID);
        EXPECT_EQ(SocialManager::instance.get(), &social);
        WaitForTheService();
        EXPECT_EQ(engine::LogSink::Count("Login Sucess"), refused ? 0u : 1u);
        EXPECT_EQ(engine::LogSink::Count("Login failed"), refused ? 1u : 0u);
        EXPECT_EQ(games::GamesService::localUser().authenticated(), !refused);
    }
}

// An early score is dropped, not kept for later: 1200 is still absent once the sign-in has
// succeeded, and the 1500 sent afterwards is stored as the best.
TEST_F(SocialManagerTest, AScoreBeforeTheSignInHasCompletedIsNotSent) {
    SocialManager& social = CreateSocialManager();
    social.OnAddScoreToLeaderBorad(1200);  // the service has not answered the sign-in yet
    WaitForTheService();
    ASSERT_TRUE(engine::LogSink::Contains("Login Sucess"));
    EXPECT_FALSE(engine::LogSink::Contains("Update Score"));
    EXPECT_FALSE(games::ScoreStore::Find(social.leaderboard));

    social.OnAddScoreToLeaderBorad(1500);
    WaitForTheService();
    EXPECT_EQ(engine::LogSink::Count("Update Score Success"), 1u);
    ASSERT_TRUE(games::ScoreStore::Find(social.leaderboard));
    EXPECT_EQ(games::ScoreStore::Find(social.leaderboard)->best, 1500);

    games::GamesSettings::current().reportsFail = true;
    social.OnAddScoreToLeaderBorad(1700);
    WaitForTheService();
    EXPECT_EQ(engine::LogSink::Count("Update Score Fail"), 1u);
}

TEST_F(SocialManagerTest, TheLeaderboardButtonHasNoEffect) {
    SocialManager& social = CreateSocialManager();
    WaitForTheService();
    // Counted after the sign-in has logged its line, so any line added later must come from the
    // two buttons.
    const size_t linesBefore = engine::LogSink::lines().size();
    social.OnShowLeaderBoard();
    social.OnLogOut();
    WaitForTheService();
    EXPECT_EQ(engine::LogSink::lines().size(), linesBefore);
    EXPECT_FALSE(engine::SceneManager::loadPending());
    EXPECT_FALSE(std::filesystem::exists(games::ScoreStore::path()));
    EXPECT_TRUE(games::GamesService::localUser().authenticated()) << "still signed in";
}

}  // namespace
