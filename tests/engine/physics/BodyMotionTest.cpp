/*
 * Checks how Rigidbody, running on Bullet, moves its object and how it agrees with the Transform
 * in both directions. The fixture's helpers build balls, crates and static boxes, and Steps(n)
 * advances the world by n fixed steps of 0.02 s. Many expected values are worked out by hand from
 * that step length and from gravity of 9.81, so changing either breaks them. Tests that loop over
 * several cases reset the engine at the start of each round, so nothing is left over from the
 * round before.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using BodyMotion = PhysicsTest;

TEST_F(BodyMotion, FallsUnderGravityAndWritesItsPoseBack) {
    GameObject* ball = Ball("ball", {0, 10, 0});
    Steps(50);  // one second
    // Semi-implicit Euler over 50 steps of 0.02 s: 9.81 * 0.02^2 * (1 + 2 + ... + 50).
    EXPECT_NEAR(ball->transform().position().y, 10 - 9.81f * 0.0004f * 1275, 1e-3);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(BodyMotion, ComesToRestOnTheFloor) {
    Floor();
    GameObject* crate = Crate("crate", {0, 3, 0});
    // The fall of 2.5 m takes about 0.7 s; the rest of the 3 s lets the crate settle.
    Steps(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

TEST_F(BodyMotion, SleepingBodyFallsWhenItsSupportGoes) {
    GameObject* shelf = StaticBox("shelf", {0, 0, 0}, {4, 1, 4});
    GameObject* crate = Crate("crate", {0, 1, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    Steps(150);
    // Sleeping is the precondition of the test. Bullet does not move a sleeping body, so the crate
    // would hang in the air unless losing its support woke it.
    ASSERT_TRUE(body->IsSleeping());
    shelf->GetComponent<BoxCollider>()->setEnabled(false);
    // In 40 steps a free fall covers about 3.2 m, enough to take the crate from y 1 to well below
    // 0.
    Steps(40);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(crate->transform().position().y, 0);

    // The same when the support is a body that is switched off, or scenery moved away.
    StaticBox("ledge", {10, -5, 0}, {4, 1, 4});
    GameObject* table = Crate("table", {10, -4, 0}, {4, 1, 4});
    GameObject* cup = Crate("cup", {10, -3, 0});
    GameObject* step = StaticBox("step", {20, 0, 0}, {4, 1, 4});
    GameObject* jar = Crate("jar", {20, 1, 0});
    Steps(150);
    ASSERT_TRUE(cup->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(jar->GetComponent<Rigidbody>()->IsSleeping());
    table->SetActive(false);
    step->transform().setPosition({20, -10, 0});
    Steps(40);
    // The ledge's top is at -5 + 0.5 = -4.5 and the cup's centre sits half a unit above it.
    EXPECT_NEAR(cup->transform().position().y, -4, 0.05f);  // down on the ledge
    EXPECT_LT(jar->transform().position().y, 0);
}

TEST_F(BodyMotion, KinematicSwitchFreezesInPlaceAndReleasingLetsItFall) {
    GameObject* ball = Ball("ball", {0, 50, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->setVelocity({3, 0, 0});
    Steps(25);
    body->setIsKinematic(true);
    // The pose is read right after the switch, without a step, and has to match exactly after 30
    // more steps.
    Vector3 frozenAt = ball->transform().position();
    EXPECT_EQ(body->velocity(), Vector3::zero());
    Steps(30);
    EXPECT_EQ(ball->transform().position(), frozenAt);
    EXPECT_EQ(body->position(), frozenAt);

    body->setIsKinematic(false);
    // Half a second of falling from rest gives a drop of about 1.3 m and a speed of about 4.9 m/s,
    // so both limits below leave room.
    Steps(25);
    Vector3 now = ball->transform().position();
    EXPECT_LT(now.y, frozenAt.y - 0.5f);
    EXPECT_NEAR(now.x, frozenAt.x, 1e-4);  // it falls from rest, the old push is gone
    EXPECT_LT(body->velocity().y, -4);
}

TEST_F(BodyMotion, ForceModesScaleByMassAndTimeAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        // Force and Impulse divide by the mass, Force and Acceleration multiply by the step of
        // 0.02 s. The four cases give 0.1, 0.2, 5 and 10 m/s.
        float expectedSpeed;  // after one step, for 10 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        Engine::get().ResetForTests();
        GameObject* ball = Ball("ball", {0, 0, 0}, 2, false);
        auto* body = ball->GetComponent<Rigidbody>();
        Steps(1);
        body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4) << static_cast<int>(c.mode);
        // A force acts for one step only.
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyMotion, ForcesOffCentreSpinAndRelativeForcesFollowTheFacing) {
    GameObject* ball = Ball("ball", {0, 0, 0}, 1, false);
    auto* body = ball->GetComponent<Rigidbody>();
    Steps(1);
    body->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);  // a push on its right side
    Steps(1);
    // The push off the centre moves the ball as fast as a central one would: an impulse of 1 on 1
    // kg gives 1 m/s. The spin comes on top, from the lever arm: (1, 0, 0) x (0, 0, 1) = (0, -1,
    // 0).
    EXPECT_NEAR(body->velocity().z, 1, 1e-4);
    EXPECT_LT(body->angularVelocity().y, -1);  // turns towards the left, about the vertical
    // At the centre of mass the lever arm is zero, so the spin adds nothing to the point's
    // velocity.
    EXPECT_EQ(body->GetPointVelocity(body->worldCenterOfMass()), body->velocity());

    GameObject* turned = Ball("turned", {10, 0, 0}, 1, false);
    turned->transform().setRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    Steps(1);
    turned->GetComponent<Rigidbody>()->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    turned->GetComponent<Rigidbody>()->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    // The turn of 90 degrees maps the ball's own z to world +x and its own x to world -z. The push
    // of 2 along z therefore ends up on +x and the torque about x on -z.
    EXPECT_EQ(turned->GetComponent<Rigidbody>()->velocity(), Vector3(2, 0, 0));
    // (Less the default angular drag of one step.)
    EXPECT_LT(Vector3::Distance(turned->GetComponent<Rigidbody>()->angularVelocity(), Vector3(0, 0, -1)), 0.01f);
}

TEST_F(BodyMotion, KinematicBodiesIgnoreForces) {
    GameObject* ball = Ball("ball", {0, 0, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->setIsKinematic(true);
    // Both the impulse and the velocity are given while the body is kinematic, and neither may
    // move it.
    body->AddForce({100, 0, 0}, ForceMode::Impulse);
    body->setVelocity({5, 0, 0});
    Steps(5);
    EXPECT_EQ(ball->transform().position(), Vector3::zero());
}

TEST_F(BodyMotion, DragSlowsLikeUnityDrag) {
    GameObject* ball = Ball("ball", {0, 0, 0}, 1, false);
    auto* body = ball->GetComponent<Rigidbody>();
    body->setDrag(2);
    body->setVelocity({10, 0, 0});
    Steps(10);
    // Each step divides the speed by 1 + 2 * 0.02 = 1.04, which leaves 6.756 m/s after ten. A
    // smooth exponential decay would give 6.703 and fail, so the drag has to be applied once per
    // step in this form.
    EXPECT_NEAR(body->velocity().x, 10 * std::pow(1 / (1 + 2 * 0.02f), 10), 1e-3);
}

TEST_F(BodyMotion, ConstraintsFreezeAxes) {
    GameObject* ball = Ball("ball", {0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->setVelocity({1, 0, 0});
    body->AddTorque({0, 0, 50}, ForceMode::Impulse);
    Steps(20);
    // Gravity is still on, so the height holds only through the frozen axis. Meanwhile x stays
    // free and covers about 0.4 m in 0.4 s.
    EXPECT_NEAR(ball->transform().position().y, 5, 1e-4);
    EXPECT_GT(ball->transform().position().x, 0.3f);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
}

TEST_F(BodyMotion, ExplosionPushesPiecesAwayFromItsCentreAndUp) {
    const Vector3 centre{0, 0, 0};
    struct Piece {
        GameObject* object;
        // The starting point is kept because the fall-off depends on the distance at the moment of
        // the blast, and the ball has moved by the time it is checked.
        Vector3 start;
    };
    std::vector<Piece> pieces;
    for (Vector3 p : {Vector3(2, 0, 0), Vector3(-4, 0, 0), Vector3(0, 0, 6), Vector3(3, 0, -3)})
        pieces.push_back({Ball("piece", p, 1, false), p});
    // At 30 units this ball lies beyond the blast radius of 20 and must get nothing at all.
    GameObject* outside = Ball("outside", {30, 0, 0}, 1, false);
    Steps(1);

    for (auto& piece : pieces)
        piece.object->GetComponent<Rigidbody>()->AddExplosionForce(15, centre, 20, 1, ForceMode::Impulse);
    outside->GetComponent<Rigidbody>()->AddExplosionForce(15, centre, 20, 1, ForceMode::Impulse);
    Steps(1);

    for (auto& piece : pieces) {
        Vector3 v = piece.object->GetComponent<Rigidbody>()->velocity();
        Vector3 away = Vector3(piece.start.x, 0, piece.start.z).normalized();
        EXPECT_GT(Vector3::Dot(Vector3(v.x, 0, v.z), away), 0) << piece.start.x << "," << piece.start.z;
        // The pieces start level with the centre, so the lift can come only from the upward
        // modifier of 1.
        EXPECT_GT(v.y, 0);
        // Linear fall-off: 15 * (1 - d / 20) at distance d.
        EXPECT_NEAR(v.magnitude(), 15 * (1 - piece.start.magnitude() / 20), 1e-3);
    }
    EXPECT_EQ(outside->GetComponent<Rigidbody>()->velocity(), Vector3::zero());

    // A large upward modifier throws nearly straight up, as the wreck of a truck does.
    GameObject* wreck = Ball("wreck", {5, 0, 0}, 1, false);
    Steps(1);
    wreck->GetComponent<Rigidbody>()->AddExplosionForce(15, centre, 200, 100, ForceMode::Impulse);
    Steps(1);
    Vector3 v = wreck->GetComponent<Rigidbody>()->velocity();
    // Seen from a centre 100 units lower, the wreck lies 5 across and 100 up, a ratio of 20, so
    // the factor of 10 leaves room.
    EXPECT_GT(v.y, 10 * v.x);
    EXPECT_GT(v.x, 0);
}

TEST_F(BodyMotion, MovingTheTransformByHandMovesTheBody) {
    GameObject* crate = Crate("crate", {0, 0, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    // Without gravity the crate stays exactly where it is put, which allows the exact comparisons
    // below.
    body->setUseGravity(false);
    Steps(1);
    crate->transform().setPosition({10, 2, 3});
    // A position set by hand must win over the one the simulation holds; otherwise this step would
    // write the old pose back.
    Steps(1);
    EXPECT_EQ(body->position(), Vector3(10, 2, 3));
    EXPECT_EQ(crate->transform().position(), Vector3(10, 2, 3));

    // Re-parenting under a moved parent (keeping the local pose) carries the body along.
    GameObject* holder = Create("holder");
    holder->transform().setPosition({-20, 0, 0});
    crate->transform().SetParent(&holder->transform(), false);
    Steps(1);
    // The local pose (10, 2, 3) under a parent at x -20 gives the world position (-10, 2, 3).
    EXPECT_EQ(body->position(), Vector3(-10, 2, 3));
    // The ray shows that the collider moved too, and not just the position the body reports.
    EXPECT_TRUE(Physics::Raycast({-10, 10, 3}, Vector3::down(), 20));
}

TEST_F(BodyMotion, KinematicBodyFollowsItsTransformAndPushesWhenMoved) {
    Floor();
    GameObject* pusher = Crate("pusher", {-3, 0.5f, 0});
    pusher->GetComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* crate = Crate("crate", {0, 0.5f, 0});
    Steps(10);

    // Following the transform: the body is where the transform is.
    pusher->transform().setPosition({-3, 0.5f, 5});
    EXPECT_TRUE(Physics::Raycast({-3, 5, 5}, Vector3::down(), 10, Physics::DefaultRaycastLayers));
    pusher->transform().setPosition({-3, 0.5f, 0});

    // Sweeping into the crate with MovePosition shoves it along.
    for (int i = 0; i < 60; ++i) {
        // At 0.05 per step the pusher moves at 2.5 m/s. It ends at -0.05, and as the crates are
        // one unit wide, the other one has to be near 0.95 or further.
        pusher->GetComponent<Rigidbody>()->MovePosition({-3 + i * 0.05f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, -3 + 59 * 0.05f, 1e-3);
    EXPECT_GT(crate->transform().position().x, 0.4f);

    pusher->GetComponent<Rigidbody>()->MoveRotation(Quaternion::Euler(0, 45, 0));
    Steps(1);
    EXPECT_EQ(pusher->transform().rotation(), Quaternion::Euler(0, 45, 0));
}

TEST_F(BodyMotion, ContinuousDetectionStopsFastShotsAtThinWalls) {
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        Engine::get().ResetForTests();
        StaticBox("wall", {0, 0, 10}, {4, 4, 0.2f});
        GameObject* shot = Ball("shot", {0, 0, 0}, 0.1f, false);
        shot->GetComponent<SphereCollider>()->setRadius(0.1f);
        auto* body = shot->GetComponent<Rigidbody>();
        body->setCollisionDetectionMode(mode);
        body->setVelocity({0, 0, 250});  // 5 m per step
        auto* log = shot->AddComponent<ContactLog>();
        // Unhindered, the shot would be at z 50 after ten steps, so past 20 it has clearly gone
        // through and below 10 it was held by the wall.
        Steps(10);
        if (mode == CollisionDetectionMode::Discrete) {
            EXPECT_GT(shot->transform().position().z, 20);  // straight through
        } else {
            EXPECT_LT(shot->transform().position().z, 10);
            // The fast hit still has to be reported to components, and as a single contact.
            EXPECT_EQ(log->count("CollisionEnter"), 1);
        }
    }
}

TEST_F(BodyMotion, SwitchedOffBodyLetsGoOfItsColliders) {
    GameObject* cart = Crate("cart", {0, 0, 0});
    auto* body = cart->GetComponent<Rigidbody>();
    Steps(1);
    body->setEnabled(false);
    Steps(1);
    // With its body off, the collider stays in the world as static geometry and no longer names a
    // rigid body.
    EXPECT_EQ(cart->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down()));  // scenery now, not falling
    // The collider goes while the body is off, so the body is later switched on again with no
    // shape of its own.
    Destroy(cart->GetComponent<BoxCollider>());
    Steps(1);
    // Settings that look at the body's shape must not reach the destroyed collider's.
    body->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    body->setMass(3);
    body->setEnabled(true);
    Steps(10);
    // Ten steps of free fall make about 0.22 m.
    EXPECT_LT(cart->transform().position().y, -0.1f);  // a body without colliders still falls
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

TEST_F(BodyMotion, BulletBodyIsExposedForCodeBuildingOnBullet) {
    GameObject* crate = Crate("crate", {0, 0, 0});
    Steps(1);
    btRigidBody* body = crate->GetComponent<Rigidbody>()->bulletBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isInWorld());
    // The single box is handed to Bullet as a plain box shape, so code working on the body can
    // rely on that type here.
    EXPECT_EQ(body->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    btDiscreteDynamicsWorld& world = Physics::bulletWorld();
    EXPECT_GE(world.getNumCollisionObjects(), 1);

    // Switching the object off takes the body out of the world, and back in.
    crate->SetActive(false);
    // The Bullet body is taken out of the world but not deleted: the same pointer is read while
    // the object is off and again after it is back.
    EXPECT_FALSE(body->isInWorld());
    crate->SetActive(true);
    // The check waits for one step, so the body has until then to rejoin the world.
    Steps(1);
    EXPECT_TRUE(body->isInWorld());
}

}  // namespace
}  // namespace physics_test
