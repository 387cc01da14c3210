// The crate spawner, its refills and drop-ins, and the coins' placer.
#include <vector>

#include "tests/game/pickups/PickupFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using pickups_testing::PickupTest;

// Builds a spawner with its points, and finds crates by place, so that a test can tell a refill on
// its spot from a crate elsewhere.
class SpawnerTest : public PickupTest {
protected:
    CrateSpawner* MakeSpawner(const std::vector<Vector3>& points, const std::string& dropIn = "") {
        // The definitions, the template and the points are all filled in before EndConstruction,
        // so the spawner is complete when its first frame comes.
        scene().BeginConstruction();
        GameObject* o = Create("CrateSpawner");
        auto* spawner = o->AddComponent<CrateSpawner>();
        // The order matters: only the first definition is placed at the start, so the tests expect
        // crates from this spawner and no coins.
        spawner->m_PowerupsToSpawn = {{"Missiles", "Crate", 1}, {"Coins", "Coin", 1}};
        spawner->m_DropInTemplate = dropIn;
        for (const Vector3& p : points) {
            GameObject* point = Create("SpawnPoint", &o->transform());
            point->transform().setPosition(p);
            spawner->powerSpawnPoints.push_back(engine::Ref<GameObject>(point));
        }
        scene().EndConstruction();
        return spawner;
    }
    // Compares positions exactly: a crate that has shifted at all from its spot is not found.
    std::vector<ProjectilePickup*> CratesAt(const Vector3& p) {
        std::vector<ProjectilePickup*> out;
        for (auto* crate : scene().FindObjectsOfType<ProjectilePickup>())
            if (crate->transform().position() == p) out.push_back(crate);
        return out;
    }
};

TEST_F(SpawnerTest, TheMasterClientPutsTheFirstPowerupAtEverySpawnPoint) {
    JoinOfflineRoom();
    CrateSpawner* spawner = MakeSpawner({{0, 0, 50}, {10, 0, 50}, {20, 0, 50}});
    Step();
    EXPECT_EQ(CrateSpawner::Instance.get(), spawner);
    EXPECT_EQ(Count<ProjectilePickup>(), 3) << "crates only: the first definition";
    EXPECT_EQ(Count<CurrencyPickup>(), 0);
    for (const Vector3 p : {Vector3{0, 0, 50}, Vector3{10, 0, 50}, Vector3{20, 0, 50}}) EXPECT_EQ(CratesAt(p).size(), 1u);
}

// Spawner and placer both have a template and a place, and only JoinOfflineRoom is left out, so
// the missing room is what keeps the count at zero.
TEST_F(SpawnerTest, NothingIsPlacedOutsideARoom) {
    MakeSpawner({{0, 0, 50}});
    auto* coins = Create("Coins")->AddComponent<PickupPlacer>();
    coins->pickupTemplate = "Coin";
    coins->places.push_back(engine::Ref<GameObject>(Create("Place")));
    Step(3);
    EXPECT_EQ(Count<ProjectilePickup>() + Count<CurrencyPickup>(), 0) << "only a master client places pickups";
}

// With the first crate taken at T, the second is put down at about T + 1 and taken soon after. One
// refill is due at T + 2, and the second taking must neither delay it nor add another.
TEST_F(SpawnerTest, TwoCratesTakenAtOnePlaceWithinTwoSecondsComeBackOnceTwoSecondsLater) {
    JoinOfflineRoom();
    const Vector3 spot{0, 0, 0}, aside{30, 0.3f, 0};
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    MakeSpawner({spot});
    ASSERT_TRUE(StepUntil([&] { return truck->missileCollected() == 5; }, 30)) << "the first crate taken";
    const double taken = engine::Time::timeAsDouble();
    // Out of reach, or the truck would take the refill before it could be counted.
    Teleport(truck, aside);

    StepGameSeconds(1);
    Networked("Crate", spot);  // a second crate on the same spot, taken within the 2 seconds
    Teleport(truck, {0, 0.3f, 0});
    ASSERT_TRUE(StepUntil([&] { return truck->missileCollected() == 8; }, 30));
    Teleport(truck, aside);
    EXPECT_EQ(CrateSpawner::Instance->positionToSpawn.size(), 1u) << "the spot waits once";

    // Steps to T + 1.9 however long the second crate took to be collected; the 0.2 after it then
    // crosses T + 2.
    StepGameSeconds(taken + 1.9 - engine::Time::timeAsDouble());
    EXPECT_TRUE(CratesAt(spot).empty());
    StepGameSeconds(0.2);
    EXPECT_EQ(CratesAt(spot).size(), 1u) << "the refill, 2 s after the first crate went";
    // Long enough for a refill timed from the second taking, due a little after T + 3, to show up
    // as a second crate.
    StepGameSeconds(3);
    EXPECT_EQ(CratesAt(spot).size(), 1u) << "and no second one";
    EXPECT_TRUE(CrateSpawner::Instance->positionToSpawn.empty());
}

TEST_F(SpawnerTest, ADropInFallsOntoTheSpotWhileTheRefillIsOnItsWay) {
    JoinOfflineRoom();
    const Vector3 spot{0, 0, 0};
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    MakeSpawner({spot}, "Drop");
    ASSERT_TRUE(StepUntil([&] { return truck->missileCollected() == 5; }, 30));
    Teleport(truck, {30, 0.3f, 0});
    Step();
    ASSERT_EQ(Count<HotdropLight>(), 1);
    // A plain pointer, good only until the drop-in ends; the checks after that count objects
    // afresh.
    auto* drop = scene().FindObjectOfType<HotdropLight>();
    EXPECT_GT(drop->m_DropObject->transform().position().y, 15) << "in the sky at first";
    StepGameSeconds(1.9);
    EXPECT_LT(drop->m_DropObject->transform().position().y, 4) << "nearly down";
    EXPECT_TRUE(CratesAt(spot).empty());
    StepGameSeconds(0.2);
    EXPECT_EQ(Count<HotdropLight>(), 0) << "the drop-in ends as the crate arrives";
    EXPECT_EQ(CratesAt(spot).size(), 1u);
}

TEST_F(SpawnerTest, CoinsArePlacedOnceAndStayGoneWhenTaken) {
    JoinOfflineRoom();
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    scene().BeginConstruction();
    auto* coins = Create("Coins")->AddComponent<PickupPlacer>();
    coins->pickupTemplate = "Coin";
    // One place under the truck, one 40 away that it never reaches.
    for (float x : {0.0f, 40.0f}) {
        GameObject* place = Create("Place", &coins->transform());
        place->transform().setPosition({x, 0, 0});
        coins->places.push_back(engine::Ref<GameObject>(place));
    }
    scene().EndConstruction();
    Step();
    // Counted after a single frame, while the trigger of the coin under the truck is still off; a
    // few frames later only one would be left.
    EXPECT_EQ(Count<CurrencyPickup>(), 2);
    StepGameSeconds(5);
    EXPECT_GT(truck->m_RoundCurrencyCollected, 0);
    EXPECT_EQ(Count<CurrencyPickup>(), 1) << "the one under the truck is gone for good";
}

}  // namespace
