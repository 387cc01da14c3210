// The level scene "LevelsMode": every level of the ladder as the scene builds it, and level 1
// played from the menu to the race results by the headless director, as
// `gravelmaw --headless --mode levels --level 1` plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/gravelmaw/Autopilot.h"
#include "app/gravelmaw/HeadlessDirector.h"
#include "game/combat/PlayerManager.h"
#include "content/GameContent.h"
#include "content/scenes/LevelsScene.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/GarageData.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/core/VehicleKit.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "game/race/CheckPoint.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/results/GameOverMenuManager.h"
#include "kits/ads/AdProvider.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/WaypointsContainer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

std::filesystem::path FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravelmaw-levels-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

class LevelsScene : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(3);
        dataDir = FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::Application::setPersistentDataPath(dataDir.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
        content::RegisterLevelsScene();
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        engine::Engine::get().Tick();
    }

    std::filesystem::path dataDir;
};

// --- every level as built ---------------------------------------------------------------------

// The road surface (not a wall top) is what a truck dropped here lands on first.
bool OnTheRoad(const Vector3& at) {
    const engine::RaycastHit* top = nullptr;
    auto hits = engine::Physics::RaycastAll(at + Vector3{0, 30, 0}, Vector3::down(), 60);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const std::string& name = hit.collider->gameObject().name;
        if ((name == "Road" || name == "Walls") && (!top || hit.point.y > top->point.y)) top = &hit;
    }
    return top && top->collider->gameObject().name == "Road";
}

// A truck standing here, 2.5 units wide, has its wheels on the road on both sides.
bool RoomForATruck(const GameObject& place) {
    const Vector3 right = place.transform().right() * 1.5f;
    const Vector3 at = place.transform().position();
    return OnTheRoad(at) && OnTheRoad(at - right) && OnTheRoad(at + right);
}

void ExpectLevelBuiltForPlay(int number) {
    LevelsManager* levels = LevelsManager::instance.get();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(static_cast<int>(levels->Levels.size()), content::LevelCount());
    for (size_t i = 0; i < levels->Levels.size(); ++i)
        EXPECT_EQ(levels->Levels[i]->gameObject().activeSelf(), static_cast<int>(i) == number - 1) << "level " << i + 1;
    Level* level = levels->CurrentLevel();
    ASSERT_NE(level, nullptr);

    // the start, off the origin where wrecks wait, and the road under every truck's place
    GameObject* start = level->LastKnownPosition.get();
    ASSERT_NE(start, nullptr);
    EXPECT_GT(start->transform().position().magnitude(), 200.0f);
    EXPECT_FALSE(OnTheRoad(Vector3::zero())) << "the origin lies on the road";
    EXPECT_TRUE(RoomForATruck(*start));
    ASSERT_GE(level->aiCarsSpawnPoints.size(), 2u);
    for (auto& p : level->aiCarsSpawnPoints) EXPECT_TRUE(RoomForATruck(*p)) << p->name;

    // the race line starts ahead of the start
    vehicle::WaypointsContainer* line = level->myWayPointsContainerForLevelsMode.get();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->count(), 3);
    EXPECT_GT(Vector3::Dot(line->position(0) - start->transform().position(), start->transform().forward()), 0.0f);

    // a chain of gates, only the first armed, ending in the finish
    std::vector<CheckPoint*> gates = level->gameObject().GetComponentsInChildren<CheckPoint>(true);
    ASSERT_GE(gates.size(), 3u);
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(gates[i]->gameObject().name);
        const bool last = i + 1 == gates.size();
        EXPECT_EQ(gates[i]->isFinishPoint, last);
        EXPECT_EQ(gates[i]->gameObject().GetComponent<engine::BoxCollider>()->enabled(), i == 0);
        EXPECT_TRUE(gates[i]->target);
        ASSERT_TRUE(gates[i]->nextPoint);
        if (last)
            EXPECT_FALSE(gates[i]->nextPoint->activeSelf()) << "the finish banner waits for the finish";
        else
            EXPECT_EQ(gates[i]->nextPoint.get(), &gates[i + 1]->gameObject());
    }

    // four intro cameras, hidden until the countdown shows them
    ASSERT_EQ(level->CamerasList.size(), 4u);
    for (auto& cam : level->CamerasList) EXPECT_FALSE(cam->activeSelf());

    // rival cars on the road, trucks of their own (not children of the level), waiting
    ASSERT_GE(level->smartCarList.size(), 2u);
    for (auto& driver : level->smartCarList) {
        ASSERT_TRUE(driver);
        EXPECT_EQ(driver->transform().parent(), nullptr);
        EXPECT_TRUE(driver->gameObject().activeInHierarchy());
        EXPECT_FALSE(driver->enabled()) << "a rival drove off before the start";
        EXPECT_TRUE(OnTheRoad(driver->transform().position()));
    }

    // the bots drive this level's lines
    MultiPlayerEnemyCreator* bots = MultiPlayerEnemyCreator::Instance.get();
    ASSERT_NE(bots, nullptr);
    ASSERT_EQ(bots->waypointsContainer.size(), 2u);
    for (auto& route : bots->waypointsContainer) EXPECT_TRUE(route->transform().IsChildOf(level->transform()));

    // the sky of the level's number, and the race results panel waiting in the HUD
    auto* sky = engine::FindObjectOfType<engine::RenderSettings>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->skyHorizonColor, levels->skyMats[static_cast<size_t>(LevelsManager::SkyIndexForLevel(number))].skyHorizonColor);
    HudMenuManager* hud = HudMenuManager::instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->gameOverMenu);
    EXPECT_FALSE(hud->gameOverMenu->activeSelf());
    EXPECT_NE(hud->gameOverMenu->GetComponent<GameOverMenuManager>(), nullptr);
}

