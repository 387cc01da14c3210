/*
 * Checks what rays, sphere sweeps and overlap tests report about a scene, through Physics and, for
 * wheels, through Bullet's vehicle raycaster interface. Queries often follow a change without a
 * frame in between, because they must see the scene as it stands. A layer mask has one bit per
 * layer and is judged for each collider, not for a whole body. Hits name the collider that was met
 * and, where there is one, its body. Cast lists come nearest first, while overlap results are
 * checked without regard to order.
 */
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/VehicleRaycaster.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using SceneQueries = PhysicsTest;

TEST_F(SceneQueries, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    StaticBox("near", {0, 0, 5});
    GameObject* far = StaticBox("far", {0, 0, 10});
    far->layer = 3;
    GameObject* hidden = StaticBox("hidden", {0, 0, 2});
    hidden->layer = 2;  // "Ignore Raycast": skipped by the default mask

    RaycastHit hit;
    // The direction need not have unit length: with {0, 0, 2} the distance still comes back in
    // metres, 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_EQ(hit.point, Vector3(0, 0, 4.5f));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, Physics::Infinity, 1 << 3));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back()));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero()));

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100, Physics::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name, "hidden");
    EXPECT_EQ(all[1].collider->gameObject().name, "near");
    EXPECT_EQ(all[2].collider->gameObject().name, "far");
    EXPECT_NEAR(all[2].distance, 9.5f, 1e-3);

    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 6}));
    // hidden spans z = 1.5 to 2.5 on this segment, so the miss shows that Linecast skips layer 2
    // by default too; near begins at 4.5, past the end.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
}

TEST_F(SceneQueries, RaycastsSeeTriggersUnlessTheyAreLeftOut) {
    Trigger("zone", {0, 0, 5}, {2, 2, 2});
    StaticBox("wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "zone");
    // Ignore leaves triggers out of this one call; the global switch below does so for calls that
    // state no preference.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
}

TEST_F(SceneQueries, SphereCastAllReturnsEveryBodyAlongItsPathHoweverFar) {
    const float distances[] = {5, 60, 700, 4000};
    // Set 0.6 to the side, the crates begin at x = 0.1, inside the sweep's radius of 1, whereas
    // aside begins at 4.5.
    for (float d : distances) Crate("crate", {0.6f, 0, d})->GetComponent<Rigidbody>()->setUseGravity(false);
    StaticBox("aside", {5, 0, 30});                 // off the path
    StaticBox("behind", {0, 0, -10});               // the other way
    GameObject* masked = StaticBox("masked", {0, 0, 300});
    masked->layer = 6;
    GameObject* start = StaticBox("start", {0, 0, 0});  // the sphere starts inside it

    std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 0, 0}, 1, Vector3::forward(), Physics::Infinity,
                                                          Physics::AllLayers & ~(1 << 6));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].collider, start->GetComponent<BoxCollider>());
    // A collider touched at the very start is reported first, with distance 0 and a normal that
    // points against the direction of travel.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].normal, Vector3::back());
    for (size_t i = 0; i < 4; ++i) {
        // hits[0] is start, so crate i is at i + 1. For the first one the near face is at 5 - 0.5
        // = 4.5 and the sphere's centre stops at about 3.5.
        const RaycastHit& h = hits[i + 1];
        EXPECT_EQ(h.collider->gameObject().name, "crate");
        ASSERT_NE(h.rigidbody, nullptr);
        EXPECT_EQ(h.transform, &h.rigidbody->transform());
        // The sphere's front meets the crate's near face: the distance to the face minus the
        // radius, give or take the curve of the sphere against the offset crate.
        EXPECT_NEAR(h.distance, distances[i] - 0.5f - 1, 0.25f) << i;
        EXPECT_NEAR(h.point.z, distances[i] - 0.5f, 0.05f) << i;
    }

    // The buffer-reusing form finds the same, in the same order, and clears what it held.
    std::vector<RaycastHit> reused(9);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 1, Vector3::forward(), reused, Physics::Infinity,
                                     Physics::AllLayers & ~(1 << 6)),
              5);
    ASSERT_EQ(reused.size(), hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(reused[i].collider, hits[i].collider);
        EXPECT_FLOAT_EQ(reused[i].distance, hits[i].distance);
    }
    // A cast that finds nothing still empties the vector, so old hits cannot pass for new ones.
    EXPECT_EQ(Physics::SphereCastAll({0, 50, 0}, 1, Vector3::up(), reused, 10), 0);
    EXPECT_TRUE(reused.empty());

    // The single cast leaves out what it starts in and stops at the nearest.
    RaycastHit nearest;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1, Vector3::forward(), nearest));
    EXPECT_EQ(nearest.collider->gameObject().name, "crate");
    EXPECT_NEAR(nearest.distance, 3.5f, 0.25f);
    // Going up, the sphere touches only start, which it began in, so this is a miss.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1, Vector3::up(), nearest));
}

