/*
 * Covers scene loading, prefab templates and seeded random numbers. Two small scenes are
 * registered as builder functions, and their Marker components write to global lists when they
 * wake or are destroyed, which shows what a load built, removed or spared. A load requested
 * through SceneManager takes effect only as frames are stepped, so the tests look at the scene
 * both before and after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> awakeOrder;
std::vector<std::string> destroyed;

class Marker : public Component {
public:
    void Awake() override { awakeOrder.push_back(gameObject().name); }
    void OnDestroy() override { destroyed.push_back(gameObject().name); }
};

class Scenes : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        awakeOrder.clear();
        destroyed.clear();
        // Registering only stores the builder; it runs when the scene is loaded, so awakeOrder
        // stays empty here.
        SceneManager::Register("First", [](Scene& s) {
            for (auto n : {"f1", "f2"}) s.CreateGameObject(n)->AddComponent<Marker>();
        });
        SceneManager::Register("Second", [](Scene& s) {
            for (auto n : {"s1", "s2", "s3"}) s.CreateGameObject(n)->AddComponent<Marker>();
        });
    }
};

TEST_F(Scenes, LoadAtEndOfFrameKeepsOnlySurvivorsAndBuildsInOrder) {
    LoadScene("First");
    GameObject* keeper = Create("keeper");
    keeper->AddComponent<Marker>();
    DontDestroyOnLoad(keeper);
    // Forgets the wakes of "f1", "f2" and "keeper", leaving only what the second load creates.
    awakeOrder.clear();

    SceneManager::LoadScene("Second");
    EXPECT_NE(scene().Find("f1"), nullptr);  // nothing happens before the frame ends
    Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    EXPECT_EQ(scene().Find("f1"), nullptr);
    EXPECT_EQ(scene().Find("f2"), nullptr);
    EXPECT_NE(scene().Find("keeper"), nullptr);
    EXPECT_EQ(awakeOrder, (std::vector<std::string>{"s1", "s2", "s3"}));
    // "keeper" also carries a Marker, so its absence here shows it was never destroyed rather than
    // rebuilt.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"f1", "f2"}));
}

TEST_F(Scenes, UnknownSceneLogsAndKeepsTheCurrentOne) {
    LoadScene("First");
    SceneManager::LoadScene("Nowhere");
    Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    EXPECT_NE(scene().Find("f1"), nullptr);
    EXPECT_TRUE(LogSink::Contains("Nowhere"));
}

TEST_F(Scenes, AsyncLoadCompletesOnALaterFrame) {
    LoadScene("First");
    auto op = SceneManager::LoadSceneAsync("Second");
    EXPECT_FALSE(op->isDone);
    // One frame is not enough for an asynchronous load, unlike the plain one; it is done after the
    // second.
    Step();
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
}

TEST_F(Scenes, TemplatesInstantiateByNameAndUnknownNamesLog) {
    // The builder runs on a new root for each Instantiate, so both crates get their own tag,
    // Marker and scale.
    Prefabs::Register("Crate", [](GameObject& root) {
        root.tag = "Powerup";
        root.AddComponent<Marker>();
        root.transform().setLocalScale({2, 2, 2});
    });
    GameObject* a = Prefabs::Instantiate("Crate", {1, 2, 3});
    GameObject* b = Prefabs::Instantiate("Crate");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Crate");
    EXPECT_EQ(a->tag, "Powerup");
    EXPECT_NEAR(a->transform().position().y, 2, 1e-6);
    EXPECT_EQ(awakeOrder.size(), 2u);

    EXPECT_EQ(Prefabs::Instantiate("NoSuchThing"), nullptr);
    EXPECT_TRUE(LogSink::Contains("NoSuchThing"));
}

TEST_F(Scenes, RandomRangesFollowEngineRules) {
    Random::InitState(42);
    bool sawLow = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer range leaves out its upper end, giving 10, 11 or 12, while the float range
        // below may return 2.0 itself.
        int v = Random::Range(10, 13);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 13);
        sawLow |= v == 10;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range returns its bound, although the upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int first = Random::Range(0, 1000000);
    // Seeding again with the same number must replay the same draws, which repeatable runs depend
    // on.
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

}  // namespace
