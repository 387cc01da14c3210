// The truck's combat controller on one client: the missile stock and its event, real shots
// from the gun, look-alikes received from others, and the bots' own firing decisions.
#include <cmath>

#include "tests/game/combat/CombatFixture.h"

#include "game/race/RaceHooks.h"
#include "kits/rooms/MessageInfo.h"

namespace {

using combat_testing::CombatTest;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Runs the combat controller against an offline room and pooled projectiles, stepping virtual
// frames by hand. SetUp needs its order: the base fixture registers the templates and resets the
// room client, then the pool is made, then the room is joined, which NetworkedTruck relies on.
// Tests fire through the truck's public methods, or call its RPC handlers directly with a
// MessageInfo from From(), which plays any sender and any delay. Results are read from the event
// subscriptions, the log and the active objects in the scene. BotFiringTest reuses the same setup
// for bots, whose decisions depend on game time.
class CombatControllerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The two lists pair up by position: 4 missiles, 8 bullets, 2 of each hit effect and 1
        // wreck.
        pool = MakePool({"Missile", "Bullet", "Explosion", "Explosion2", "ExplosionController"}, {4, 8, 2, 2, 1});
        JoinOfflineRoom();
    }
    rooms::MessageInfo From(std::int32_t actor, double sentAgo) {
        rooms::MessageInfo info;
        info.senderActor = actor;
        // The stamp is set back from the room clock, so sentAgo = 0.25 reads as a message that
        // spent a quarter of a second on its way.
        info.SentServerTime = rooms::RoomService::Instance().Time() - sentAgo;
        return info;
    }
    std::int32_t LocalActor() { return rooms::RoomService::Instance().LocalPlayer().actorNumber; }

    // Owned by its object in the scene; kept here so that a test can hand shots back.
    ObjectPool* pool = nullptr;
};

// The subscription comes before the first Step, so the starting grant is heard as an event too.
TEST_F(CombatControllerTest, TheLocalTruckStartsWithTwoMissilesAndEachShotLowersTheStock) {
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    ASSERT_NE(truck, nullptr);
    std::vector<int> counts;
    truck->onMissileChanged.Subscribe([&](int n) { counts.push_back(n); });
    Step(2);  // first frame asks the server; the answer comes back on the next
    EXPECT_EQ(truck->missileCollected(), 2);
    EXPECT_EQ(counts, std::vector<int>{2});

    truck->FireMissile();
    EXPECT_EQ(truck->missileCollected(), 1);
    // Active() looks objects up by name, which real shots and look-alikes share; the tag checked
    // below is what tells them apart.
    auto missiles = Active("Missile");
    ASSERT_EQ(missiles.size(), 1u);
    GameObject* shot = missiles[0];
    EXPECT_EQ(shot->tag, "Missile");
    EXPECT_EQ(shot->transform().position(), truck->gun->transform().position()) << "real shots leave the gun";
    EXPECT_EQ(shot->GetComponent<MissileExploder>()->controllerV3.get(), truck->controllerV3.get());
    EXPECT_EQ(shot->GetComponent<MissileExploder>()->Owner(), LocalActor());
    // A real shot has no delay to make up for, so its lag is exactly 1.
    EXPECT_FLOAT_EQ(shot->GetComponent<Homing>()->lag, 1.0f);

    truck->FireMissile();
    truck->FireMissile();  // empty: nothing
    // The starting grant gives 2, the two shots 1 and 0. The third call adds no entry, so firing
    // on empty raises no event at all.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ActiveCount("Missile"), 2);
    EXPECT_EQ(truck->missileCollected(), 0);

    // Bullets take nothing from the stock.
    truck->FireBullets();
    truck->FireBullets();
    EXPECT_EQ(ActiveCount("Bullet"), 2);
    EXPECT_EQ(Active("Bullet")[0]->tag, "Bullet");
}