TEST_F(LevelsScene, EveryLevelIsBuiltForPlayAndOnlyTheChosenOneIsOn) {
    ASSERT_GE(content::LevelCount(), 15);
    std::set<std::string> layouts;
    for (int number = 1; number <= content::LevelCount(); ++number) layouts.insert(content::LevelLayout(number));
    EXPECT_GE(layouts.size(), 5u) << "the ladder is spread over at least five layouts";
    for (int number = 1; number <= content::LevelCount(); ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        MConstants::CurrentGameMode = MConstants::LEVEL;
        MConstants::CurrentLevelNumber = number;
        MultiPlayerGame::isLevelMode = true;
        // the last level's finish left the brakes on: a new level releases them
        MConstants::isAutoBrakeEnabled = true;
        LoadScene(MConstants::Env_1);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), MConstants::Env_1);
        EXPECT_FALSE(MConstants::isAutoBrakeEnabled);
        ExpectLevelBuiltForPlay(number);
    }
}

// --- level 1 played by the headless director ---------------------------------------------------

struct PanelSeen {
    std::string place, gold;
    bool win = false, fail = false;
    bool advertNotice = false;  // "an advert follows" first, when an interstitial is ready
    std::vector<float> rivalsDriven;  // metres from where each rival car waited
};

class LevelRace : public LevelsScene {
protected:
    // The game executable's headless run: the menu scene, then the director until it quits.
    // `everyFrame` runs after each frame.
    void Play(int level, const std::function<void()>& everyFrame = {}) {
        LoadScene(content::kMenuSceneName);
        GameObject* o = engine::CurrentScene().CreateGameObject("HeadlessDirector");
        engine::DontDestroyOnLoad(o);
        director = o->AddComponent<HeadlessDirector>();
        director->mode = HeadlessDirector::Mode::Levels;
        director->level = level;
        director->print = [this](const std::string& line) { lines.push_back(line); };
        director->playerName = "Tester";  // typed into the name panel: no guest name drawn from the seed
        // level 1 is a sprint of a few hundred metres: well under two minutes of game time
        const double limit = engine::Time::timeAsDouble() + 120;
        while (!engine::Application::quitRequested() && engine::Time::timeAsDouble() < limit) {
            engine::Engine::get().Tick();
            watchThePanel();
            if (everyFrame) everyFrame();
        }
    }

    // What the race results panel showed when it came up, and how far the rivals got.
    void watchThePanel() {
        Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
        if (level && rivalStarts.empty())
            for (auto& driver : level->smartCarList) rivalStarts.push_back(driver->transform().position());
        if (panel) return;
        HudMenuManager* hud = HudMenuManager::instance.get();
        if (!hud || !hud->gameOverMenu || !hud->gameOverMenu->activeInHierarchy()) return;
        auto* results = hud->gameOverMenu->GetComponent<GameOverMenuManager>();
        if (!results || !level) return;
        // the menu part may wait behind the advert notice for a second: its lines are set all the same
        panel = PanelSeen{results->playerPositionText->text, results->goldReward->text, results->winUi->activeSelf(),
                          results->failUi->activeSelf(), results->ViewAdvertisment->activeSelf(), {}};
        for (size_t i = 0; i < level->smartCarList.size() && i < rivalStarts.size(); ++i)
            panel->rivalsDriven.push_back(Vector3::Distance(level->smartCarList[i]->transform().position(), rivalStarts[i]));
    }

    std::optional<PlayerDataSerializeable> SavedRecord() const {
        SaveFile::ReadResult file = SaveFile::Read((dataDir / "GameState.Gd").string());
        if (file.status != SaveFile::ReadStatus::Read) return std::nullopt;
        std::string error;
        return PlayerDataSerializer::Deserialize(file.bytes, error);
    }

