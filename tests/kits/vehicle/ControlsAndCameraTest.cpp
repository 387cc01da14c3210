/*
 * Drives the player's truck through the touch controls, the keyboard axis and an autopilot, and
 * checks what reaches the truck, then exercises the chase camera and the vehicle spawner. Inputs
 * are set once and stay held while simulated time passes, so each test reads the result after a
 * number of steps. Modifiers subscribed on the controls or on the truck change the driver's inputs
 * before they take effect. VehicleSceneManager ties the parts together by naming the active player
 * truck and camera.
 */
#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "kits/vehicle/DriverCharacter.h"
#include "kits/vehicle/HoodViewReceiver.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/PlayerVehicleSpawner.h"
#include "kits/vehicle/VehicleCamera.h"

using engine::Vector3;
using namespace vehicle;
using vehicle::testing::MakeStadium;
using vehicle::testing::MakeTruck;
using vehicle::testing::VehicleTest;

namespace {
// Stands in for the game's hood manager: writes down what the camera told it.
class HoodLog : public engine::Component, public HoodViewReceiver {
public:
    // Kept in call order, so a test can compare the whole sequence and notice an extra call as
    // well as a missing one.
    std::vector<std::string> calls;
    void showHoodCamera() override { calls.push_back("show"); }
    void HideHoodCamera() override { calls.push_back("hide"); }
};
// Stands in for the engine camera that draws the picture.
class Lens : public engine::Component {};
}  // namespace

// All three steering sources are fed from the start and the right button is never released, so
// each mode also has to ignore the sources that are not its own.
TEST_F(VehicleTest, TouchControlsFollowTheControlModeAndTheGameCanOverrideThem) {
    CarController* car = PlayerTruck();
    auto* buttons = Create("Controls")->AddComponent<MobileButtons>();
    buttons->SetRight(true);
    buttons->SetTilt(-0.3f);
    buttons->SetSteeringWheelAngle(135);
    Seconds(0.5f);
    EXPECT_TRUE(buttons->showsSteerButtons());
    EXPECT_FLOAT_EQ(buttons->inputs().steer, 1);

    VehicleSettings::Instance().setMobileController(1);  // tilt
    buttons->SetTilt(-0.3f);
    Step();
    EXPECT_TRUE(buttons->usesTilt());
    EXPECT_NEAR(buttons->inputs().steer, -0.3f * buttons->tiltSensitivity, 1e-5);

    VehicleSettings::Instance().setMobileController(2);  // steering wheel
    buttons->SetSteeringWheelAngle(135);
    Step();
    EXPECT_TRUE(buttons->showsSteeringWheel());
    // 135 degrees of wheel give half of full steering.
    EXPECT_NEAR(buttons->inputs().steer, 0.5f, 1e-5);

    // A game addition that takes the gas away whatever the player presses.
    buttons->SetGas(true);
    // The modifier gets the inputs after the pressed gas has been gathered, so its zero wins over
    // SetGas(true).
    buttons->inputModifiers.Subscribe([](MobileButtons&, DriverInputs& in) { in.throttle = 0; });
    Seconds(1);
    EXPECT_EQ(car->throttleInput(), 0);
    EXPECT_LT(car->speed(), 2);

    // Switched off, the controls drive nothing.
    buttons->inputModifiers.Clear();
    // The modifier was cleared first, so that if the truck still stands after this, the disabled
    // component is the cause.
    buttons->setEnabled(false);
    buttons->SetGas(true);
    Seconds(1);
    EXPECT_LT(car->speed(), 2);
}

// Nothing presses the gas here: firing the boost is enough to drain the tank. A boost input of 1
// is the neutral value, and anything above it means the boost is on.
TEST_F(VehicleTest, OneNitroBoostRunsUntilTheTankIsEmpty) {
    CarController* car = PlayerTruck();
    auto* buttons = Create("Controls")->AddComponent<MobileButtons>();
    car->nitroAmount = 30;
    buttons->FireNitroBoost();
    Step();
    EXPECT_GT(buttons->inputs().boost, 1);
    Seconds(1.5f);  // 30 units at 25 a second
    EXPECT_EQ(car->nitroAmount, 0);
    Step();
    EXPECT_FALSE(buttons->boostRunning());
    EXPECT_EQ(buttons->inputs().boost, 1);
}

TEST_F(VehicleTest, KeyboardModifiersSeeThePlayersInputs) {
    CarController* car = PlayerTruck();
    engine::Input::SetAxisOverride("Vertical", 1);
    Seconds(2);
    ASSERT_GT(car->speed(), 10);
    // The game's auto-brake: over 5 km/h no throttle and full brake.
    car->playerInputModifiers.Subscribe([](CarController& c, DriverInputs& in) {
        // The gas axis stays at 1 throughout. Below 5 km/h the modifier lets it through again, so
        // the truck hovers around the threshold instead of stopping, and the check allows 1 km/h
        // above it.
        if (c.speed() > 5) {
            in.throttle = 0;
            in.brake = 1;
        }
    });
    Seconds(3);
    EXPECT_LT(car->speed(), 6);
}