// The look-alike starts halfway between two trucks that face each other, 40 units apart.
TEST_F(CombatControllerTest, ALookAlikeMakesUpForItsDelayAndNeverDamages) {
    PlayerManager* shooter = NetworkedTruck({0, 0.3f, 0});
    PlayerManager* victim = NetworkedTruck({0, 0.3f, 40}, 180);
    Step(10);
    Vector3 from{0, 1.8f, 20};
    // Both trucks belong to the local player, so naming the local actor as sender passes the
    // ownership check.
    shooter->RPCFireDummyMissile(from, Quaternion::identity(), From(LocalActor(), 0.25));
    auto shots = Active("Missile");
    ASSERT_EQ(shots.size(), 1u);
    GameObject* lookAlike = shots[0];
    EXPECT_EQ(lookAlike->tag, "DummyMissile");
    // 1 plus the 0.25 s of delay. The tolerance allows for the room clock moving on between From()
    // and the handler.
    EXPECT_NEAR(lookAlike->GetComponent<Homing>()->lag, 1.25f, 0.01f);
    EXPECT_EQ(lookAlike->transform().position(), from) << "at the received pose, not the gun";
    EXPECT_FALSE(lookAlike->GetComponent<MissileExploder>()->controllerV3) << "a look-alike names no shooter";
    ASSERT_TRUE(lookAlike->GetComponent<Homing>()->target) << "aimed from this client's copy of the shooter";
    // The target is a child of the victim, the body collider in the middle of the truck, and not
    // the root at ground level.
    EXPECT_EQ(lookAlike->GetComponent<Homing>()->target->transform().parent(), &victim->transform());

    // From z = 20 to the victim's front at about 36.8 is some 17 units, to be covered in these 25
    // frames. The explosion returns to the pool after 1 s, so it is still active when counted.
    StepGameSeconds(0.5);
    EXPECT_FALSE(lookAlike->activeSelf()) << "it reached the truck";
    EXPECT_EQ(ActiveCount("Explosion"), 1);
    EXPECT_FLOAT_EQ(victim->health->health, 100.0f) << "look-alikes never damage";
    EXPECT_FALSE(victim->isDead);

    shooter->RPCFireDummyBullets(from, Quaternion::Euler(0, 90, 0), From(LocalActor(), 0));
    ASSERT_EQ(ActiveCount("Bullet"), 1);
    EXPECT_EQ(Active("Bullet")[0]->tag, "DummyBullet");
}

// Each call below breaks one rule at a time, so the log line shows which check refused it.
TEST_F(CombatControllerTest, LookAlikesFromStrangersOrWithoutAPoseAreDropped) {
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    Step(2);
    engine::LogSink::Clear();
    truck->RPCFireDummyMissile({0, 2, 0}, Quaternion::identity(), From(LocalActor() + 7, 0));
    EXPECT_TRUE(engine::LogSink::Contains("RPCFireDummyMissile on \"Truck\" refused: actor"));
    // Four zeros have no length to normalise and so describe no rotation. The sender is right here
    // and in the next call, which leaves the pose as the one thing to refuse.
    truck->RPCFireDummyMissile({0, 2, 0}, Quaternion{0, 0, 0, 0}, From(LocalActor(), 0));
    truck->RPCFireDummyBullets({NAN, 2, 0}, Quaternion::identity(), From(LocalActor(), 0));
    EXPECT_EQ(engine::LogSink::Count("refused: no usable pose"), 2u);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0);

    // The same for pickups and respawns from somebody who is neither owner nor master.
    truck->RPCAddMissilePickup(5, From(LocalActor() + 7, 0));
    truck->RespawnPlayerCall(From(LocalActor() + 7, 0));
    truck->RPCAddMissilePickup(-3, From(LocalActor(), 0));
    // Still the starting two: neither the 5 from a stranger nor the -3 from the owner was applied.
    EXPECT_EQ(truck->missileCollected(), 2);
    EXPECT_TRUE(engine::LogSink::Contains("RPCAddMissilePickup on \"Truck\" refused: -3 missiles"));
    EXPECT_TRUE(engine::LogSink::Contains("RespawnPlayer on \"Truck\" refused"));
}

