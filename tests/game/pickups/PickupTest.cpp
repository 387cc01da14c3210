// Coins and missile crates on one client (the offline room's master): what a truck driving
// through them gets, when their trigger comes on, what may collect them and what destroys them.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/game/pickups/PickupFixture.h"

#include "engine/core/Random.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using pickups_testing::PickupTest;

// Both ends count when a step lands on `to`: Range(20, 195, 5) holds 36 amounts. A step of 0 would
// never leave the loop, so the case without steps below spells out its set by hand.
std::set<int> Range(int from, int to, int step) {
    std::set<int> out;
    for (int v = from; v <= to; v += step) out.insert(v);
    return out;
}

TEST_F(PickupTest, CoinAmountsRunInStepsBelowTheMaximum) {
    struct Case {
        int minimum, maximum, increment;
        std::set<int> amounts;
    };
    const Case cases[] = {
        {20, 200, 5, Range(20, 195, 5)},   // the defaults: 36 amounts, 200 never
        {20, 200, 10, Range(20, 190, 10)},
        {20, 200, 0, {20}},                // no steps: always the minimum
        {50, 40, 5, {50}},                 // a range upside down: the minimum as well
    };
    // The drawn set has to equal the expected one, so a missing amount fails the test as much as a
    // stray one. With 36 amounts drawn evenly, 3000 draws miss one about once in 10^35 runs; a
    // much smaller count would make this test fail by chance.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " by " + std::to_string(c.increment));
        auto* coin = Create("Coin")->AddComponent<CurrencyPickup>();
        coin->m_MinimumCurrency = c.minimum;
        coin->m_MaximumCurrency = c.maximum;
        coin->m_CurrencyIncrement = c.increment;
        std::set<int> drawn;
        for (int i = 0; i < 3000; ++i) drawn.insert(coin->DrawCurrency());
        EXPECT_EQ(drawn, c.amounts);
    }
}

TEST_F(PickupTest, ACoinCreditsItsAmountToTheTruckAndAnnouncesIt) {
    JoinOfflineRoom();
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    std::vector<std::string> names;
    std::vector<int> totals;
    // Both handlers write into locals of this test by reference, and they are subscribed before
    // the coin exists so that the first credit is heard.
    truck->onPickupCollected.Subscribe([&](const std::string& n) { names.push_back(n); }, this);
    truck->onCurrencyChanged.Subscribe([&](int total) { totals.push_back(total); }, this);
    Step(2);
    Networked("Coin", {0, 0, 0});
    // Longer than a frame or two on purpose: the coin's trigger comes on only in its second frame,
    // and the truck is found by the physics step after that.
    StepGameSeconds(0.2);

    // An ASSERT, since the next line reads totals[0]. A second entry would mean that the same coin
    // paid twice.
    ASSERT_EQ(totals.size(), 1u) << "one truck, several colliders, one coin";
    const int amount = totals[0];
    EXPECT_GE(amount, 20);
    EXPECT_LE(amount, 195);
    EXPECT_EQ(amount % 5, 0);
    EXPECT_EQ(truck->m_RoundCurrencyCollected, amount);
    EXPECT_EQ(names, std::vector<std::string>{std::to_string(amount) + " Coins"});
    EXPECT_EQ(Count<CurrencyPickup>(), 0) << "taken: gone";
    EXPECT_EQ(Named("Sparkle"), 1);
}

TEST_F(PickupTest, AMissileCrateGivesThreeMissilesAndAnnouncesItsName) {
    JoinOfflineRoom();
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    std::vector<std::string> names;
    truck->onPickupCollected.Subscribe([&](const std::string& n) { names.push_back(n); }, this);
    Step(2);
    // Fixes the starting stock, so that the 5 below can only be 2 + 3.
    ASSERT_EQ(truck->missileCollected(), 2) << "the start's missiles";
    Networked("Crate", {0, 0, 0});
    StepGameSeconds(0.2);
    EXPECT_EQ(truck->missileCollected(), 5);
    EXPECT_EQ(names, std::vector<std::string>{"Rocket Crate"});
    EXPECT_EQ(Count<ProjectilePickup>(), 0);
}

// Goes frame by frame, so each Step here must stay a single frame: off after the first, on but
// untouched after the second, credited and destroyed in the third.
TEST_F(PickupTest, APickupMadeInsideATruckIsTakenOnlyOnceItsTriggerIsOnAfterItsSecondFrame) {
    JoinOfflineRoom();
    PlayerManager* truck = PlayerTruck({0, 0.3f, 0});
    Step(2);
    // Held in a Ref because the coin is destroyed during the test: the Ref turns false then, where
    // a plain pointer would dangle. `trigger` is a plain pointer and is read only while the coin
    // still exists.
    engine::Ref<CurrencyPickup> coin(Networked("Coin", {0, 0, 0})->GetComponent<CurrencyPickup>());
    auto* trigger = coin->gameObject().GetComponent<engine::Collider>();
    Step();  // its first frame
    EXPECT_FALSE(trigger->enabled());
    EXPECT_FALSE(coin->collected());
    Step();  // its second frame switches the trigger on
    EXPECT_TRUE(trigger->enabled());
    EXPECT_FALSE(coin->collected()) << "nothing could touch it yet";
    EXPECT_EQ(truck->m_RoundCurrencyCollected, 0);
    Step();  // the next physics step finds the truck inside
    EXPECT_GT(truck->m_RoundCurrencyCollected, 0);
    EXPECT_FALSE(coin) << "taken and gone";
}

