/*
 * Drives, drops and overlaps small bodies, then reads from the ContactLog on each object of
 * interest which callbacks came, how often and with what data. Logs are attached before the frames
 * that matter, because a log holds only what arrives after it was added. Together the tests fix
 * the pairing rules: one enter and one exit per visit, nothing between two static objects or
 * masked layers, and a child collider's events delivered both to the child and to the object that
 * owns the body.
 */
#include "engine/core/LayerMask.h"
#include "engine/core/LogSink.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactCallbacks = PhysicsTest;

// A ball that drives along x at a steady speed, without gravity.
GameObject* Driver(PhysicsTest& t, const Vector3& from, float speed) {
    // With no gravity and steps of 0.02 s, a speed of 10 moves the ball 0.2 m a step, so its place
    // after n steps can be worked out.
    GameObject* car = t.Ball("car", from, 1, false);
    car->GetComponent<Rigidbody>()->setVelocity({speed, 0, 0});
    car->AddComponent<ContactLog>();
    return car;
}

TEST_F(ContactCallbacks, TriggerEnterFiresOncePerEntryAndExitWhenLeaving) {
    GameObject* gate = Trigger("gate", {0, 0, 0}, {2, 4, 4});
    auto* gateLog = gate->AddComponent<ContactLog>();
    GameObject* car = Driver(*this, {-5, 0, 0}, 10);
    auto* carLog = car->GetComponent<ContactLog>();

    // The gate's faces are at x = -1 and 1 and the ball's radius is 0.5, so they overlap from -1.5
    // to 1.5. Past -0.5 the entry has been reported, and five more steps add only 1 m, which keeps
    // the ball inside.
    StepUntil([&] { return car->transform().position().x > -0.5f; });
    EXPECT_EQ(gateLog->count("TriggerEnter"), 1);
    EXPECT_EQ(gateLog->entries.front().other, "car");
    EXPECT_EQ(carLog->count("TriggerEnter"), 1);
    EXPECT_EQ(carLog->entries.front().other, "gate");
    Steps(5);  // still inside: nothing new
    EXPECT_EQ(gateLog->count("TriggerEnter"), 1);
    EXPECT_EQ(gateLog->count("TriggerExit"), 0);

    StepUntil([&] { return car->transform().position().x > 3; });
    EXPECT_EQ(gateLog->count("TriggerExit"), 1);
    EXPECT_EQ(carLog->count("TriggerExit"), 1);
    EXPECT_EQ(gateLog->count("TriggerEnter"), 1);

    // Back through: a second entry, only now that it has left.
    car->GetComponent<Rigidbody>()->setVelocity({-10, 0, 0});
    StepUntil([&] { return car->transform().position().x < -3; });
    EXPECT_EQ(gateLog->count("TriggerEnter"), 2);
    EXPECT_EQ(gateLog->count("TriggerExit"), 2);
    // Triggers make no collisions.
    EXPECT_EQ(gateLog->count("CollisionEnter"), 0);
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity().x, -10, 1e-4);
}

TEST_F(ContactCallbacks, TriggerSwitchedOnAroundAParkedBodyFiresOnce) {
    Floor();
    GameObject* crate = Crate("crate", {0, 0.5f, 0});
    Steps(150);  // settles and goes to sleep
    // The rest of the test depends on a sleeping body: a trigger that appears around it must find
    // it although nothing moves.
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());

    GameObject* pickup = Trigger("pickup", {0, 0.5f, 0}, {3, 3, 3});
    auto* pickupCollider = pickup->GetComponent<BoxCollider>();
    // Switched off before any step sees it, so the overlap counts only from the moment it is
    // enabled. The three steps after that show that the enter is not repeated.
    pickupCollider->setEnabled(false);
    auto* log = pickup->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(log->count("TriggerEnter"), 0);
    pickupCollider->setEnabled(true);
    Steps(3);
    EXPECT_EQ(log->count("TriggerEnter"), 1);
    EXPECT_EQ(log->entries.front().other, "crate");
}

