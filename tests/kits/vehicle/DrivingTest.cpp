/*
 * Drives whole trucks in the simulated scene and checks what a player would notice: speed,
 * turning, boost, locked controls, skid marks and engine sound. Axis overrides and pressed buttons
 * stay in force until changed, so the order of setting them and letting time pass is part of each
 * test. Where an effect is hard to judge on its own, the same launch is run again under other
 * conditions and the speeds are compared.
 */
#include <cmath>

#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/SkidmarksManager.h"

using engine::Input;
using engine::Vector3;
using namespace vehicle;
using vehicle::testing::MakeTruck;
using vehicle::testing::VehicleTest;

TEST_F(VehicleTest, PlayerTruckReachesItsMaximumSpeedAndTurns) {
    CarController* car = PlayerTruck({0, 0.3f, 0}, 0, 70);
    Input::SetAxisOverride("Vertical", 1);
    Seconds(9);
    // For a limit of 70 the accepted band is 65.1 to 71.4 km/h.
    EXPECT_GT(car->speed(), 70 * 0.93f);
    EXPECT_LT(car->speed(), 70 * 1.02f);
    EXPECT_LT(std::fabs(car->transform().position().x), 1.5f);  // straight on

    float before = Heading(car);
    Input::SetAxisOverride("Horizontal", -1);
    Seconds(3);
    // Headings wrap round, so a plain subtraction would fail: turning left from 0 to 300 degrees
    // has to count as -60, not +300.
    float turned = engine::Mathf::DeltaAngle(before, Heading(car));
    EXPECT_LT(turned, -60);  // a left turn
    EXPECT_GT(car->transform().up().y, 0.9f);
}

TEST_F(VehicleTest, WithoutControlTheTruckIgnoresItsDriver) {
    CarController* car = PlayerTruck();
    car->canControl = false;
    Input::SetAxisOverride("Vertical", 1);
    Seconds(2);
    EXPECT_LT(car->speed(), 1);
    EXPECT_EQ(car->throttleInput(), 0);
    // The axis is still held from before, so the truck must pick it up as soon as control returns.
    car->canControl = true;
    Seconds(2);
    EXPECT_GT(car->speed(), 15);
}

TEST_F(VehicleTest, ABoostDrainsTheNitroAndEnds) {
    auto* buttons = Create("Controls")->AddComponent<MobileButtons>();
    // The same launch twice, with and without a full tank: the speed after 2 s of gas.
    auto launch = [&](float x, bool nitro) {
        CarController* car = PlayerTruck({x, 0.3f, 0});
        // One second without gas lets the truck settle on its wheels, so both launches start from
        // rest.
        Seconds(1);
        car->nitroAmount = nitro ? 100.0f : 0.0f;
        car->boostInput = nitro ? 5.0f : 1.0f;
        buttons->SetGas(true);
        bool boosted = false;
        for (int i = 0; i < 100; ++i) {
            Step();
            boosted = boosted || car->isBoosting();
        }
        EXPECT_EQ(boosted, nitro);
        return car;
    };
    CarController* boosted = launch(0, true);
    // Read now, because the boosted truck runs on below and the plain one is measured after 2 s of
    // gas.
    float boostedSpeed = boosted->speed();
    EXPECT_NEAR(boosted->nitroAmount, 100 - 25 * 2, 3);  // used while the boost input is raised
    // The tank holds about 50 units here, which last 2 s at 25 a second, so 2.5 s empties it.
    // boostInput is still raised, and isBoosting must turn false all the same.
    Seconds(2.5f);
    EXPECT_EQ(boosted->nitroAmount, 0);
    EXPECT_FALSE(boosted->isBoosting());
    // Released so that the next truck does not get gas during its settling second.
    buttons->SetGas(false);

    CarController* plain = launch(30, false);
    EXPECT_GT(boostedSpeed, plain->speed() + 5);
}

TEST_F(VehicleTest, TheBoostReachesAnAutopilotedPlayerTruckAndShowsOnOtherClientsCopies) {
    // The player's truck with a driver at the wheel (an autopilot) still boosts.
    CarController* car = PlayerTruck({0, 0.3f, 0});
    car->gameObject().AddComponent<AIController>();
    Seconds(0.5f);
    car->nitroAmount = 100;
    car->boostInput = 5;
    Seconds(1);
    EXPECT_TRUE(car->isBoosting());
    EXPECT_NEAR(car->nitroAmount, 75, 3);
    // Another client's truck shows its owner's boost but burns nothing here.
    CarController* copy = MakeTruck(scene(), "Copy", {20, 0.3f, 0}, 0, 120);
    copy->nitroAmount = 100;
    DriverInputs shown;
    shown.boost = 5;
    // A remote truck applies the inputs handed to it, so the boost can be shown without drawing on
    // the local tank.
    copy->SetRemote(true, shown);
    Seconds(0.5f);
    EXPECT_EQ(copy->appliedInputs().boost, 5);
    EXPECT_FALSE(copy->isBoosting());
    EXPECT_EQ(copy->nitroAmount, 100);
}

TEST_F(VehicleTest, LockedControlsStopThePlayersInputs) {
    CarController* car = PlayerTruck();
    auto* buttons = Create("Controls")->AddComponent<MobileButtons>();
    buttons->disableControlles();
    buttons->SetGas(true);
    Input::SetAxisOverride("Vertical", 1);
    Seconds(2);
    EXPECT_LT(car->speed(), 1);
    // Locking the controls works through the truck's canControl, which is why the keyboard axis is
    // cut off as well as the touch gas.
    EXPECT_FALSE(car->canControl);

    buttons->enableControlles();
    Input::ClearAxisOverride("Vertical");
    buttons->SetGas(true);
    Seconds(2);
    EXPECT_TRUE(car->canControl);
    EXPECT_GT(car->speed(), 15);  // on the touch gas alone
}

