/*
 * Runs the chase camera, the field-of-view zoom and the vehicle camera's modes in simulated time
 * and checks where they settle. A test first makes something to follow, a gliding body or a truck,
 * then attaches the camera and steps the frames. The chase tests share the `target` member, which
 * Target sets and Follow reads, so Target has to be called first. The later tests switch the
 * vehicle camera's mode and check what that does to the truck's body and cockpit and to the smooth
 * follow on the same object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/CarSmoothFollow.h"
#include "game/presentation/FieldOfViewWithTime.h"
#include "game/presentation/HoodCameraManager.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DriverCharacter.h"
#include "kits/vehicle/VehicleCamera.h"

using engine::GameObject;
using engine::Mathf;
using engine::Vector3;

namespace {

class Cameras : public ::testing::Test, public engine::EngineFixture {
protected:
    // A frame is 0.02 s here, so 1 s of game time is 50 frames. The engine is one shared object
    // that outlives the test, which is why the destructor puts 1/60 s back for the tests that
    // follow.
    Cameras() { engine::Engine::get().setVirtualFrameSeconds(0.02); }
    ~Cameras() override { engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0); }

    // Something to follow: a body gliding without gravity at `speed` m/s along its heading.
    GameObject* Target(float speed, float yaw = 0) {
        GameObject* o = Create("Target");
        o->transform().SetPositionAndRotation({10, 1, -5}, engine::Quaternion::Euler(0, yaw, 0));
        o->AddComponent<engine::BoxCollider>();
        target = o->AddComponent<engine::Rigidbody>();
        // There is no ground in these tests: with gravity on, the body would fall and the height
        // checks would chase it.
        target->setUseGravity(false);
        target->setVelocity(o->transform().forward() * speed);
        return o;
    }
    // Call Target first, as the body comes from the `target` member. The camera starts 20 back
    // along the world's z axis whatever the heading, so behind a target turned by 30 degrees it
    // has to swing round as well as close in.
    CarSmoothFollow* Follow(GameObject* followed) {
        GameObject* cam = Create("Camera");
        cam->transform().setPosition(followed->transform().position() + Vector3{0, 5, -20});
        auto* f = cam->AddComponent<CarSmoothFollow>();
        f->target = engine::Ref<GameObject>(followed);
        f->parentRigidbody = engine::Ref<engine::Rigidbody>(target);
        f->distanceMultiplier = 0.5f;
        f->distanceSnapTime = 0.4f;
        f->lookAtHeight = 1.5f;
        return f;
    }
    // Distance over the ground; height is checked on its own.
    static float FlatDistance(const Vector3& a, const Vector3& b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    // The body of the latest Target call. It dangles once that object is destroyed, until the next
    // call replaces it.
    engine::Rigidbody* target = nullptr;
};

TEST_F(Cameras, TheChaseCameraRestsAtItsDistanceBehindAndFurtherBackAtSpeed) {
    for (float speed : {0.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        GameObject* followed = Target(speed, 30);
        CarSmoothFollow* follow = Follow(followed);
        // 6 s is 15 times the snap time of 0.4 s, so the distance has settled by then.
        StepGameSeconds(6);
        const Vector3 at = followed->transform().position();
        const Vector3 cam = follow->transform().position();
        // The multiplier is 0.5, so a target at 12 m/s is followed from 6 further back than one at
        // rest.
        const float expected = follow->distance + speed * follow->distanceMultiplier;
        EXPECT_NEAR(follow->usedDistance, expected, 0.05f);
        EXPECT_NEAR(FlatDistance(cam, at), expected, 0.3f);
        EXPECT_NEAR(cam.y, at.y + follow->height, 0.05f);
        // behind the target's heading, looking at a point above it
        EXPECT_GT(Vector3::Dot((at - cam).normalized(), followed->transform().forward()), 0.95f);
        // The 1.5 is the lookAtHeight set in Follow; change both together.
        EXPECT_NEAR(Vector3::Angle(follow->transform().forward(), at + Vector3{0, 1.5f, 0} - cam), 0, 0.5f);
        engine::Destroy(followed);
        engine::Destroy(&follow->gameObject());
        // Lets both objects go before the next speed makes its own pair.
        Step();
    }
}

// From 170 to -170 (the same as 190) the short way is 20 degrees through 180, so the angle is
// never more than 10 from 180. The long way passes 0, which is 180 away. The limit of 10.5 leaves
// half a degree for overshoot.
TEST_F(Cameras, TheChaseCameraSwingsTheShortWayRound) {
    GameObject* followed = Target(0, 170);
    CarSmoothFollow* follow = Follow(followed);
    StepGameSeconds(3);
    followed->transform().setRotation(engine::Quaternion::Euler(0, -170, 0));  // 20 degrees on, across 180
    float furthest = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        furthest = std::max(furthest, std::fabs(Mathf::DeltaAngle(180, follow->currentRotationAngle)));
    }
    EXPECT_LE(furthest, 10.5f) << "never back through 0 degrees";
    // DeltaAngle wraps round, so it does not matter whether the camera holds its angle as 190 or
    // as -170.
    EXPECT_NEAR(Mathf::DeltaAngle(follow->currentRotationAngle, 190), 0, 0.5f);
}

// The rate is 10 degrees a second times the factor: 30 + 10 * 1.5 = 45, and 60 - 20 * 2 = 20. The
// longer cases run into the limits: 60 - 20 * 5 would be -40 but stops at 20.
TEST_F(Cameras, TheFieldOfViewMovesTenDegreesASecondPerFactorWithinTwentyAndSixty) {
    struct Case {
        float start;
        int factor;
        double seconds;
        float expected;
    };
    const Case cases[] = {{60, 1, 1, 60}, {30, 1, 1.5, 45}, {30, 1, 3, 60}, {60, -2, 2, 20}, {60, -2, 5, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " x" << c.factor << " for " << c.seconds << " s");
        GameObject* o = Create("Lens");
        // Kept inactive while the fields are filled in, because switching it on applies the start
        // value at once, as the check before the first frame shows.
        o->SetActive(false);
        auto* camera = o->AddComponent<engine::Camera>();
        auto* zoom = o->AddComponent<FieldOfViewWithTime>();
        zoom->camera = engine::Ref<engine::Camera>(camera);
        zoom->StartFielOfView = c.start;
        zoom->mutiFactor = c.factor;
        o->SetActive(true);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.start);
        Step();  // its first frame: it starts after that frame's physics step
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.start);
        StepGameSeconds(c.seconds);
        EXPECT_NEAR(camera->fieldOfView, c.expected, 0.01f);
        // The zoom keeps its own copy of the value, which has to stop at the limit together with
        // the camera's.
        EXPECT_NEAR(zoom->currentFieldOfView, c.expected, 0.01f);
        // switched on again, it starts over
        o->SetActive(false);
        // No frame runs between off and on, nor before the check, so the restart has to happen in
        // the activation itself.
        o->SetActive(true);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.start);
        engine::Destroy(o);
    }
}

// A truck as the templates make one: body renderers, a cockpit switched off, the driver figure.
struct Truck {
    vehicle::CarController* car = nullptr;
    HoodCameraManager* hood = nullptr;
    engine::MeshRenderer* body = nullptr;
    GameObject* cockpit = nullptr;
    vehicle::DriverCharacter* driver = nullptr;
};

// The hood manager is given the body and the cockpit but not the driver, which it has to find on
// the root by itself. Nothing here switches the cockpit off either; the tests expect that after
// the truck's first frame.
Truck MakeTruck(engine::EngineFixture& fx, const char* name) {
    Truck t;
    GameObject* root = fx.Create(name);
    root->AddComponent<engine::BoxCollider>();
    // Kinematic, so the truck stays where it is put although there is no ground under it.
    root->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    t.car = root->AddComponent<vehicle::CarController>();
    t.body = fx.Create("Body", &root->transform())->AddComponent<engine::MeshRenderer>();
    t.cockpit = fx.Create("Cockpit", &root->transform());
    t.cockpit->AddComponent<engine::MeshRenderer>();
    t.driver = root->AddComponent<vehicle::DriverCharacter>();
    t.hood = root->AddComponent<HoodCameraManager>();
    t.hood->VehicleMain.emplace_back(t.body);
    t.hood->hoodCameraEntities.emplace_back(t.cockpit);
    return t;
}

// Four things must change together. The body is hidden through its renderer and its object stays
// active, while the cockpit is switched as a whole object.
void ExpectHood(const Truck& t, bool hood) {
    EXPECT_EQ(t.body->enabled(), !hood);
    EXPECT_EQ(t.cockpit->activeSelf(), hood);
    EXPECT_EQ(t.driver->enabledAnimator, hood);
    EXPECT_EQ(t.hood->hoodShown(), hood);
}

TEST_F(Cameras, TheHoodViewHidesTheBodyAndShowsTheCockpitUntilTheNextView) {
    Truck truck = MakeTruck(*this, "Truck");
    auto* rig = Create("Main Camera")->AddComponent<vehicle::VehicleCamera>();
    rig->SetTarget(truck.car);
    Step();
    ExpectHood(truck, false);
    EXPECT_EQ(truck.hood->characterController.get(), truck.driver);

    // No Step before the check: a change of mode must reach the truck within the call.
    rig->SetCameraMode(vehicle::VehicleCamera::Hood);
    ExpectHood(truck, true);
    rig->ChangeCamera();
    EXPECT_EQ(rig->cameraMode(), vehicle::VehicleCamera::FarChase);
    ExpectHood(truck, false);

    // A truck handed to a camera already in the hood view keeps its cockpit from its first frame.
    rig->SetCameraMode(vehicle::VehicleCamera::Hood);
    Truck next = MakeTruck(*this, "Next");
    // The old truck is in the hood view again at this point, so the handover has to do two things:
    // give the new truck its cockpit and give the old one its body back. The new truck gets a
    // frame first, to start its components.
    rig->SetTarget(next.car);
    Step();
    ExpectHood(next, true);
    ExpectHood(truck, false);
}

// Both cameras sit on one object and must not move it at the same time, so the rig switches the
// smooth follow on for Chase and off for Hood, and off too when it is not following.
TEST_F(Cameras, TheKitRigLeavesItsChaseViewToTheSmoothFollowAndTakesTheOthers) {
    Truck truck = MakeTruck(*this, "Truck");
    truck.car->transform().setPosition({0, 0, 50});
    GameObject* cam = Create("Main Camera");
    auto* rig = cam->AddComponent<vehicle::VehicleCamera>();
    auto* follow = cam->AddComponent<CarSmoothFollow>();
    follow->distance = 12;
    rig->SetTarget(truck.car);
    // SetTarget passes the truck and its body on to the smooth follow at once, before a frame has
    // run.
    EXPECT_EQ(follow->target.get(), &truck.car->gameObject());
    EXPECT_EQ(follow->parentRigidbody.get(), truck.car->rigidbody());
    StepGameSeconds(4);
    EXPECT_TRUE(follow->enabled());
    EXPECT_NEAR(FlatDistance(cam->transform().position(), {0, 0, 50}), 12, 0.1f);

    rig->SetCameraMode(vehicle::VehicleCamera::Hood);
    Step(2);
    EXPECT_FALSE(follow->enabled());
    // Compared exactly, which works because the truck stands still; a moving one would need a
    // tolerance.
    EXPECT_EQ(cam->transform().position(), truck.car->transform().TransformPoint(rig->hoodOffset));

    rig->SetCameraMode(vehicle::VehicleCamera::Chase);
    Step();
    EXPECT_TRUE(follow->enabled());
    rig->isFollowing = false;
    Step();
    EXPECT_FALSE(follow->enabled());
    // Taken after the frame that switched the follow off, so any later movement counts as a
    // failure.
    const Vector3 held = cam->transform().position();
    Step(10);
    EXPECT_EQ(cam->transform().position(), held) << "not following: the camera stays";
}

}  // namespace
