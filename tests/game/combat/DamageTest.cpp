// Hits and their damage, destruction, the wreck and the respawn, on one client.
#include <cmath>
#include <set>

#include "tests/game/combat/CombatFixture.h"

#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/LevelsManager.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace {

using combat_testing::CombatTest;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Puts trucks and shots into a scene with an offline room and follows a hit through to its
// effects: health, credit to the shooter, death, the wreck, the HUD and camera, and the respawn
// two seconds later. Damage arrives by three routes: real shots and rams stepped through the
// physics, hand-built collisions passed to OnCollisionEnter, and direct calls or RPCs on a truck's
// health. The last two change health within the call, so checks can follow without a step, while
// cover periods, respawns and wreck cleanup need StepGameSeconds. SetUp builds the pool before a
// test creates its trucks, because shots and wrecks come from it.
class DamageTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The amounts pair with the names by position: four missiles and eight bullets are
        // buffered, but just two wreck controllers. The copies are made on the pool's first frame,
        // not in this call.
        pool = MakePool({"Missile", "Bullet", "Explosion", "Explosion2", "ExplosionController"}, {4, 8, 2, 4, 2});
        JoinOfflineRoom();
    }
    // A projectile touching `truck`, as the physics reports it to the truck.
    engine::Collision ShotTouching(const std::string& tag, PlayerManager* shooter) {
        // A substring match, so "DummyMissile" borrows a real missile copy and "DummyBullet" a
        // bullet. Such look-alikes then differ from real shots by their tag alone.
        bool missile = tag.find("Missile") != std::string::npos;
        GameObject* shot = pool->GetObjectForType(missile ? "Missile" : "Bullet", false);
        shot->tag = tag;
        // Written even without a shooter, because a pooled copy could otherwise keep the
        // controller from an earlier use.
        shot->GetComponent<MissileExploder>()->controllerV3 =
            shooter ? shooter->controllerV3 : engine::Ref<vehicle::CarController>();
        engine::Collision c;
        c.gameObject = shot;
        c.transform = &shot->transform();
        c.collider = shot->GetComponent<engine::Collider>();
        c.rigidbody = shot->GetComponent<engine::Rigidbody>();
        c.contacts.push_back({});
        return c;
    }
    // Two trucks meeting: what each of them hears.
    static engine::Collision Meeting(PlayerManager* other, const Vector3& relativeVelocity, bool withContact = true) {
        engine::Collision c;
        c.gameObject = &other->gameObject();
        c.transform = &other->transform();
        // Searched for among the children, since a truck's body collider sits on a child object.
        c.collider = other->gameObject().GetComponentInChildren<engine::Collider>();
        c.rigidbody = other->gameObject().GetComponent<engine::Rigidbody>();
        c.relativeVelocity = relativeVelocity;
        if (withContact) c.contacts.push_back({});
        return c;
    }
    // Wrecks in play (out of the pool), and every controller in the scene, pooled ones too.
    int WreckCount() { return static_cast<int>(scene().FindObjectsOfType<ExplosionController>().size()); }
    int ControllerCount() { return static_cast<int>(scene().FindObjectsOfType<ExplosionController>(true).size()); }
    // Drops the height, so a truck settling on its wheels after a respawn does not use up the
    // small position tolerances.
    static float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    // Replaced by the test without a wreck template, which destroys the first pool and stores a
    // second one here.
    ObjectPool* pool = nullptr;
};

