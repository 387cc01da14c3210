// The game's rules on the vehicle kit's controls: the auto-brake after a level's finish and
// what the end of the race does to every truck of this client.
#include <string>

#include "RaceTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/race/VehicleRaceRules.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleSceneManager.h"

using engine::Vector3;

// Checks how the game's race rules override the vehicle kit's inputs once a race has been won or
// ended. The constructor sets up a level scene with the manager that brings the rules, the touch
// buttons and one registered player truck. Tests then set the shared flags in MConstants, run
// frames and read back the inputs the buttons or the truck ended up with. RollAt supplies the
// speed and direction that the auto-brake depends on.
class RaceRulesTest : public race_test::RaceTest {
protected:
    RaceRulesTest() {
        MConstants::CurrentGameMode = MConstants::LEVEL;
        levels = Create("LevelsManager")->AddComponent<LevelsManager>();  // brings the rules along
        buttons = Create("MobileButtons")->AddComponent<vehicle::MobileButtons>();
        player = Truck("Player");
        vehicle::VehicleSceneManager::Get()->RegisterPlayerVehicle(player, true);
        Step();
    }

    // A truck on four wheels, floating (no gravity) so its speed is what a test gives it.
    vehicle::CarController* Truck(const std::string& name, bool bot = false) {
        // The wheels and the optional AIController are attached before EndConstruction, so the
        // bracket spans the complete truck.
        scene().BeginConstruction();
        engine::GameObject* root = Create(name);
        auto* chassis = root->AddComponent<engine::BoxCollider>();
        chassis->setSize({2.5f, 1.8f, 6.4f});
        chassis->setCenter({0, 1.6f, 0});
        root->AddComponent<engine::Rigidbody>()->setUseGravity(false);
        auto* car = root->AddComponent<vehicle::CarController>();
        car->engineSoundClips[0] = engine::AudioClip::Create("Idle", 1);
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* w = Create("Wheel" + std::to_string(i), &root->transform());
            // Wheels 0 and 1 sit at the front (z 2.2) and steer, 2 and 3 at the rear; odd numbers
            // take the positive x side. Wheel 3, for example, lands at (1.1, 1.0, -2.2).
            w->transform().setLocalPosition({i % 2 ? 1.1f : -1.1f, 1.0f, i < 2 ? 2.2f : -2.2f});
            w->AddComponent<vehicle::CarWheel>()->steer = i < 2;
        }
        if (bot) root->AddComponent<vehicle::AIController>();
        scene().EndConstruction();
        return car;
    }

    // Gives the player's truck a velocity and runs one frame with it.
    void RollAt(const Vector3& velocity) {
        // The velocity is written anew on each call, because the frame before may have braked or
        // driven the truck away from the wanted speed.
        player->rigidbody()->setVelocity(velocity);
        player->rigidbody()->setAngularVelocity(Vector3::zero());
        Step();
    }

    LevelsManager* levels = nullptr;
    vehicle::MobileButtons* buttons = nullptr;
    vehicle::CarController* player = nullptr;
};

TEST_F(RaceRulesTest, EveryRaceSceneHasTheRules) {
    EXPECT_EQ(scene().FindObjectsOfType<VehicleRaceRules>().size(), 1u);
}

TEST_F(RaceRulesTest, AfterTheFinishTheTouchControlsBrakeWhileTheTruckRollsForwards) {
    buttons->SetGas(true);
    RollAt({0, 0, 10});
    RollAt({0, 0, 10});
    // Without a positive throttle here, the zeros expected after the finish would prove nothing.
    ASSERT_GT(buttons->inputs().throttle, 0) << "before the finish the gas drives";
    MConstants::isAutoBrakeEnabled = true;
    struct Case {
        Vector3 velocity;
        float brake;
    };
    // The gas stays pressed through every row, so the throttle must read 0 even where no brake is
    // applied. Only motion along the truck's forward axis counts, which is why 10 m/s sideways
    // leaves the brake at 0.
    for (Case c : {Case{{0, 0, 10}, 1},     // 36 km/h forwards
                   Case{{0, 0, 1.2f}, 0},   // 4.3 km/h: slow enough
                   Case{{0, 0, -10}, 0},    // rolling backwards
                   Case{{10, 0, 0}, 0}}) {  // sliding sideways
        RollAt(c.velocity);
        EXPECT_EQ(buttons->inputs().throttle, 0);
        EXPECT_EQ(buttons->inputs().brake, c.brake) << "velocity " << c.velocity.x << ", " << c.velocity.z;
    }
}

TEST_F(RaceRulesTest, AfterTheFinishTheKeyboardBrakesWhileTheTruckMoves) {
    engine::Input::SetAxisOverride("Vertical", 1);
    RollAt({0, 0, 10});
    EXPECT_EQ(player->appliedInputs().throttle, 1) << "before the finish the keys drive";
    MConstants::isAutoBrakeEnabled = true;
    RollAt({0, 0, 10});
    EXPECT_EQ(player->appliedInputs().throttle, 0);
    EXPECT_EQ(player->appliedInputs().brake, 1);
    // Unlike the touch buttons, whose throttle stays at 0 even at crawling speed, the keyboard
    // gets its full throttle back here.
    RollAt({0, 0, 1});  // 3.6 km/h
    EXPECT_EQ(player->appliedInputs().throttle, 1) << "slow enough: the keys are the player's again";
    // The override belongs to the static Input class and not to this fixture, so the test removes
    // it itself.
    engine::Input::ClearAxisOverride("Vertical");
}

TEST_F(RaceRulesTest, WhenTheRaceIsOverNobodyDrivesOnAndTheEnginesFallSilent) {
    vehicle::CarController* botCar = Truck("Bot", true);
    auto* bot = botCar->gameObject().GetComponent<vehicle::AIController>();
    Step();
    buttons->SetGas(true);
    Step(3);
    ASSERT_GT(buttons->inputs().throttle, 0);

    MConstants::isRaceOver = true;
    Step();
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(buttons->controlsEnabled());
    buttons->SetGas(true);  // a finger still on the pedal
    Step();
    EXPECT_EQ(buttons->inputs().throttle, 0);
    EXPECT_TRUE(bot->inBrakeZone()) << "every bot keeps to its brake-zone speed";
    // This truck is created while the flag is already set, so a rule applied only in the frame the
    // flag changes would miss it.
    auto* late = Truck("Late", true)->gameObject().GetComponent<vehicle::AIController>();
    Step();
    EXPECT_TRUE(late->inBrakeZone()) << "so does one that comes into play after the finish";
    // Both the kit's mute state and the audio source itself are checked, for the player's truck
    // and the bot's alike.
    for (vehicle::CarController* car : {player, botCar}) {
        EXPECT_TRUE(car->engineSoundsMuted());
        ASSERT_NE(car->engineSoundSource(0), nullptr);
        EXPECT_TRUE(car->engineSoundSource(0)->mute);
    }

    // A new start clears the flag: the bots and engines are given back.
    MConstants::isRaceOver = false;
    Step();
    EXPECT_FALSE(bot->inBrakeZone());
    EXPECT_FALSE(player->engineSoundsMuted());
    EXPECT_FALSE(botCar->engineSoundsMuted());
}
