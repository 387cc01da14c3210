/*
 * Checks the game's process-wide state and a few small core helpers: start values, settings, the
 * name roster, guest names, reachability, the singleton base, coloured names and MobileDisable.
 * The fixture restores the statics before and after a test, so a test may overwrite them without
 * tidying up. Where components or destruction matter, a test builds objects in the current scene
 * and then calls Step, because the outcome is read only after a frame has run.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/testing/EngineFixture.h"
#include "game/core/MConstants.h"
#include "game/core/MobileDisable.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/core/Singleton.h"
#include "game/core/StringBuilding.h"

using engine::LogSink;

namespace {

class GameState : public ::testing::Test {
protected:
    // Restoring on entry as well as on exit shields a test from whatever other suites in the same
    // process left behind.
    void SetUp() override { ProcessStart::Restore(); }
    void TearDown() override { ProcessStart::Restore(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Engine::get().RunFrame(1.0 / 60);
    }
};

TEST_F(GameState, StartValuesAtProcessStart) {
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    MConstants::CurrentLevelNumber = 7;
    MultiPlayerGame::isDemolition = true;
    MultiPlayerGame::NO_AI_CAR = 5;
    MultiPlayerGame::TempNamesList = std::vector<AIPlayerData>{{"a", "us", false}};
    // The five values set above all differ from the start values, so a static that Restore skipped
    // would show up below.
    ProcessStart::Restore();
    EXPECT_EQ(MConstants::CurrentGameMode, MConstants::LEVEL);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
    EXPECT_FLOAT_EQ(MConstants::TIME_SCALE, 0.95f);
    EXPECT_TRUE(MConstants::isShowName);
    EXPECT_EQ(MConstants::Env_1, "LevelsMode");
    EXPECT_FALSE(MultiPlayerGame::isDemolition);
    EXPECT_EQ(MultiPlayerGame::NO_AI_CAR, 2);
    // No list at all is the start state, which is not the same as a list with no names in it.
    EXPECT_FALSE(MultiPlayerGame::TempNamesList.has_value());
    EXPECT_EQ(MultiPlayerGame::PLAYER_LOADING, "loadingPlayer");
}

TEST_F(GameState, TheStorePageIsASettingTheEnvironmentOverrides) {
    ::setenv("GRAVELMAW_STORE_URL", "https://store.example/gravelmaw", 1);
    MConstants::ReadSettings();
    EXPECT_EQ(MConstants::RATE_US, "https://store.example/gravelmaw");
    ::unsetenv("GRAVELMAW_STORE_URL");
    // The second read must bring back the built-in page; keeping the last override once the
    // variable is gone would fail here.
    MConstants::ReadSettings();
    EXPECT_EQ(MConstants::RATE_US, MConstants::kStorePage);
}

TEST_F(GameState, RosterHoldsTheNamesAsListed) {
    const auto& r = MultiPlayerGame::AI_NamesList;
    ASSERT_EQ(r.size(), 201u);
    EXPECT_EQ(r.front(), "Preston");
    EXPECT_EQ(r[1], "Heritic_101 ");  // the trailing blank belongs to the name
    EXPECT_EQ(r.back(), "Infinity");
    // Repeated names are part of the roster. Removing duplicates would break these counts and the
    // size of 201.
    EXPECT_EQ(std::count(r.begin(), r.end(), "Noah"), 2);
    EXPECT_EQ(std::count(r.begin(), r.end(), "F0R1"), 2);
    EXPECT_NE(std::find(r.begin(), r.end(), "Арсений"), r.end());
}

TEST_F(GameState, DefaultPlayerNameStaysInRangeAndLogs) {
    // The draws are random, so many are taken. The log check after the loop expects one entry per
    // call; change both numbers together.
    for (int i = 0; i < 3000; ++i) {
        std::string n = MultiPlayerGame::getDefaultPlayerName();
        ASSERT_EQ(n.rfind("Guest ", 0), 0u);
        // Skips the six characters of "Guest ", so "Guest 10" gives 10, the lowest number allowed;
        // 99999 is the highest.
        int v = std::stoi(n.substr(6));
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 100000);
    }
    EXPECT_EQ(LogSink::Count("Na Guest "), 3000u);
}

TEST_F(GameState, InternetFollowsTheDeviceReachabilityOnly) {
    using engine::NetworkReachability;
    struct Case {
        NetworkReachability r;
        bool expected;
    } cases[] = {{NetworkReachability::NotReachable, false},
                 {NetworkReachability::ReachableViaCarrierDataNetwork, true},
                 {NetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (auto c : cases) {
        engine::Application::setInternetReachability(c.r);
        EXPECT_EQ(MultiPlayerGame::IsInternetConnection(), c.expected);
    }
}

class Hud : public Singleton<Hud> {};

TEST_F(GameState, SingletonKeepsTheFirstAndClearsOnDestroy) {
    int raised = 0;
    // Subscribed before the first component exists, so its announcement is counted; the rejected
    // second one must not add to it.
    Hud::InstanceSet.Subscribe([&] { ++raised; });
    auto* a = engine::CurrentScene().CreateGameObject("first")->AddComponent<Hud>();
    // Held through a Ref because the object is expected to die during Step, and the Ref then tests
    // false.
    engine::Ref<engine::GameObject> second(engine::CurrentScene().CreateGameObject("second"));
    second->AddComponent<Hud>();
    Step();
    EXPECT_FALSE(second);  // the newcomer destroyed its own object
    EXPECT_EQ(Hud::s_Instance(), a);
    EXPECT_EQ(raised, 1);
    engine::Destroy(&a->gameObject());
    Step();
    EXPECT_FALSE(Hud::s_InstanceExists());
    EXPECT_EQ(Hud::s_Instance(), nullptr);
    // The subscribed lambda refers to the local counter, so it has to go before the test returns.
    Hud::InstanceSet.Clear();
}

// Each channel is clamped to 0..1, scaled by 255 and rounded, ties going to the even number. In
// the second case 1.5 becomes FF, 0.502 gives 128.01 and so 80, and -0.2 becomes 00.
TEST_F(GameState, ColorisedNamesRoundHalvesToEvenAndClamp) {
    struct Case {
        engine::Color c;
        const char* expected;
    } cases[] = {
        {{1, 0, 0}, "<color=#FF0000>Ann</color>"},
        {{1.5f, 0.502f, -0.2f}, "<color=#FF8000>Ann</color>"},
        {{2.5f / 255, 0, 0}, "<color=#020000>Ann</color>"},        // 2.5 -> 2
        {{3.5f / 255, 126.5f / 255, 1}, "<color=#047EFF>Ann</color>"},  // 3.5 -> 4, 126.5 -> 126
    };
    for (auto& c : cases) EXPECT_EQ(StringBuilding::GetColorisedPlayerName("Ann", c.c), c.expected);
}

TEST_F(GameState, MobileDisableRemovesListedBehaviours) {
    struct Touchy : engine::Component {};
    auto* host = engine::CurrentScene().CreateGameObject("host");
    engine::Ref<Touchy> t(host->AddComponent<Touchy>());
    engine::CurrentScene().BeginConstruction();
    auto* md = engine::CurrentScene().CreateGameObject("md")->AddComponent<MobileDisable>();
    // The null entry stands for an empty slot in the list, which must not upset the removal of the
    // real one.
    md->m_ObjectsToDisable = {t, nullptr};
    engine::CurrentScene().EndConstruction();
    Step();
    EXPECT_FALSE(t);
    EXPECT_NE(host->transform().childCount(), -1);
}

}  // namespace