TEST_F(DamageTest, ARealMissileDestroysATruckAtAnyHealthAndCreditsItsShooter) {
    PlayerManager* shooter = NetworkedTruck({0, 0.3f, 0});
    PlayerManager* victim = NetworkedTruck({0, 0.3f, 35}, 180);
    Step(10);
    // From 40 a hit may carry health below zero, which is not clamped, hence the check for at most
    // 0 instead of an exact value.
    victim->health->health = 40;
    Vector3 before = victim->transform().position();
    shooter->FireMissile();
    // Stops at the step in which the victim dies, ahead of the respawn that would clear isDead and
    // refill its health.
    ASSERT_TRUE(StepUntil([&] { return victim->isDead; }, 60)) << "the missile homed in and hit";
    EXPECT_LE(victim->health->health, 0.0f);
    EXPECT_FLOAT_EQ(shooter->gameObject().GetComponent<PlayerPositionController>()->TotalDistanecPoints, 100.0f);
    EXPECT_FLOAT_EQ(shooter->health->health, 100.0f);
    EXPECT_EQ(ActiveCount("Missile"), 0) << "the missile went back to the pool";
    EXPECT_EQ(ActiveCount("Explosion"), 1);
    EXPECT_EQ(victim->health->m_LastDamagedByPlayerNumber, rooms::RoomService::Instance().LocalPlayer().actorNumber);
    // tempPos is compared and not the truck's own position, because a dead truck gets parked at
    // the origin.
    EXPECT_NEAR(Vector3::Distance(victim->health->tempPos, before), 0.0f, 0.5f) << "the pose at the explosion";
}

TEST_F(DamageTest, DuringARaceAHitBonusNeverReachesTheRanking) {
    // Racing: the progress value comes from the waypoints every step, so a bonus would only
    // show in a ranking that ran before the next step (and open the finish line early).
    MultiPlayerGame::isDemolition = false;
    MultiPlayerGame::isSinglePlayer = true;
    auto* track = Create("Waypoints")->AddComponent<vehicle::WaypointsContainer>();
    for (float z : {100.0f, 200.0f, 300.0f}) track->AddWaypoint({0, 0, z});
    PlayerManager* shooter = NetworkedTruck({0, 0.3f, 0});
    PlayerManager* victim = NetworkedTruck({0, 0.3f, 20}, 180);
    Step(3);
    auto* progress = shooter->gameObject().GetComponent<PlayerPositionController>();
    progress->setWavePoint(track);  // after its first frame, which looks for the match's track
    Step(3);
    // Read right before the hit, with no step between here and the last check. A step would
    // recompute the value from the waypoints and wipe out the very bonus this test looks for.
    const float before = progress->TotalDistanecPoints;
    victim->OnCollisionEnter(ShotTouching("Missile", shooter));
    EXPECT_LT(victim->health->health, 1.0f) << "the hit itself counts";
    EXPECT_FLOAT_EQ(progress->TotalDistanecPoints, before);
}

TEST_F(DamageTest, FiveBulletsDestroyAFreshTruckTheFifthSetsItOff) {
    PlayerManager* shooter = NetworkedTruck({0, 0.3f, 0});
    PlayerManager* victim = NetworkedTruck({0, 0.3f, 30}, 180);
    Step(10);
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        shooter->FireBullets();
        // Shots with equal flight times land as far apart as they are fired, so 0.35 s between
        // them keeps each hit outside the cover of the one before.
        StepGameSeconds(0.35);  // a hit, and the 0.2 s of cover after it
        // Runs 80, 60, 40, 20, 0. Death comes with reaching exactly 0, not with going below it.
        EXPECT_FLOAT_EQ(victim->health->health, 100.0f - 20.0f * static_cast<float>(hit));
        EXPECT_EQ(victim->isDead, hit == 5);
    }
    EXPECT_FLOAT_EQ(shooter->gameObject().GetComponent<PlayerPositionController>()->TotalDistanecPoints, 50.0f);
}