TEST_F(SceneQueries, OverlapSphereListsWhatItTouches) {
    GameObject* a = StaticBox("a", {1, 0, 0});
    GameObject* b = Crate("b", {0, 0, 2});
    b->GetComponent<Rigidbody>()->setUseGravity(false);
    StaticBox("far", {10, 0, 0});
    GameObject* other = StaticBox("other", {-1, 0, 0});
    other->layer = 7;

    // b's centre lies on the rim, but its near face at z = 1.5 is within the radius of 2. other is
    // closer and is left out by its layer alone.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 2, ~(1 << 7));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), a->GetComponent<Collider>()), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), b->GetComponent<Collider>()), found.end());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2).size(), 3u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 1).empty());
}

TEST_F(SceneQueries, QueriesSeeMovesAndRemovalsAtOnce) {
    GameObject* wall = StaticBox("wall", {0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    wall->transform().setPosition({0, 0, -5});
    // No step has run since the move: a changed transform must count for the very next query.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::back()));
    Destroy(wall);  // gone from queries before the end of the frame
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back()));
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back()));
}

TEST_F(SceneQueries, ChildCollidersOfABodyAreToldApart) {
    GameObject* truck = Crate("truck", {0, 0, 0});
    truck->GetComponent<Rigidbody>()->setUseGravity(false);
    GameObject* turret = Create("turret", &truck->transform());
    turret->transform().setLocalPosition({0, 2, 0});
    turret->AddComponent<SphereCollider>();
    turret->layer = 4;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "turret");
    EXPECT_EQ(hit.rigidbody, truck->GetComponent<Rigidbody>());
    // For a part of a body, transform is that of the body's object; only collider tells the parts
    // apart.
    EXPECT_EQ(hit.transform, &truck->transform());
    // With the turret's layer masked out, the ray goes on to the hull below it.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, ~(1 << 4)));
    EXPECT_EQ(hit.collider->gameObject().name, "truck");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);

    // The sphere reaches down to y = 2.3, below the turret's top at 2.5 but far above the hull's
    // at 0.5.
    std::vector<Collider*> nearTurret = Physics::OverlapSphere({0, 3, 0}, 0.7f);
    ASSERT_EQ(nearTurret.size(), 1u);
    EXPECT_EQ(nearTurret[0], turret->GetComponent<SphereCollider>());
    // The sweep covers y = 0 to 2, which takes in the hull's top at 0.5 and the turret's underside
    // at 1.5.
    std::vector<RaycastHit> swept = Physics::SphereCastAll({-5, 1, 0}, 1, Vector3::right(), 10);
    ASSERT_EQ(swept.size(), 2u);  // both parts, each once
    EXPECT_NE(swept[0].collider, swept[1].collider);
}

TEST_F(SceneQueries, VehicleWheelRaysSkipTheirOwnBodyAndTriggers) {
    Floor();
    GameObject* car = Crate("car", {0, 1, 0}, {2, 1, 4});
    Trigger("checkpoint", {0, 0.3f, 0}, {10, 0.2f, 10});
    Steps(1);
    VehicleRaycaster wheels(*car->GetComponent<Rigidbody>());
    btVehicleRaycaster::btVehicleRaycasterResult result;
    // castRay takes two end points, not a direction. This ray starts inside the car and crosses
    // the checkpoint at y = 0.2 to 0.4, and has to ignore both.
    void* ground = wheels.castRay(btVector3(0, 1, 0), btVector3(0, -2, 0), result);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(wheels.lastHit(), nullptr);
    EXPECT_EQ(wheels.lastHit()->gameObject().name, "Floor");
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0, 1e-3);
    // The fraction is of the whole ray: the floor is 1 m along a length of 3 m.
    EXPECT_NEAR(result.m_distFraction, 1.0f / 3, 1e-3);
    EXPECT_NEAR(result.m_hitNormalInWorld.y(), 1, 1e-4);
}

}  // namespace
}  // namespace physics_test