TEST_F(ContactCallbacks, TwoStaticThingsNeverTrigger) {
    // The two boxes share a centre, but neither has a Rigidbody, so the overlap is not reported.
    GameObject* zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    auto* log = zone->AddComponent<ContactLog>();
    StaticBox("rock", {0, 0, 0});
    Steps(5);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ContactCallbacks, MaskedLayersNeverTouch) {
    LayerMask::Define(8, "Vehicles");
    LayerMask::Define(9, "Powerups");
    Physics::IgnoreLayerCollision("Vehicles", "Powerups");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    // Set once by name, the rule holds for both orders of the pair and leaves a layer's contacts
    // with itself alone.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    GameObject* slab = StaticBox("slab", {0, 0, 0}, {10, 1, 10});
    slab->layer = 9;
    auto* slabLog = slab->AddComponent<ContactLog>();
    GameObject* orb = Trigger("orb", {0, -3, 0}, {10, 1, 10});
    orb->layer = 9;
    auto* orbLog = orb->AddComponent<ContactLog>();

    // The truck has to pass a solid slab and then a trigger, so the mask is tried on both kinds.
    // The stone proves the slab solid for others: its top at 0.5 plus the radius of 0.5 gives a
    // resting height of 1.
    GameObject* truck = Ball("truck", {0, 3, 0});
    truck->layer = 8;
    auto* truckLog = truck->AddComponent<ContactLog>();
    GameObject* stone = Ball("stone", {3, 3, 0});  // Default layer: lands on the slab

    Steps(80);
    EXPECT_LT(truck->transform().position().y, -5);  // fell through slab and orb
    EXPECT_TRUE(truckLog->entries.empty());
    EXPECT_EQ(orbLog->count("TriggerEnter"), 0);
    EXPECT_NEAR(stone->transform().position().y, 1, 0.05f);
    EXPECT_EQ(slabLog->count("CollisionEnter"), 1);
    EXPECT_EQ(slabLog->entries.front().other, "stone");

    // Lifting the rule lets them meet again.
    Physics::IgnoreLayerCollision(8, 9, false);
    truck->transform().setPosition({0, 3, 0});
    // The truck was falling, so its speed is cleared as well to make this a drop from rest.
    truck->GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
    Steps(60);
    EXPECT_NEAR(truck->transform().position().y, 1, 0.05f);
    EXPECT_EQ(truckLog->count("CollisionEnter"), 1);

    LogSink::Clear();
    Physics::IgnoreLayerCollision("Vehicles", "Nowhere");
    EXPECT_TRUE(LogSink::Contains("no layer named 'Nowhere'"));
    // Layer names are defined by static calls, not on the scene, so the test puts them back
    // itself.
    LayerMask::ResetToDefaults();
}

TEST_F(ContactCallbacks, CollisionReportsContactAndRelativeSpeed) {
    GameObject* left = Ball("left", {-3, 0, 0}, 1, false);
    GameObject* right = Ball("right", {3, 0, 0}, 2, false);
    left->GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
    right->GetComponent<Rigidbody>()->setVelocity({-6, 0, 0});
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();

    StepUntil([&] { return leftLog->count("CollisionEnter") > 0; }, 200);
    ASSERT_EQ(leftLog->count("CollisionEnter"), 1);
    ASSERT_EQ(rightLog->count("CollisionEnter"), 1);
    // These refer into the logs' vectors, where a later entry may move the earlier ones, so they
    // are read only before more steps run.
    const Collision& seenByLeft = leftLog->first("CollisionEnter")->collision;
    const Collision& seenByRight = rightLog->first("CollisionEnter")->collision;

    EXPECT_EQ(seenByLeft.gameObject, right);
    EXPECT_EQ(seenByLeft.rigidbody, right->GetComponent<Rigidbody>());
    EXPECT_EQ(seenByLeft.collider, right->GetComponent<SphereCollider>());
    // This is the other's velocity minus one's own, as it was before the impact: -6 - 4 = -10 for
    // left and 4 - (-6) = 10 for right. The masses of 1 and 2 play no part.
    EXPECT_EQ(seenByLeft.relativeVelocity, Vector3(-10, 0, 0));
    EXPECT_EQ(seenByRight.relativeVelocity, Vector3(10, 0, 0));
    EXPECT_NEAR(seenByLeft.relativeVelocity.magnitude(), 10, 1e-4);

    ASSERT_GE(seenByLeft.contactCount(), 1);
    const ContactPoint& contact = seenByLeft.GetContact(0);
    Vector3 between = (left->transform().position() + right->transform().position()) * 0.5f;
    EXPECT_LT(Vector3::Distance(contact.point, between), 0.3f);
    EXPECT_EQ(contact.normal, Vector3(-1, 0, 0));  // from the other ball towards this one
    EXPECT_EQ(contact.thisCollider, left->GetComponent<SphereCollider>());
    EXPECT_EQ(seenByRight.GetContact(0).normal, Vector3(1, 0, 0));

    // Pulled apart, they say so once.
    left->GetComponent<Rigidbody>()->setVelocity({-5, 0, 0});
    right->GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
    Steps(20);
    EXPECT_EQ(leftLog->count("CollisionExit"), 1);
    EXPECT_EQ(leftLog->count("CollisionEnter"), 1);
    // An exit brings no contact points, so a handler has to check contactCount() before it asks
    // for one.
    EXPECT_EQ(leftLog->first("CollisionExit")->collision.contactCount(), 0);
}

