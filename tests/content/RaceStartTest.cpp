// The start of a race as a window plays it, frames of uneven length with the odd long one: a
// player who has not driven off yet stands the right way round, and the finish stays shut
// while the bots run their first laps.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/hud/HudMenuManager.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/PlayerPositionController.h"
#include "tests/content/OfflineRace.h"

namespace {

TEST(RaceStart, AStandingPlayerSeesNoWrongWayAndTheFinishStaysShutWhateverTheFrames) {
    contenttest::OfflineRace race("race-start", 3);
    race.EnterStadium();
    std::mt19937 frames(3);
    double wrongWayAt = -1, finishOpenAt = -1;
    while (engine::Time::time() < 45) {
        // 8 to 50 ms a frame, and a 0.6 s stall now and then (a window busy loading)
        double seconds = std::uniform_real_distribution<double>(1.0 / 120, 1.0 / 20)(frames);
        if (frames() % 50 == 0) seconds = 0.6;
        engine::Engine::get().setVirtualFrameSeconds(seconds);
        content_testing::Frames(1);
        auto* hud = HudMenuManager::instance.get();
        if (wrongWayAt < 0 && hud && hud->wrongWay && hud->wrongWay->activeSelf()) wrongWayAt = engine::Time::time();
        if (finishOpenAt < 0 && (MConstants::isRaceOverEnabled || MConstants::isRaceOver))
            finishOpenAt = engine::Time::time();
    }
    engine::Engine::get().setVirtualFrameSeconds(1.0 / 60);
    EXPECT_LT(wrongWayAt, 0) << "WRONG WAY at " << wrongWayAt << " s";
    EXPECT_LT(finishOpenAt, 0) << "the finish opened at " << finishOpenAt << " s";
    auto* manager = DemoGameManagers::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->aiPlayersLis.size(), 3u);
    float leader = 0;
    for (const auto& truck : manager->aiPlayersLis) leader = std::max(leader, truck->TotalDistanecPoints);
    EXPECT_GT(leader, 4.0f) << "the bots raced meanwhile";
    EXPECT_LT(leader, static_cast<float>(manager->MultiPlayerMAXRound - 4));
}

}  // namespace
