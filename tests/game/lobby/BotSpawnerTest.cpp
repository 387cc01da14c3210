/*
 * Checks how bots are put into a match: each gets a truck template, a route, a behaviour, a start
 * place and an identity. A fixture builds a small match scene from a seed and notes the spawner's
 * lists before anything is drawn. CreatAIPlayer then spawns the bots, and the tests compare the
 * trucks, the shortened lists and the recorded ranking with those notes. Drivers stay switched off
 * until StartAI. Game mode and match flags are static state, so a test sets them after the scene
 * is begun and before it spawns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WaypointsContainer.h"

using engine::Ref;
using engine::Vector3;
using vehicle::AIBehavior;
using vehicle::AIController;

namespace {

// One more than the two bots need, so a single template must be left over after spawning.
const std::vector<std::string> kTemplates = {"TestBots/Scrapper", "TestBots/Rustbucket", "TestBots/Warthog"};

// Bot trucks as the scenes carry them: an AI driver that waits for the start, race progress
// and a combat controller. The driver starts out semi-following and on the waypoints, so a
// spawner that forgets to set either is caught.
void RegisterBotTemplates() {
    for (const std::string& name : kTemplates) {
        // The scene is begun again for every seed within a test, so a template that is already
        // registered is left as it is.
        if (engine::Prefabs::Has(name)) continue;
        engine::Prefabs::Register(name, [](engine::GameObject& root) {
            auto* driver = root.AddComponent<AIController>();
            driver->semiFollowPlayer = true;
            driver->behavior = AIBehavior::FollowWaypoints;
            driver->setEnabled(false);
            root.AddComponent<PlayerPositionController>()->isAI = true;
            root.AddComponent<PlayerManager>()->isAI = true;
        });
    }
}

// Takes each drawn value out once, so duplicates count: {1, 0, 1, 1} without {1, 0} leaves {1, 1}.
// A drawn value that was never in the list removes nothing; the result is then too large and the
// comparison with the spawner's list fails.
template <class T>
std::multiset<T> Without(std::vector<T> all, const std::vector<T>& taken) {
    for (const T& t : taken) {
        auto it = std::find(all.begin(), all.end(), t);
        if (it != all.end()) all.erase(it);
    }
    return {all.begin(), all.end()};
}

// Each test starts with the scene for seed 5. A test that needs another seed or other behaviours
// calls Begin again, which replaces the spawner, so pointers to bots of the earlier scene must not
// be used after that.
class BotSpawner : public ::testing::Test {
protected:
    void SetUp() override { Begin(5); }
    void TearDown() override { ProcessStart::Restore(); }

    // A match scene from process start: the spawner with three templates, three routes and
    // four behaviours, two start places, and the line-up of two identities.
    void Begin(unsigned seed, std::vector<int> behaviours = {1, 0, 1, 1}) {
        // Has to come first: it puts the game back to process start, and the mode, hook and
        // line-up below are set on top of that.
        ProcessStart::Restore(seed);
        RegisterBotTemplates();
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        ranking.clear();
        // Stands in for the race ranking and records who is registered and in what order, which
        // lets a test notice a bot that is missing or entered twice.
        MatchHooks::addAiPlayer = [this](PlayerPositionController* p) {
            ranking.push_back(Ref<PlayerPositionController>(p));
        };
        // Written by hand so that the spawner is tested apart from the random choice of opponents.
        // The second name is in Cyrillic to show that names beyond ASCII arrive unchanged.
        MultiPlayerGame::TempNamesList = std::vector<AIPlayerData>{{"Viper", "BR", true}, {"Арсений", "RU", false}};

        auto& scene = engine::CurrentScene();
        scene.BeginConstruction();
        spawner = scene.CreateGameObject("MultiPlayerEnemyCreator")->AddComponent<MultiPlayerEnemyCreator>();
        spawner->eneyVehicle = kTemplates;
        for (int i = 0; i < 3; ++i) {
            auto* route = scene.CreateGameObject("Route" + std::to_string(i))->AddComponent<vehicle::WaypointsContainer>();
            // One waypoint is enough, as the tests tell routes apart by their address and don't
            // drive them.
            route->AddWaypoint({0, 0, 100.0f * static_cast<float>(i + 1)});
            spawner->waypointsContainer.push_back(Ref<vehicle::WaypointsContainer>(route));
        }
        // The numbers are values of AIBehavior; the tests turn a bot's behaviour back into a
        // number to compare it with this list.
        spawner->aIType = std::move(behaviours);
        for (int i = 0; i < 2; ++i) {
            auto* place = scene.CreateGameObject("BotStart" + std::to_string(i));
            // The places are at x -2 and 2 and turned by 30 and 60 degrees. Since they differ in
            // both, a bot on the wrong place or with the wrong heading is noticed.
            place->transform().SetPositionAndRotation({4.0f * static_cast<float>(i) - 2, 0, -20},
                                                      engine::Quaternion::Euler(0, 30.0f * static_cast<float>(i + 1), 0));
            spawner->spawnPositions.push_back(Ref<engine::GameObject>(place));
        }
        scene.EndConstruction();
        // Noted after the scene is complete and before any bot is spawned, because spawning takes
        // entries out of these very lists.
        templatesBefore = spawner->eneyVehicle;
        routesBefore.clear();
        for (auto& r : spawner->waypointsContainer) routesBefore.push_back(r.get());
        behavioursBefore = spawner->aIType;
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().RunFrame(1.0 / 60.0);
    }
    // In spawn order, so index i here matches start place i and line-up entry i.
    std::vector<AIController*> Bots() const {
        std::vector<AIController*> bots;
        for (auto& d : spawner->AiList) bots.push_back(d.get());
        return bots;
    }
    static PlayerPositionController* Progress(AIController* bot) {
        return bot->gameObject().GetComponent<PlayerPositionController>();
    }
    static PlayerManager* Combat(AIController* bot) { return bot->gameObject().GetComponent<PlayerManager>(); }

    MultiPlayerEnemyCreator* spawner = nullptr;
    std::vector<Ref<PlayerPositionController>> ranking;
    std::vector<std::string> templatesBefore;
    std::vector<vehicle::WaypointsContainer*> routesBefore;
    std::vector<int> behavioursBefore;
};

TEST_F(BotSpawner, TimeTrialSpawnsNoBotAndKeepsTheLists) {
    MultiPlayerGame::isTimeTrial = true;
    spawner->CreatAIPlayer();
    // A frame is run before looking, so that a bot created late would be seen as well.
    Step();
    EXPECT_TRUE(spawner->AiList.empty());
    EXPECT_TRUE(engine::CurrentScene().FindObjectsOfType<AIController>().empty());
    EXPECT_TRUE(ranking.empty());
    EXPECT_EQ(spawner->eneyVehicle.size(), 3u);
    EXPECT_EQ(spawner->waypointsContainer.size(), 3u);
    EXPECT_EQ(spawner->aIType.size(), 4u);
}

// Over many seeds: every template, route and behaviour drawn is used by exactly one bot and
// taken out of its list, and each bot stands on its own start place.
TEST_F(BotSpawner, EachBotTakesItsOwnTemplateRouteAndBehaviourOutOfTheLists) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        // Puts the seed into the message of any failure below, so that the same draw can be
        // repeated.
        SCOPED_TRACE("seed " + std::to_string(seed));
        Begin(seed);
        spawner->CreatAIPlayer();
        auto bots = Bots();
        // An assertion that ends the test, since the code below indexes both bots and follows
        // their pointers.
        ASSERT_EQ(bots.size(), 2u);
        ASSERT_TRUE(bots[0] && bots[1]);

        std::vector<std::string> templates;
        std::vector<vehicle::WaypointsContainer*> routes;
        std::vector<int> behaviours;
        for (size_t i = 0; i < bots.size(); ++i) {
            engine::GameObject& truck = bots[i]->gameObject();
            // The spawned truck is expected to carry its template's name, and that is how the test
            // knows which one was drawn.
            templates.push_back(truck.name);
            routes.push_back(bots[i]->waypointsContainer.get());
            behaviours.push_back(static_cast<int>(bots[i]->behavior));
            EXPECT_TRUE(bots[i]->waypointsContainer);
            // The driver and the race progress must share one route, or the bot's place in the
            // race would be measured along a road it doesn't drive.
            EXPECT_EQ(Progress(bots[i])->waypointsContainer, bots[i]->waypointsContainer);
            EXPECT_EQ(Combat(bots[i])->missileCollected(), 0) << "missiles are for demolition only";

            // one unit above its start place, facing its way
            const engine::Transform& place = spawner->spawnPositions[i]->transform();
            EXPECT_LT(Vector3::Distance(truck.transform().position(), place.position() + Vector3::up()), 1e-4f);
            // For unit quaternions this is the cosine of half the angle between them, so equal
            // headings give 1. The other start place is 30 degrees off and would give about 0.966.
            EXPECT_GT(engine::Quaternion::Dot(truck.transform().rotation(), place.rotation()), 0.9999f);
        }
        // Templates and routes must differ between the bots. Behaviours are not compared this way,
        // because the list holds 1 three times and both bots may rightly draw it.
        EXPECT_NE(templates[0], templates[1]);
        EXPECT_NE(routes[0], routes[1]);

        ASSERT_EQ(spawner->eneyVehicle.size(), 1u);
        ASSERT_EQ(spawner->waypointsContainer.size(), 1u);
        // Four behaviours less the two drawn; one is drawn per bot even though their values may be
        // equal.
        ASSERT_EQ(spawner->aIType.size(), 2u);
        // what is left is exactly what the two bots did not take
        EXPECT_EQ(Without(templatesBefore, templates), std::multiset<std::string>{spawner->eneyVehicle[0]});
        // Compared by address, so it is the very route object that must be left, not one that
        // looks like it.
        EXPECT_EQ(Without(routesBefore, routes),
                  std::multiset<vehicle::WaypointsContainer*>{spawner->waypointsContainer[0].get()});
        EXPECT_EQ(Without(behavioursBefore, behaviours),
                  std::multiset<int>(spawner->aIType.begin(), spawner->aIType.end()));
    }
}

// A track's bot pace makes the bots' trucks faster and stronger and their drivers bolder in the
// bends, by the same share; at the default pace they drive as their template built them.
TEST_F(BotSpawner, TheTracksBotPaceScalesTopSpeedEnginePullAndCornering) {
    const std::string paced = "TestBots/Paced";
    if (!engine::Prefabs::Has(paced))
        engine::Prefabs::Register(paced, [](engine::GameObject& root) {
            // Unlike the other templates this one has a car with known figures, so the expected
            // values can be worked out from the pace.
            auto* car = root.AddComponent<vehicle::CarController>();
            car->maxSpeed = 124;
            // The top speed is held both by the car and by its setup, and the test wants the two
            // scaled alike.
            car->setup.maxSpeedKmh = 124;
            car->setup.engineTorque = 1000;
            auto* driver = root.AddComponent<AIController>();
            driver->lateralGrip = 6;
            driver->setEnabled(false);
            root.AddComponent<PlayerPositionController>()->isAI = true;
            root.AddComponent<PlayerManager>()->isAI = true;
        });
    // At 1.25 the speed goes from 124 to 155, the torque from 1000 to 1250 and the grip from 6 to
    // 7.5. At 1 all of them must stay as they were.
    for (float pace : {1.0f, 1.25f}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        Begin(3);
        // Listed twice because each bot takes an entry out, and both are to drive the measured
        // truck.
        spawner->eneyVehicle = {paced, paced};
        // Must be set before the spawning call: no frame runs before the checks, so the scaling
        // has to happen in that call.
        spawner->botPace = pace;
        spawner->CreatAIPlayer();
        auto bots = Bots();
        ASSERT_EQ(bots.size(), 2u);
        for (AIController* bot : bots) {
            auto* car = bot->gameObject().GetComponent<vehicle::CarController>();
            ASSERT_TRUE(car);
            EXPECT_FLOAT_EQ(car->maxSpeed, 124 * pace);
            EXPECT_FLOAT_EQ(car->setup.maxSpeedKmh, 124 * pace);
            EXPECT_FLOAT_EQ(car->setup.engineTorque, 1000 * pace);
            EXPECT_FLOAT_EQ(bot->lateralGrip, 6 * pace);
        }
    }
}

TEST_F(BotSpawner, BotOneSemiFollowsThePlayerAndBotZeroDoesNot) {
    spawner->CreatAIPlayer();
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    // The template starts with this switched on, so a false here proves that the spawner writes
    // the value.
    EXPECT_FALSE(bots[0]->semiFollowPlayer);
    EXPECT_TRUE(bots[1]->semiFollowPlayer);
}

TEST_F(BotSpawner, DemolitionBotsChaseATargetWithOneToThreeMissiles) {
    // Gathers the stock of every bot over all seeds. The range check alone would pass if only 2
    // ever came up; the final comparison asks for each of 1, 2 and 3.
    std::set<int> stocks;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Begin(seed, {0, 0, 0});
        // Set after Begin, which puts the game back to process start, and before the bots are
        // made, as their missiles and behaviour depend on it.
        MultiPlayerGame::isDemolition = true;
        spawner->CreatAIPlayer();
        Step();  // the combat controllers' first frame adds nothing to a bot's stock
        auto bots = Bots();
        ASSERT_EQ(bots.size(), 2u);
        for (AIController* bot : bots) {
            EXPECT_EQ(bot->behavior, AIBehavior::ChaseTarget);
            int missiles = Combat(bot)->missileCollected();
            EXPECT_GE(missiles, 1);
            EXPECT_LE(missiles, 3);
            stocks.insert(missiles);
        }
        // the behaviour is drawn all the same, so the list shrinks like the others
        EXPECT_EQ(spawner->aIType.size(), 1u);
    }
    EXPECT_EQ(stocks, (std::set<int>{1, 2, 3}));
}

TEST_F(BotSpawner, NamesAndCountriesReachRaceProgressAndTheRanking) {
    spawner->CreatAIPlayer();
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    ASSERT_EQ(ranking.size(), 2u);
    const auto& lineUp = *MultiPlayerGame::TempNamesList;
    for (size_t i = 0; i < 2; ++i) {
        // The same component object, not merely one with equal values, so the ranking follows the
        // bot's real progress.
        EXPECT_EQ(ranking[i].get(), Progress(bots[i])) << "registered in spawn order";
        EXPECT_EQ(ranking[i]->PlayerName, lineUp[i].aiName);
        EXPECT_EQ(ranking[i]->playerCountry, lineUp[i].aiCountry);
    }
    // their first frame neither registers them again nor changes who they are
    Step(3);
    // Still two after three more frames: a progress component that registered itself at its start
    // would make it four.
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0]->PlayerName, "Viper");
    EXPECT_EQ(ranking[0]->playerCountry, "BR");
    EXPECT_EQ(ranking[1]->PlayerName, "Арсений");
    EXPECT_EQ(ranking[1]->playerCountry, "RU");
}

TEST_F(BotSpawner, DriversWaitForStartAIAndThenAllDrive) {
    spawner->CreatAIPlayer();
    // Frames pass first, to show that nothing but the call below wakes the drivers.
    Step(5);
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    for (AIController* bot : bots) EXPECT_FALSE(bot->enabled());
    spawner->StartAI();
    for (AIController* bot : bots) EXPECT_TRUE(bot->enabled());
}

TEST_F(BotSpawner, LevelModeBotsStartAtTheLevelsBotSpawnPoints) {
    // Replaces the multiplayer mode chosen by Begin. The spawner still holds its own start places,
    // so the test also shows which set wins in level mode.
    MConstants::CurrentGameMode = MConstants::LEVEL;
    MConstants::CurrentLevelNumber = 1;
    auto& scene = engine::CurrentScene();
    scene.BeginConstruction();
    auto* levels = scene.CreateGameObject("LevelsManager")->AddComponent<LevelsManager>();
    auto* level = scene.CreateGameObject("Level1", &levels->transform())->AddComponent<Level>();
    for (int i = 0; i < 2; ++i) {
        auto* p = scene.CreateGameObject("AISpawn" + std::to_string(i), &level->transform());
        // Far from the spawner's own places, which lie at x -2 and 2, so a bot sent to the wrong
        // set misses by about 300 units.
        p->transform().setPosition({300.0f + 10.0f * static_cast<float>(i), 5, 40});
        level->aiCarsSpawnPoints.push_back(Ref<engine::GameObject>(p));
    }
    levels->Levels = {Ref<Level>(level)};
    scene.EndConstruction();

    spawner->CreatAIPlayer();
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The same rule as in multiplayer: one unit above the point, with the bot's index choosing
        // the point.
        Vector3 expected = level->aiCarsSpawnPoints[i]->transform().position() + Vector3::up();
        EXPECT_LT(Vector3::Distance(bots[i]->transform().position(), expected), 1e-4f);
    }
}

}  // namespace
