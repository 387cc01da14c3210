// The stadium arena as the game loads it, with a long fight: every shot and blast goes back
// to the object pool (or away), so the scene stops growing.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/RoomService.h"
#include "tests/content/OfflineMatch.h"

namespace {

class ArenaFight : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(21);
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        dir = std::filesystem::temp_directory_path() / ("gravelmaw-fight-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::filesystem::remove_all(dir);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // What the lobby's offline start does for a single race on arena 1.
    void EnterStadium() { content_testing::EnterOfflineMatch("StadiumRaceTrack"); }
    std::filesystem::path dir;
};

TEST_F(ArenaFight, ShotsAndBlastsGoBackToThePoolSoTheSceneStopsGrowing) {
    EnterStadium();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    // through the start countdown and the ready countdown
    while (engine::Time::time() < 16) Step();
    auto trucks = engine::CurrentScene().FindObjectsOfType<PlayerManager>();
    ASSERT_EQ(trucks.size(), 3u) << "the player's truck and two bots";

    size_t at40 = 0, peak = 0;
    float nextShot = engine::Time::time(), nextWreck = nextShot;
    int wrecks = 0;
    while (engine::Time::time() < 96) {
        if (engine::Time::time() >= nextShot) {
            nextShot += 0.25f;
            for (PlayerManager* p : engine::CurrentScene().FindObjectsOfType<PlayerManager>()) {
                p->Fire();
                p->FireBullet();
            }
        }
        // a bot blows up every three seconds: a wreck flies apart, the bot respawns
        if (engine::Time::time() >= nextWreck) {
            nextWreck += 3;
            for (HealthAndDamage* h : engine::CurrentScene().FindObjectsOfType<HealthAndDamage>())
                if (auto* p = h->gameObject().GetComponent<PlayerManager>(); p && p->isAI && !p->isDead) {
                    h->TakeDamageAI(10000, engine::Time::time(), -1);
                    ++wrecks;
                    break;
                }
        }
        Step();
        size_t n = engine::CurrentScene().objectCount();
        peak = std::max(peak, n);
        if (at40 == 0 && engine::Time::time() >= 56) at40 = peak;
    }
    // after the first forty seconds of the fight (bots that drive round each other leave more
    // shots in the air for longer) the pool holds enough copies for the next forty; the count
    // still swings by about one wreck (its pieces and effects) with the moment it is read, while
    // a leak would add a wreck every three seconds
    EXPECT_LE(peak, at40 + 16) << "objects kept piling up: " << at40 << " then " << peak;
    EXPECT_GE(wrecks, 15);
}

}  // namespace