TEST_F(VehicleTest, SlidingWheelsReportSlipAndLeaveMarks) {
    auto* marks = Create("Skidmarks")->AddComponent<SkidmarksManager>();
    CarController* car = PlayerTruck();
    Input::SetAxisOverride("Vertical", 0.6f);
    Seconds(4);
    // Easing off the gas for half a second brings the drive slip down before the wheels are
    // checked for quiet rolling.
    Input::SetAxisOverride("Vertical", 0.15f);
    Seconds(0.5f);
    for (CarWheel* w : car->wheels()) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(std::fabs(hit.forwardSlip), 0.5f);
        EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.25f);
        EXPECT_NEAR(hit.point.y, 0, 0.05f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    }
    // Counted only now, as marks left while pulling away must not pass for marks of the slide.
    int marksBefore = marks->markCount();

    // Handbrake and full lock at speed: the rear wheels lock and the truck slides.
    Input::SetAxisOverride("Vertical", 0);
    Input::SetAxisOverride("Horizontal", 1);
    Input::FeedKey(engine::KeyCode::LeftControl, true);
    bool rearLocked = false, sideways = false;
    for (int i = 0; i < 80; ++i) {
        Step();
        WheelHit hit;
        // Wheel 2 is a rear one, held by the handbrake. A wheel off the ground has no hit and is
        // skipped for that step.
        if (car->wheels()[2]->GetGroundHit(hit)) {
            // A locked wheel turns slower than the road passes, which gives negative forward slip.
            // Both flags remember a single step, since the peaks need not coincide. The limits are
            // the ones that quiet driving had to stay under.
            rearLocked = rearLocked || hit.forwardSlip < -0.5f;
            sideways = sideways || std::fabs(hit.sidewaysSlip) > 0.25f;
        }
    }
    EXPECT_TRUE(rearLocked);
    EXPECT_TRUE(sideways);
    EXPECT_GT(marks->markCount(), marksBefore + 10);
    EXPECT_GT(marks->mesh().quadCount(), 5);
}

TEST_F(VehicleTest, EngineSoundFollowsTheRevsUntilMuted) {
    CarController* car = nullptr;
    scene().BeginConstruction();
    engine::GameObject* root = Create("Sounding");
    root->transform().setPosition({0, 0.3f, 0});
    vehicle::testing::BuildTruck(*root);
    car = root->GetComponent<CarController>();
    // The clips are assigned before EndConstruction, so the truck has them by the time its
    // construction is finished.
    for (int i = 0; i < 4; ++i) car->engineSoundClips[static_cast<size_t>(i)] = engine::AudioClip::Create("layer", 2);
    scene().EndConstruction();
    // Built by hand instead of through PlayerTruck, the truck has to be registered before the
    // player's axis drives it.
    VehicleSceneManager::Get()->RegisterPlayerVehicle(car);
    Seconds(1);
    auto idle = car->engineSound();
    EXPECT_GT(idle[EngineSoundModel::Idle].volume, idle[EngineSoundModel::High].volume);

    Input::SetAxisOverride("Vertical", 1);
    float peakHigh = 0;
    for (int i = 0; i < 200; ++i) {
        Step();
        // The peak over 4 s is kept because revs drop at every upshift, and the last step could
        // fall just after one.
        peakHigh = std::max(peakHigh, car->engineSound()[EngineSoundModel::High].volume);
    }
    EXPECT_GT(peakHigh, 0.3f);
    ASSERT_NE(car->engineSoundSource(EngineSoundModel::Low), nullptr);
    EXPECT_TRUE(car->engineSoundSource(EngineSoundModel::Low)->isPlaying());
    EXPECT_FLOAT_EQ(car->engineSoundSource(EngineSoundModel::Low)->pitch(), car->engineSound()[EngineSoundModel::Low].pitch);

    car->SetEngineSoundsMuted(true);
    // A copy taken right after muting. The gas is still held for the next second, so an unchanged
    // pitch shows that the sound model has stopped following the revs.
    auto frozen = car->engineSound();
    Seconds(1);
    EXPECT_EQ(car->engineSound()[EngineSoundModel::Medium].pitch, frozen[EngineSoundModel::Medium].pitch);
    EXPECT_TRUE(car->engineSoundSource(EngineSoundModel::Idle)->mute);
}

// A truck geared for a higher top speed pulls less in every gear; with an engine grown in
// proportion to its top speed it pulls away as hard as before.
TEST_F(VehicleTest, ATruckGearedHigherNeedsTheEngineForItsSpeed) {
    // Held through all three launches, so each truck pulls away from its first step and has the
    // same 4 s.
    Input::SetAxisOverride("Vertical", 1);
    auto launch = [&](float x, float maxSpeed, float torque) {
        CarController* car = PlayerTruck({x, 0.3f, 0}, 0, maxSpeed);
        car->setup.engineTorque = torque;
        Seconds(4);
        return car->speed();
    };
    const float standard = TruckSetup{}.engineTorque;
    const float plain = launch(0, 120, standard);
    const float tall = launch(30, 190, standard);
    // 190 / 120 gives about 1.58 times the standard torque, matching the ratio of the top speeds.
    const float grown = launch(60, 190, standard * 190 / 120);
    Input::ClearAxisOverride("Vertical");
    EXPECT_LT(tall, plain * 0.95f) << "the longer gearing alone";
    EXPECT_GT(grown, plain * 0.98f);
}