TEST_F(ContactCallbacks, ChildColliderHitReachesTheRootsComponents) {
    Floor();
    auto* floorLog = CurrentScene().Find("Floor")->AddComponent<ContactLog>();
    GameObject* truck = Create("truck");
    truck->transform().setPosition({0, 3, 0});
    // The body's object has no collider of its own. The child box hangs 1 below it and is 0.5
    // high, so its underside is 1.25 under the truck's origin.
    auto* body = truck->AddComponent<Rigidbody>();
    auto* truckLog = truck->AddComponent<ContactLog>();
    GameObject* bumper = Create("bumper", &truck->transform());
    bumper->transform().setLocalPosition({0, -1, 0});
    bumper->AddComponent<BoxCollider>()->setSize({2, 0.5f, 1});
    auto* bumperLog = bumper->AddComponent<ContactLog>();

    Steps(80);
    EXPECT_NEAR(truck->transform().position().y, 1.25f, 0.05f);  // resting on the bumper
    EXPECT_EQ(truckLog->count("CollisionEnter"), 1);
    EXPECT_EQ(bumperLog->count("CollisionEnter"), 1);
    ASSERT_EQ(floorLog->count("CollisionEnter"), 1);
    const Collision& seenByFloor = floorLog->first("CollisionEnter")->collision;
    // collider names the part that was touched, while rigidbody and gameObject name the body and
    // the object that owns it.
    EXPECT_EQ(seenByFloor.collider, bumper->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByFloor.rigidbody, body);
    EXPECT_EQ(seenByFloor.gameObject, truck);
    const Collision& seenByTruck = truckLog->first("CollisionEnter")->collision;
    EXPECT_EQ(seenByTruck.gameObject->name, "Floor");
    EXPECT_GT(seenByTruck.relativeVelocity.y, 3);  // the floor rises towards a falling truck
    ASSERT_GE(seenByTruck.contactCount(), 1);
    EXPECT_EQ(seenByTruck.GetContact(0).normal, Vector3::up());
    EXPECT_EQ(seenByTruck.GetContact(0).thisCollider, bumper->GetComponent<BoxCollider>());
}

TEST_F(ContactCallbacks, ChildTriggerOnABodyTellsTheRootToo) {
    GameObject* truck = Driver(*this, {-5, 0, 0}, 10);
    GameObject* sensor = Create("sensor", &truck->transform());
    auto* sensorTrigger = sensor->AddComponent<SphereCollider>();
    sensorTrigger->setIsTrigger(true);
    sensorTrigger->setRadius(3);
    EXPECT_EQ(sensorTrigger->attachedRigidbody(), truck->GetComponent<Rigidbody>());
    // The near face is at z = 2.75: within the sensor's radius of 3 when the truck passes x = 0,
    // but well outside the ball's 0.5.
    GameObject* post = StaticBox("post", {0, 0, 3}, {0.5f, 2, 0.5f});  // beside the path
    auto* postLog = post->AddComponent<ContactLog>();

    StepUntil([&] { return truck->transform().position().x > 5; });
    auto* truckLog = truck->GetComponent<ContactLog>();
    // The sensor overlaps the truck's own ball all the way, yet only the post is counted: parts of
    // one body do not trigger each other.
    EXPECT_EQ(truckLog->count("TriggerEnter"), 1);
    EXPECT_EQ(truckLog->first("TriggerEnter")->other, "post");
    EXPECT_EQ(postLog->count("TriggerEnter"), 1);
    EXPECT_EQ(postLog->first("TriggerEnter")->other, "sensor");
    EXPECT_EQ(truckLog->count("CollisionEnter"), 0);  // the post was only passed, not hit
}

TEST_F(ContactCallbacks, DisabledColliderIsOutOfTheWorld) {
    GameObject* gate = Trigger("gate", {0, 0, 0}, {2, 4, 4});
    gate->GetComponent<BoxCollider>()->setEnabled(false);
    auto* log = gate->AddComponent<ContactLog>();
    Driver(*this, {-5, 0, 0}, 10);
    Steps(60);
    EXPECT_TRUE(log->entries.empty());
    // After 60 steps the car is at x = -5 + 12 = 7, out of the ray's way, so only the gate could
    // be hit.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
}

TEST_F(ContactCallbacks, CallbacksThatDestroyOrDeactivateDoNotBreakTheRest) {
    // A pickup that vanishes when touched, and a truck that still hears about the touch.
    class Vanish : public Component {
    public:
        // Deactivates the object while the touch is still being delivered; the car must hear of it
        // whichever of the two is told first.
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    GameObject* pickup = Trigger("pickup", {0, 0, 0}, {2, 2, 2});
    pickup->AddComponent<Vanish>();
    GameObject* car = Driver(*this, {-5, 0, 0}, 10);
    Steps(60);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_EQ(car->GetComponent<ContactLog>()->count("TriggerEnter"), 1);
    EXPECT_EQ(car->GetComponent<ContactLog>()->count("TriggerExit"), 0);  // it left the world, not the car

    GameObject* mine = Trigger("mine", {20, 0, 0}, {2, 2, 2});
    class Blow : public Component {
    public:
        // Destroys the object that owns the body, so `other` must belong to one, as the car's ball
        // does.
        void OnTriggerEnter(Collider& other) override { Destroy(&other.attachedRigidbody()->gameObject()); }
    };
    mine->AddComponent<Blow>();
    // The car goes from x = 7 towards 19 in this run. It touches the mine at 19 - 0.5 = 18.5, only
    // a few steps before the end.
    Steps(60);
    EXPECT_EQ(CurrentScene().Find("car"), nullptr);
}

}  // namespace
}  // namespace physics_test