// Both trucks follow the same track under an AIController and get the same modifier. The
// difference is that one of them is the player's, and that alone decides whether
// playerInputModifiers are applied.
TEST_F(VehicleTest, AnAutopilotOnThePlayersTruckKeepsToTheSameModifiers) {
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    CarController* car = PlayerTruck();
    auto* autopilot = car->gameObject().AddComponent<AIController>();
    autopilot->waypointsContainer = track;
    CarController* bot = MakeTruck(scene(), "Bot", {6, 0.3f, 0}, 0, 120, true);
    bot->gameObject().GetComponent<AIController>()->waypointsContainer = track;
    Seconds(3);
    // Both must be well above 5 km/h before the modifier is added, or a low speed later on would
    // prove nothing.
    ASSERT_GT(car->speed(), 20);
    auto autoBrake = [](CarController& c, DriverInputs& in) {
        if (c.speed() > 5) {
            in.throttle = 0;
            in.brake = 1;
        }
    };
    car->playerInputModifiers.Subscribe(autoBrake);
    bot->playerInputModifiers.Subscribe(autoBrake);
    Seconds(3);
    EXPECT_LT(car->speed(), 6) << "the player's truck brakes whoever drives it";
    EXPECT_GT(bot->speed(), 20) << "a bot is not the player";
}

TEST_F(VehicleTest, CameraChasesCyclesItsViewsAndTellsTheHood) {
    CarController* car = PlayerTruck();
    auto* hood = car->gameObject().AddComponent<HoodLog>();
    auto* driver = car->gameObject().AddComponent<DriverCharacter>();
    engine::GameObject* rig = Create("Camera");
    auto* lens = rig->AddComponent<Lens>();
    auto* camera = rig->AddComponent<VehicleCamera>();
    camera->camera = lens;
    // The camera has made itself the active one before any target is set.
    EXPECT_EQ(VehicleSceneManager::Get()->activePlayerCamera.get(), camera);
    camera->SetTarget(car);
    Seconds(1);

    // Chase: behind the truck and above it, looking at it.
    Vector3 back = car->transform().position() - rig->transform().position();
    // The distance setting is compared with the horizontal gap alone; height is checked separately
    // below.
    EXPECT_NEAR(std::sqrt(back.x * back.x + back.z * back.z), camera->distance, 1.0f);
    EXPECT_GT(back.z, 0);
    EXPECT_GT(rig->transform().position().y, car->transform().position().y + 2);

    // Four changes go once round the views: the first leads to Hood, the next two to other views
    // and the fourth back to Chase.
    camera->ChangeCamera();
    EXPECT_EQ(camera->cameraMode(), VehicleCamera::Hood);
    driver->enabledAnimator = true;
    camera->ChangeCamera();
    camera->ChangeCamera();
    camera->ChangeCamera();
    EXPECT_EQ(camera->cameraMode(), VehicleCamera::Chase);
    // One call per change: show on entering Hood, hide on entering each other view, even when the
    // hood was hidden already. SetTarget adds none.
    EXPECT_EQ(hood->calls, (std::vector<std::string>{"show", "hide", "hide", "hide"}));

    // Stop following: the camera stays put while the truck drives off.
    camera->isFollowing = false;
    Vector3 parked = rig->transform().position();
    engine::Input::SetAxisOverride("Vertical", 1);
    Seconds(2);
    // Exact equality is meant: a camera that no longer follows must not drift at all.
    EXPECT_EQ(rig->transform().position(), parked);
    EXPECT_NE(driver->steerPose(), 2);  // the figure animates without trouble

    camera->setCameraEnabled(false);
    // Disabling acts on the component assigned to the camera field, here the lens, so that is
    // where the state is read.
    EXPECT_FALSE(lens->enabled());
    camera->setCameraEnabled(true);
    EXPECT_TRUE(lens->enabled());
}

TEST_F(VehicleTest, SpawnerReplacesThePlayersTruckAndPointsTheCamera) {
    engine::Prefabs::Register("Test Truck", [](engine::GameObject& root) { vehicle::testing::BuildTruck(root); });
    auto* camera = Create("Camera")->AddComponent<VehicleCamera>();
    auto* spawner = Create("Spawner")->AddComponent<PlayerVehicleSpawner>();
    spawner->selectableVehicles = {"Missing", "Test Truck"};
    // The list has two entries, so 2 is just past the end and is refused.
    EXPECT_FALSE(spawner->Select(2));
    ASSERT_TRUE(spawner->Select(1));

    // Tilted start: only the heading is kept.
    CarController* first =
        spawner->Spawn({10, 0.3f, 5}, engine::Quaternion::Euler(20, 90, 10));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlayerVehicle());
    EXPECT_TRUE(first->canControl);
    EXPECT_EQ(camera->target(), first);
    // From Euler(20, 90, 10) the 90 degree yaw survives, which turns forward to world +x, while
    // pitch and roll are dropped so that up is vertical.
    EXPECT_NEAR(first->transform().up().y, 1, 1e-4);
    EXPECT_NEAR(first->transform().forward().x, 1, 1e-4);
    Seconds(1);

    // A second spawn takes the first truck's place and removes it.
    Vector3 where = first->transform().position();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The step
    // after the spawn gives the removal time to happen.
    engine::Ref<CarController> old = first;
    CarController* second = spawner->Spawn({-50, 0, -50}, engine::Quaternion::identity());
    Step();
    EXPECT_FALSE(old);
    // The position passed to the second Spawn is overruled by the place of the truck it replaces.
    EXPECT_LT(Vector3::Distance(second->transform().position(), where), 0.5f);
    EXPECT_EQ(VehicleSceneManager::Get()->activePlayerVehicle.get(), second);

    // Selecting a name with no registered prefab is possible; the failure shows in Spawn, which
    // returns null.
    spawner->Select(0);
    EXPECT_EQ(spawner->Spawn({}, engine::Quaternion::identity()), nullptr);
}