    bool Printed(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    std::string Output() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    HeadlessDirector* director = nullptr;
    std::vector<std::string> lines;
    std::optional<PanelSeen> panel;
    std::vector<Vector3> rivalStarts;
};

TEST_F(LevelRace, WinningLevelOneShowsTheRacePanelAndUnlocksLevelTwo) {
    // the rival cars drive at half speed with their guns silent and no shot stops the player's
    // truck, so it gets there first whatever the balance of the day (the level is placed by who
    // crosses the finish first; the losing test below slows the player instead)
    bool eased = false;
    Play(1, [&] {
        GameObject* truck = VehicleKit::PlayerVehicleObject();
        if (auto* combat = truck ? truck->GetComponent<PlayerManager>() : nullptr) combat->isDamageEnabled = false;
        Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
        if (eased || !level || level->smartCarList.empty()) return;
        for (auto& driver : level->smartCarList)
            if (auto* ai = engine::ref_cast<vehicle::AIController>(driver)) {
                ai->speedFactor = 0.5f;
                if (auto* guns = ai->gameObject().GetComponent<PlayerManager>()) guns->setEnabled(false);
            }
        eased = true;
    });
    ASSERT_TRUE(eased);
    ASSERT_TRUE(director->finished()) << Output();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), content::kMenuSceneName) << "Continue leads back to the menu";

    ASSERT_TRUE(panel) << "the race results panel never showed\n" << Output();
    EXPECT_EQ(panel->place, "You Placed 1st");
    EXPECT_TRUE(panel->win);
    EXPECT_FALSE(panel->fail);
    // the advert networks had interstitials ready: the notice came first, and Continue showed one
    EXPECT_TRUE(panel->advertNotice);
    EXPECT_FALSE(ads::AdProvider::history().empty());
    EXPECT_TRUE(Printed("results: level 1, You Placed 1st")) << Output();
    EXPECT_TRUE(Printed("  level 2 unlocked")) << Output();
    // the race start released the level's rival cars, one a second
    ASSERT_EQ(panel->rivalsDriven.size(), 2u);
    for (float metres : panel->rivalsDriven) EXPECT_GT(metres, 100.0f);

    std::optional<PlayerDataSerializeable> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastUnlockedLevel, 2);
    EXPECT_EQ(saved->currentSelectLevel, 2);
    EXPECT_EQ(saved->LastWinCount, 1);
    // a winner's gold is 100-149 doubled at most, and the panel showed what was granted
    const int gold = saved->PlayerGold - content::kStartGold;
    EXPECT_GE(gold, 100);
    EXPECT_LT(gold, 300);
    EXPECT_EQ(panel->gold, std::to_string(gold));
}

TEST_F(LevelRace, LosingLevelOneStillPaysButUnlocksNothing) {
    // the player's truck limps round at a crawl, guns silent: a bot gets there first (the
    // other may well tail the player, as bot 1 goes for the player's truck when it is close)
    bool slowed = false;
    Play(1, [&] {
        GameObject* truck = slowed ? nullptr : VehicleKit::PlayerVehicleObject();
        auto* shooting = truck ? truck->GetComponent<Autopilot>() : nullptr;
        if (!shooting) return;
        shooting->setEnabled(false);
        VehicleKit::SetMaxSpeed(truck, 45);
        slowed = true;
    });
    ASSERT_TRUE(slowed);
    ASSERT_TRUE(director->finished()) << Output();
    ASSERT_TRUE(panel) << Output();
    const bool second = panel->place == "You Placed 2nd";
    ASSERT_TRUE(second || panel->place == "You Placed 3rd") << panel->place << "\n" << Output();
    EXPECT_FALSE(panel->win);
    EXPECT_TRUE(panel->fail);

    std::optional<PlayerDataSerializeable> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastUnlockedLevel, 1);
    EXPECT_EQ(saved->currentSelectLevel, 1);
    // the win streak counts a second place as a win, a third as a loss
    EXPECT_EQ(saved->LastWinCount, second ? 1 : -1);
    const int gold = saved->PlayerGold - content::kStartGold;
    EXPECT_GE(gold, 100);
    EXPECT_LT(gold, 150) << "no winner's multiplier without a first place";
    EXPECT_EQ(panel->gold, std::to_string(gold));
}

TEST_F(LevelRace, TheLadderStartsOnlyLevelsThatAreOpen) {
    Play(2);
    ASSERT_TRUE(director->finished());
    EXPECT_EQ(director->exitCode(), HeadlessDirector::kStoppedByTheMenus) << "a gate of the menus";
    // (with a video ready, its popup adds that a video would open it)
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("stopped: level 2 is locked: the ladder is open up to level 1", 0), 0u) << Output();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), content::kMenuSceneName);
    lines.clear();
    engine::Application::ResetForTests();
    engine::Application::setPersistentDataPath(dataDir.string());
    Play(content::LevelCount() + 1);
    EXPECT_TRUE(Printed("no level " + std::to_string(content::LevelCount() + 1) + ": the ladder has levels 1 to " +
                        std::to_string(content::LevelCount())))
        << Output();
}

}  // namespace