TEST_F(DamageTest, OnlyTheFirstOfTwoHitsWithinAFifthOfASecondCounts) {
    PlayerManager* victim = NetworkedTruck({0, 0.3f, 0});
    Step(2);
    victim->OnCollisionEnter(ShotTouching("Bullet", nullptr));
    StepGameSeconds(0.1);
    victim->OnCollisionEnter(ShotTouching("Missile", nullptr));
    // The missile 0.1 s after the bullet is dropped entirely and not postponed: 100 - 20 = 80.
    EXPECT_FLOAT_EQ(victim->health->health, 80.0f);
    EXPECT_FALSE(victim->isDamageEnabled);
    // Brings the time since the first bullet to 0.22 s, just past the 0.2 s of cover.
    StepGameSeconds(0.12);
    EXPECT_TRUE(victim->isDamageEnabled);
    victim->OnCollisionEnter(ShotTouching("Bullet", nullptr));
    EXPECT_FLOAT_EQ(victim->health->health, 60.0f);

    // Its own shots and look-alikes never count.
    StepGameSeconds(0.3);
    // The wait before this outlasts the last bullet's cover, so it is the shooter or the tag that
    // rules out these three shots, not the timing.
    victim->OnCollisionEnter(ShotTouching("Missile", victim));
    victim->OnCollisionEnter(ShotTouching("DummyMissile", nullptr));
    victim->OnCollisionEnter(ShotTouching("DummyBullet", nullptr));
    // Damage is still enabled afterwards, so an ignored shot does not start a cover period either.
    // Otherwise a truck could shield itself with its own missiles.
    EXPECT_FLOAT_EQ(victim->health->health, 60.0f);
    EXPECT_TRUE(victim->isDamageEnabled);
}