TEST_F(CombatControllerTest, PickupsAndCurrencyReachTheHudEvents) {
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    std::vector<std::string> names;
    std::vector<int> currency, missiles;
    truck->onPickupCollected.Subscribe([&](const std::string& n) { names.push_back(n); });
    truck->onCurrencyChanged.Subscribe([&](int c) { currency.push_back(c); });
    truck->onMissileChanged.Subscribe([&](int m) { missiles.push_back(m); });
    // Two frames bring in the starting missiles, so the pickup below adds to a known stock of 2.
    Step(2);
    truck->AddMissilePickup(3);
    truck->AddPickupName("Missiles");
    EXPECT_TRUE(names.empty()) << "through the server: heard on the next frame";
    Step();
    // The event carries the new total, not the amount added: 2, then 2 + 3 = 5.
    EXPECT_EQ(missiles, (std::vector<int>{2, 5}));
    EXPECT_EQ(names, std::vector<std::string>{"Missiles"});
    truck->AddPickupCurrency(25);
    truck->AddPickupCurrency(40);
    // Currency is a running total as well, 25 and then 25 + 40 = 65, but it is heard without a
    // Step.
    EXPECT_EQ(currency, (std::vector<int>{25, 65}));

    // A bot adds at once and needs no network.
    PlayerManager* bot = Bot({20, 0.3f, 0});
    std::vector<int> botMissiles;
    bot->onMissileChanged.Subscribe([&](int m) { botMissiles.push_back(m); });
    bot->AddMissilePickup(2);
    // A total of 2 also shows that the bot held no missiles before this pickup.
    EXPECT_EQ(botMissiles, std::vector<int>{2});

    std::vector<std::string> announced;
    // The hook is static and the lambda refers to a local vector, so it must not be called once
    // the test body has ended; the fixture's TearDown clears it.
    PlayerManager::announceKill = [&](const std::string& m) { announced.push_back(m); };
    truck->networkView->RPC(PlayerManager::kAnnounceKill, rooms::RpcTarget::All, std::string("Ann wrecked Bob"));
    truck->networkView->RPC(PlayerManager::kAnnounceKill, rooms::RpcTarget::All, 3);
    // No Step is needed: a call to All runs on the sender at once, unlike the pickup above that
    // travels through the server.
    EXPECT_EQ(announced, std::vector<std::string>{"Ann wrecked Bob"}) << "a mistyped call is not shown";
}

TEST_F(CombatControllerTest, RaceProgressFindsTheCombatControllerAndItsDeath) {
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    Step();
    auto* progress = truck->gameObject().GetComponent<PlayerPositionController>();
    EXPECT_EQ(progress->networkPlayer.get(), truck);
    EXPECT_FALSE(RaceHooks::IsCombatDead(truck));
    // 100 is the whole health of a fresh truck, so one hit is enough.
    truck->health->TakeDamageAI(100, 1, -1);
    EXPECT_TRUE(RaceHooks::IsCombatDead(truck));
}

// ---- bots ----

class BotFiringTest : public CombatControllerTest {};

TEST_F(BotFiringTest, WithoutATargetABotHoldsFireAndDecidesAgainFiveSecondsLater) {
    StepGameSeconds(6);  // past the first decision time
    PlayerManager* bot = Bot({0, 0.3f, 0});
    bot->AddMissilePickup(3);
    Step();
    // This field holds the time of the last decision, and the next one is due five seconds after
    // it. A decision that finds no target still uses up the turn.
    const float decidedAt = bot->missileCheckTime;
    EXPECT_NEAR(decidedAt, engine::Time::time(), 0.021f);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0);

    // A truck drives into its sights right after: the bot waits for its next decision.
    LocalTruck("LocalTruck", {0, 0.3f, 150}, 180);
    // 4.9 s stops just short of the five-second mark and the 0.15 s below carries on to 5.05 s, so
    // the decision must fall between the two checks.
    StepGameSeconds(4.9);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0);
    EXPECT_FLOAT_EQ(bot->missileCheckTime, decidedAt);
    StepGameSeconds(0.15);
    EXPECT_NEAR(bot->missileCheckTime, decidedAt + 5, 0.021f);
    EXPECT_GT(ActiveCount("Missile") + ActiveCount("Bullet"), 0) << "the next decision fires";
}