// The trucks stand 1.4 to either side of the crate. Which of them wins is left open, so the test
// adds up both stocks: 2 + 0 before, 5 after, where a double credit would give 8. The single
// Sparkle checks the same for the effect.
TEST_F(PickupTest, TwoTrucksDrivingInAtOnceGetOneCreditBetweenThem) {
    JoinOfflineRoom();
    PlayerManager* truck = PlayerTruck({-1.4f, 0.3f, 0});
    PlayerManager* bot = BotAt({1.4f, 0.3f, 0});
    Step(2);
    const int before = truck->missileCollected() + bot->missileCollected();
    Networked("Crate", {0, 0, 0});
    StepGameSeconds(0.5);
    EXPECT_EQ(truck->missileCollected() + bot->missileCollected(), before + 3);
    EXPECT_EQ(Named("Sparkle"), 1);
}

TEST_F(PickupTest, BotsCollectLikeAnyTruckWhileObjectsOnOtherLayersDoNot) {
    JoinOfflineRoom();
    PlayerManager* bot = BotAt({0, 0.3f, 0});
    GameObject* box = Create("Crate on the road");
    box->transform().setPosition({20, 1, 0});
    // The box reaches from x 19 to 21 and from y 0 to 2, right over the second crate's spot and 20
    // away from the bot, so nothing but the box can touch that crate.
    box->AddComponent<engine::BoxCollider>()->setSize({2, 2, 2});
    box->AddComponent<engine::Rigidbody>();
    Step(2);
    Networked("Crate", {0, 0, 0});
    auto* untouched = Networked("Crate", {20, 0, 0})->GetComponent<ProjectilePickup>();
    StepGameSeconds(0.5);
    EXPECT_EQ(bot->missileCollected(), 3) << "a bot's stock grows at once (it is not networked)";
    EXPECT_FALSE(untouched->collected()) << "a box on the default layer is no truck";
    EXPECT_EQ(Count<ProjectilePickup>(), 1);
}

// The limit is inclusive: 44.9 leaves the crate, 45 destroys it. NaN compares false with every
// number, so a check turned round to "survives if below 45" would destroy the crate and fail the
// third case.
TEST_F(PickupTest, DamageFromFortyFiveOnDestroysAPickupAndRecordsWhoDidIt) {
    JoinOfflineRoom();
    struct Case {
        float damage;
        bool destroyed;
    };
    for (const Case c : {Case{44.9f, false}, Case{45.0f, true}, Case{NAN, false}}) {
        SCOPED_TRACE(c.damage);
        GameObject* crate = Networked("Crate", {0, 0, 0});
        auto* pickup = crate->GetComponent<ProjectilePickup>();
        Step();
        pickup->SetDamagedBy(7, "Missile");
        pickup->Damage(c.damage);
        // The culprit is recorded even when the crate survives. These reads must come before the
        // next Step: a destroyed pickup already reports itself dead here, but its object goes only
        // with the frame.
        EXPECT_EQ(pickup->m_DestroyingPlayer, 7);
        EXPECT_EQ(pickup->isAlive(), !c.destroyed);
        Step();
        EXPECT_EQ(Count<ProjectilePickup>(), c.destroyed ? 0 : 1);
        // Clears a surviving crate away, so that the next case counts from zero.
        if (!c.destroyed) engine::Destroy(crate);
        Step();
    }
}

TEST_F(PickupTest, AMissileBlastDestroysAPickupNearItsImpactABulletsDoesNot) {
    JoinOfflineRoom();
    GameObject* wall = Create("Wall");
    wall->transform().setPosition({0, 2, 25});
    wall->AddComponent<engine::BoxCollider>()->setSize({30, 6, 1});
    PlayerManager* shooter = PlayerTruck({0, 0.3f, 0});
    Step(2);
    // The wall's near face is at z 24.5, which puts the crate 1.5 in front of it and 2 to the
    // side: about 2.5 from an impact at x 0, so the blast has to reach it.
    auto* nearWall = Networked("Crate", {2, 0, 23})->GetComponent<ProjectilePickup>();
    Step(3);

    // Bullets come first, while there is still a crate to spare: their blast of 20 is under the
    // limit of 45, the missile's 100 is over it.
    shooter->FireBullets();
    StepGameSeconds(1);
    EXPECT_TRUE(nearWall->isAlive()) << "a bullet's blast is 20";

    shooter->FireMissile();
    StepGameSeconds(1.5);
    EXPECT_EQ(Count<ProjectilePickup>(), 0) << "the missile's blast (100) reached it";
    // 2 at the start less the one fired; a collected crate would have made it 4.
    EXPECT_EQ(shooter->missileCollected(), 1) << "and nobody collected it";
}

}  // namespace