TEST_F(DamageTest, OnlyTheFasterOfTwoCollidingTrucksDealsRamDamageOnceASecond) {
    StepGameSeconds(1.1);  // a truck's first ram counts one second after the start
    PlayerManager* fast = Bot({0, 0.3f, 0});
    PlayerManager* slow = Bot({0, 0.3f, 8});
    Step();
    // The speeds are set by hand so that it is clear who is faster: 20 against 2 closes at 18, the
    // value the cases pass in.
    fast->controllerV3->rigidbody()->setVelocity({0, 0, 20});
    slow->controllerV3->rigidbody()->setVelocity({0, 0, 2});
    // Delivers one meeting to both trucks, with the velocity negated for the second, since each
    // hears it from its own side. No step runs in between, so both calls see the same body speeds.
    auto meet = [&](Vector3 closing, bool contact = true) {
        slow->OnCollisionEnter(Meeting(fast, closing, contact));
        fast->OnCollisionEnter(Meeting(slow, -closing, contact));
    };
    struct Case {
        const char* what;
        Vector3 closing;
        bool contact;
        // Health left after the row, not the damage it deals. The rows share the trucks and run in
        // order, so the 15 lost in the first row shows in those after it.
        float slowHealth;
    };
    const Case cases[] = {
        {"a hard meeting: 1.5 x hitDamage from the faster", {0, 0, 18}, true, 85},
        {"again within the second: nothing", {0, 0, 18}, true, 85},
        {"too soft", {0, 0, 4.9f}, true, 85},
        {"no contact point", {0, 0, 18}, false, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meet(c.closing, c.contact);
        EXPECT_FLOAT_EQ(slow->health->health, c.slowHealth);
        EXPECT_FLOAT_EQ(fast->health->health, 100.0f);
    }
    // The rammer is credited with as many points as the damage it dealt: 15 for the one ram that
    // counted.
    EXPECT_FLOAT_EQ(fast->gameObject().GetComponent<PlayerPositionController>()->TotalDistanecPoints, 15.0f);
    StepGameSeconds(1.0);
    // Set again because a second of physics has changed the speed, and the ram depends on this
    // truck being the faster one.
    fast->controllerV3->rigidbody()->setVelocity({0, 0, 20});
    meet({0, 0, 18});
    EXPECT_FLOAT_EQ(slow->health->health, 70.0f);
}

TEST_F(DamageTest, TrucksThatReallyCollideRamOnce) {
    StepGameSeconds(1.1);
    PlayerManager* rammer = Bot({0, 0.3f, 0});
    PlayerManager* parked = Bot({0, 0.3f, 14});
    Step(5);
    // The centres are 14 units apart, so at 14 units a second the bodies touch well before the
    // second stepped below is over.
    rammer->controllerV3->rigidbody()->setVelocity({0, 0, 14});
    StepGameSeconds(1.0);
    // One ram costs 15. Bodies that stay in touch or bounce must not add another within the same
    // second.
    EXPECT_FLOAT_EQ(parked->health->health, 85.0f);
    EXPECT_FLOAT_EQ(rammer->health->health, 100.0f);
}

TEST_F(DamageTest, ADeadTruckTakesDamageButExplodesAndRespawnsOnce) {
    MultiPlayerGame::isDemolition = false;  // a race: back where it blew up
    PlayerManager* truck = NetworkedTruck({5, 0.3f, 5}, 90);
    Step(10);
    // Taken while the truck is alive, because death moves it away and the respawn has to find its
    // way back here.
    const Vector3 at = truck->transform().position();
    auto* body = truck->gameObject().GetComponent<engine::Rigidbody>();
    auto* sync = truck->gameObject().GetComponent<vehicle::NetworkSync>();
    // In the offline room the RPC to All runs on this client within the call, so the death is
    // checked without a step.
    truck->networkView->RPC(HealthAndDamage::kTakeDamage, rooms::RpcTarget::All, 100.0f, 1.0f,
                            static_cast<const rooms::Player*>(nullptr));
    EXPECT_TRUE(truck->isDead);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(sync->isDead);
    EXPECT_FALSE(truck->controllerV3->canControl);
    EXPECT_EQ(WreckCount(), 1);
    Step();
    EXPECT_EQ(truck->transform().position(), Vector3::zero()) << "parked at the origin";

    StepGameSeconds(1.0);
    // Halfway through the wait for the respawn. Health goes from 0 to -20, so a dead truck still
    // counts damage, but it must not start a second death.
    truck->networkView->RPC(HealthAndDamage::kTakeDamage, rooms::RpcTarget::All, 20.0f, 2.0f,
                            static_cast<const rooms::Player*>(nullptr));
    EXPECT_FLOAT_EQ(truck->health->health, -20.0f);
    EXPECT_EQ(WreckCount(), 1) << "no second explosion";

    StepGameSeconds(1.0);  // two seconds after the explosion
    EXPECT_FALSE(truck->isDead);
    EXPECT_FLOAT_EQ(truck->health->health, 100.0f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(sync->isDead);
    EXPECT_NEAR(Flat(truck->transform().position(), at), 0.0f, 0.05f) << "back where it blew up";
    truck->health->TakeDamageAI(30, 3, -1);  // nothing else restores it later
    // A respawn scheduled by the hit on the dead truck would come two seconds after that hit,
    // about one second into this wait, and would lift the 70 back to 100.
    StepGameSeconds(2.5);
    EXPECT_FLOAT_EQ(truck->health->health, 70.0f) << "only one respawn was scheduled";
}

TEST_F(DamageTest, TheHudHealthBarFollowsOnlyTheLocalTruck) {
    scene().BeginConstruction();
    auto* hud = Create("HUD")->AddComponent<HudMenuManager>();
    auto* bar = Create("HealthBar")->AddComponent<engine::Image>();
    hud->PlayerHealth = engine::Ref<engine::Image>(bar);
    scene().EndConstruction();
    PlayerManager* mine = NetworkedTruck({0, 0.3f, 0});
    // Set before the first step, so the truck already counts as the local one when its first frame
    // runs.
    mine->isLocalPlayer = true;  // as the vehicle spawner marks the player's own
    PlayerManager* bot = Bot({20, 0.3f, 0});
    Step(2);
    bot->health->TakeDamageAI(40, 1, -1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    mine->networkView->RPC(HealthAndDamage::kTakeDamage, rooms::RpcTarget::All, 25.0f, 1.0f,
                           static_cast<const rooms::Player*>(nullptr));
    // 25 of 100 health lost leaves a fill of 0.75. The bar changes within the call, with no step
    // needed.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
    mine->health->setDefaultValues();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(DamageTest, ABotExplodesAndComesBackTwoSecondsLaterOnItsOwn) {
    PlayerManager* bot = Bot({-10, 0.3f, 20}, 45);
    Step(10);
    const Vector3 at = bot->transform().position();
    // Four hits in a row without a step all count, down to 20, so the cover period that guards
    // contacts does not apply to TakeDamageAI. The fifth hit brings 0.
    for (int i = 0; i < 4; ++i) bot->health->TakeDamageAI(20, 1, 3);
    EXPECT_FALSE(bot->isDead);
    bot->health->TakeDamageAI(20, 1.5f, 3);
    EXPECT_TRUE(bot->isDead);
    EXPECT_EQ(bot->health->m_LastDamagedByPlayerNumber, 3);
    // This wait and the next one bracket the respawn: still dead at 1.95 s, alive at 2.05 s.
    StepGameSeconds(1.95);
    EXPECT_TRUE(bot->isDead);
    StepGameSeconds(0.1);
    EXPECT_FALSE(bot->isDead);
    EXPECT_TRUE(bot->controllerV3->canControl);
    EXPECT_FLOAT_EQ(bot->health->health, 100.0f);
    EXPECT_NEAR(Flat(bot->transform().position(), at), 0.0f, 0.05f);
}

TEST_F(DamageTest, InDemolitionATruckComesBackAtARandomRespawnPoint) {
    MultiPlayerGame::isDemolition = true;
    scene().BeginConstruction();
    auto* levels = Create("LevelsManager")->AddComponent<LevelsManager>();
    // At least 100 units apart and well away from the truck's start, so a position can match no
    // more than one of them, and the place of death matches none.
    std::vector<Vector3> places{{50, 0.5f, 50}, {-50, 0.5f, 50}, {0, 0.5f, -60}};
    for (const Vector3& p : places) {
        GameObject* point = Create("RespawnPoint");
        point->transform().setPosition(p);
        levels->randomRespawnPoints.push_back(engine::Ref<GameObject>(point));
    }
    scene().EndConstruction();
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    Step(5);
    std::set<int> used;
    // With three equally likely points, twelve draws would all agree about once in 177,000 runs (3
    // to the power of -11), so the check for more than one point hardly fails by chance.
    for (int death = 0; death < 12; ++death) {
        truck->health->TakeDamageAI(100, 1, -1);
        StepGameSeconds(2.05);
        ASSERT_FALSE(truck->isDead);
        Vector3 now = truck->transform().position();
        // Stays -1 when no point lies within 0.05 units, which fails the check below.
        int matched = -1;
        for (size_t i = 0; i < places.size(); ++i)
            if (Flat(now, places[i]) < 0.05f) matched = static_cast<int>(i);
        ASSERT_GE(matched, 0) << "at a respawn point, not where it blew up";
        used.insert(matched);
    }
    EXPECT_GT(used.size(), 1u) << "drawn at random";
}

TEST_F(DamageTest, TheWreckFliesApartAndIsClearedAwayControllerIncluded) {
    PlayerManager* truck = NetworkedTruck({10, 0.3f, 10});
    Step(5);
    // Spent controllers are destroyed and do not return to the pool, so the two buffered ones
    // cannot cover three rounds by themselves.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        truck->health->TakeDamageAI(100, 1, -1);
        auto wrecks = scene().FindObjectsOfType<ExplosionController>();
        ASSERT_EQ(wrecks.size(), 1u);
        ExplosionController* wreck = wrecks[0];
        EXPECT_NEAR(Vector3::Distance(wreck->transform().position(), {10, 0.3f, 10}), 0.0f, 0.5f);
        // The handles are copied out because the controller is destroyed before the last checks.
        // Once an object is gone its handle tests false, whereas the raw wreck pointer must not be
        // used any more.
        std::vector<engine::Ref<GameObject>> pieces = wreck->partsToExplode;
        engine::Ref<GameObject> fire = wreck->particle;
        for (auto& piece : pieces) EXPECT_EQ(piece->transform().parent(), nullptr) << "thrown off the controller";
        EXPECT_TRUE(fire->activeInHierarchy());
        Step(2);
        for (auto& piece : pieces)
            EXPECT_GT(piece->GetComponent<engine::Rigidbody>()->velocity().y, 0.0f) << "lifted by the blast";

        StepGameSeconds(3.85);
        for (auto& piece : pieces) EXPECT_TRUE(piece->activeSelf()) << "still flying after 3.9 s";
        StepGameSeconds(0.1);  // four seconds after the blast: hidden, the first piece gone already
        EXPECT_FALSE(fire->activeSelf());
        // The handle is tested first, since a piece already destroyed cannot be asked whether it
        // is active.
        for (auto& piece : pieces) EXPECT_TRUE(!piece || !piece->activeSelf());
        StepGameSeconds(1.1);  // the last piece goes 1 s after hiding, the spent controller with it
        EXPECT_FALSE(fire);
        for (auto& piece : pieces) EXPECT_FALSE(piece);
        EXPECT_EQ(WreckCount(), 0);
        // The count includes inactive controllers, so equality means that those left in the scene
        // are the ones on the free list.
        EXPECT_EQ(ControllerCount(), pool->freeCount("ExplosionController")) << "no spent controller left behind";
        // The next round needs a living truck, because a dead one does not explode again.
        if (truck->isDead) StepGameSeconds(2.0);
    }
}

TEST_F(DamageTest, WithoutAWreckTemplateATruckStillDiesAndRespawns) {
    // Destruction takes effect with the step that follows, so the old pool is gone before the new
    // one is made.
    engine::Destroy(&pool->gameObject());
    Step();
    // Without an ExplosionController template a request for one yields null, and the death has to
    // go on without a wreck.
    pool = MakePool({"Missile", "Bullet"});
    Step();
    PlayerManager* truck = NetworkedTruck({0, 0.3f, 0});
    Step(3);
    // Overshoots to -50. The respawn sets full health instead of adding to what is left.
    truck->health->TakeDamageAI(150, 1, -1);
    EXPECT_TRUE(truck->isDead);
    EXPECT_EQ(WreckCount(), 0);
    StepGameSeconds(2.05);
    EXPECT_FALSE(truck->isDead);
    EXPECT_FLOAT_EQ(truck->health->health, 100.0f);
}

TEST_F(DamageTest, TheLocalTrucksDeathLeavesTheHoodViewAndStopsTheCamera) {
    scene().BeginConstruction();
    auto* camera = Create("Camera")->AddComponent<vehicle::VehicleCamera>();
    scene().EndConstruction();
    PlayerManager* mine = NetworkedTruck({0, 0.3f, 0});
    mine->isLocalPlayer = true;  // as the vehicle spawner marks the player's own
    PlayerManager* bot = Bot({20, 0.3f, 0});
    Step(3);
    // Starts from the hood view, so that the change to the chase view can be put down to the
    // death.
    camera->SetCameraMode(vehicle::VehicleCamera::Hood);
    bot->health->TakeDamageAI(100, 1, -1);
    EXPECT_EQ(camera->cameraMode(), vehicle::VehicleCamera::Hood) << "a bot's death leaves the camera alone";
    mine->health->TakeDamageAI(100, 1, -1);
    EXPECT_EQ(camera->cameraMode(), vehicle::VehicleCamera::FarChase);
    // The view changes within the damage call, but following is checked only after a frame has
    // run.
    Step();
    EXPECT_FALSE(camera->isFollowing);
    StepGameSeconds(2.05);
    EXPECT_TRUE(camera->isFollowing);
}

}  // namespace