TEST_F(BotFiringTest, WithATargetABotFiresAMissileOrABurstOfFiveBullets) {
    // With 0.01 s frames the 0.05 s between bullets is five whole frames; at the fixture's 0.02 s
    // it would be two and a half.
    engine::Engine::get().setVirtualFrameSeconds(0.01);
    StepGameSeconds(6);
    PlayerManager* bot = Bot({0, 0.3f, 0});
    LocalTruck("LocalTruck", {0, 0.3f, 220}, 180);  // far enough that no shot lands while we count
    // The loop makes at most 20 decisions, so the stock lasts even if each one were a missile.
    bot->AddMissilePickup(20);
    bool sawMissile = false, sawBurst = false;
    // The choice between missile and burst is the bot's own, so decisions are repeated until both
    // kinds have been seen.
    for (int decision = 0; decision < 20 && !(sawMissile && sawBurst); ++decision) {
        const int stock = bot->missileCollected();
        const int missilesBefore = ActiveCount("Missile");
        const int bulletsBefore = ActiveCount("Bullet");
        bot->missileCheckTime = engine::Time::time() - 5;  // due now
        Step();
        ASSERT_TRUE(bot->target) << "the far truck is in its sights";
        if (ActiveCount("Missile") > missilesBefore) {
            sawMissile = true;
            EXPECT_EQ(bot->missileCollected(), stock - 1) << "a missile from the stock";
            EXPECT_EQ(ActiveCount("Bullet"), bulletsBefore);
        } else {
            sawBurst = true;
            EXPECT_EQ(bot->missileCollected(), stock) << "bullets use no stock";
            // One now, then one every 0.05 seconds, five in all.
            std::vector<float> firedAt{engine::Time::time()};
            int seen = ActiveCount("Bullet");
            EXPECT_EQ(seen, bulletsBefore + 1);
            // 40 frames are 0.4 s, twice the 4 x 0.05 s a burst needs, so a sixth bullet would
            // show up. It is also well short of the next decision.
            for (int frame = 0; frame < 40; ++frame) {
                Step();
                int now = ActiveCount("Bullet");
                // One entry per new bullet: two in the same frame would get equal times and fail
                // the spacing check below.
                for (; seen < now; ++seen) firedAt.push_back(engine::Time::time());
            }
            ASSERT_EQ(firedAt.size(), 5u);
            for (size_t i = 1; i < firedAt.size(); ++i) EXPECT_NEAR(firedAt[i] - firedAt[i - 1], 0.05f, 0.011f);
        }
        // Emptying the scene of shots lets the next decision count from zero. Active() returns its
        // own list, so pooling objects while walking it does not disturb the loop.
        for (GameObject* shot : Active("Missile")) pool->PoolObject(shot);
        for (GameObject* shot : Active("Bullet")) pool->PoolObject(shot);
    }
    EXPECT_TRUE(sawMissile);
    EXPECT_TRUE(sawBurst);
}

// After 6 s a decision is due the whole time, so whatever holds the bot's fire is the condition
// under test and not the clock.
TEST_F(BotFiringTest, NoStockRaceOverOrDeathMeansNoFiring) {
    StepGameSeconds(6);
    PlayerManager* bot = Bot({0, 0.3f, 0});
    LocalTruck("LocalTruck", {0, 0.3f, 60}, 180);
    Step(3);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0) << "no missiles, no decision";

    bot->AddMissilePickup(1);
    MConstants::isRaceOver = true;
    Step(3);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0);
    // The race flag is cleared before isDead is set, so each condition is tried alone.
    MConstants::isRaceOver = false;
    bot->isDead = true;
    Step(3);
    EXPECT_EQ(ActiveCount("Missile") + ActiveCount("Bullet"), 0);
    bot->isDead = false;
    // One frame is enough: the blocked frames did not use up the decision, or the bot would now
    // wait up to five seconds more.
    Step();
    EXPECT_GT(ActiveCount("Missile") + ActiveCount("Bullet"), 0);
}

}  // namespace
