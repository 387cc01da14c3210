// The nitro: pads on the track, the nitro button and its charges, the boost itself and the
// exhaust flames.
#include <cmath>

#include "tests/game/pickups/PickupFixture.h"

#include "engine/audio/AudioPlayLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Text.h"
#include "game/hud/HudMenuManager.h"
#include "game/match/DemoGameManagers.h"
#include "game/pickups/NitroCharges.h"
#include "game/pickups/NitroController.h"
#include "game/pickups/NosController.h"
#include "game/progress/PlayerDataController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using pickups_testing::PickupTest;
using vehicle::MobileButtons;

// Puts one local player truck, its chase camera and the mobile buttons into an offline room. Tests
// start a boost by pad or by button, then read it back from the buttons' startNitros flag and the
// car's top speed and nitro amount.
class NitroTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        // Points saved data at this fixture's temporary directory before any test creates a save.
        engine::Application::setPersistentDataPath(dataDir.path());
        JoinOfflineRoom();
        Create("VehicleSceneManager")->AddComponent<vehicle::VehicleSceneManager>();
        camera = Create("Camera")->AddComponent<vehicle::VehicleCamera>();
        buttons = Create("MobileButtons")->AddComponent<MobileButtons>();
        player = PlayerTruck({0, 0.3f, 0});
        // The truck and its position controller each carry their own local player flag, so both
        // are set.
        player->isLocalPlayer = true;
        player->gameObject().GetComponent<PlayerPositionController>()->isLocalPlayer = true;
        // A round base makes the boost easy to read: 100 plus 40 is 140.
        player->controllerV3->maxSpeed = 100;
        vehicle::VehicleSceneManager::Get()->RegisterPlayerVehicle(player->controllerV3.get());
        camera->SetTarget(player->controllerV3.get());
        Step(2);
    }
    void TearDown() override {
        // This hook is static and outlives the fixture; left in place, charges connected by one
        // test would still be there for the next.
        MobileButtons::nitroCharges = nullptr;
        PickupTest::TearDown();
    }

    // A trigger box 6 by 6 on the ground. Raising its centre by half its height makes it span 0 to
    // 1.6 above the pad's position, where a truck placed at 0.3 lies inside it.
    NitroController* Pad(const Vector3& at) {
        GameObject* pad = Create("NitroPad");
        pad->transform().setPosition(at);
        auto* box = pad->AddComponent<engine::BoxCollider>();
        box->setSize({6, 1.6f, 6});
        box->setCenter({0, 0.8f, 0});
        box->setIsTrigger(true);
        auto* nitro = pad->AddComponent<NitroController>();
        nitro->nitroInner = engine::Ref<GameObject>(Create("Charge", &pad->transform()));
        return nitro;
    }
    // The match manager, for its nitro sound only (switched off: no match runs).
    void NitroSoundOnTheManager() {
        scene().BeginConstruction();
        GameObject* o = Create("GameManager");
        auto* manager = o->AddComponent<DemoGameManagers>();
        manager->setEnabled(false);
        manager->audioSource = engine::Ref<engine::AudioSource>(o->AddComponent<engine::AudioSource>());
        manager->nitroSoundClip = engine::AudioClip::Create("Nitro", 1.5f);
        scene().EndConstruction();
        // Starts the sound counts from zero, so a test can expect exact numbers of plays.
        engine::AudioPlayLog::Clear();
    }
    vehicle::CarController* car() { return player->controllerV3.get(); }

    engine::TempDirectory dataDir{"gravelmaw-nitro"};
    vehicle::VehicleCamera* camera = nullptr;
    MobileButtons* buttons = nullptr;
    PlayerManager* player = nullptr;
};

TEST_F(NitroTest, APadBoostsOnlyTheLocalPlayerAndRestsTenSecondsAfterUse) {
    NitroSoundOnTheManager();
    NitroController* pad = Pad({0, 0, 60});
    PlayerManager* bot = BotAt({40, 0.3f, 0});
    PlayerManager* other = PlayerTruck({-40, 0.3f, 0});  // another player's truck, as far as the pad can tell
    Step(2);
    for (PlayerManager* passer : {bot, other}) {
        Teleport(passer, {0, 0.3f, 60});
        StepGameSeconds(0.3);
        // Each truck goes back to its own side before the next is tried, so the pad is free again.
        Teleport(passer, {passer == bot ? 40.0f : -40.0f, 0.3f, 0});
        Step();
    }
    EXPECT_TRUE(pad->isNitrosEnabled) << "bots and other players pass over it";
    EXPECT_FALSE(buttons->startNitros);

    Teleport(player, {0, 0.3f, 60});
    StepGameSeconds(0.2);
    EXPECT_TRUE(buttons->startNitros);
    EXPECT_FALSE(pad->isNitrosEnabled);
    EXPECT_FALSE(pad->nitroInner->activeSelf()) << "the pad shows empty";
    EXPECT_EQ(engine::AudioPlayLog::Count("Nitro"), 1u);

    // Off the pad and back on within its 10 seconds: nothing more.
    StepGameSeconds(5);  // the boost is spent by now (100 units at 25 a second)
    ASSERT_FALSE(buttons->startNitros);
    // Leaving the pad first makes the return a fresh entry into its trigger rather than a
    // continued stay.
    Teleport(player, {0, 0.3f, 0});
    Step();
    Teleport(player, {0, 0.3f, 60});
    // About 5.5 seconds after use: the boost is over but the pad is still resting, so neither the
    // flag nor the sound count may change.
    StepGameSeconds(0.3);
    EXPECT_FALSE(buttons->startNitros);
    EXPECT_EQ(engine::AudioPlayLog::Count("Nitro"), 1u);

    // Waits off the pad, so that the recharge can be seen before anything uses it up. With these 5
    // seconds roughly 10.5 have passed since the first use.
    Teleport(player, {0, 0.3f, 0});
    StepGameSeconds(5);
    EXPECT_TRUE(pad->isNitrosEnabled) << "recharged 10 s after use";
    EXPECT_TRUE(pad->nitroInner->activeSelf());
    Teleport(player, {0, 0.3f, 60});
    StepGameSeconds(0.2);
    EXPECT_TRUE(buttons->startNitros);
    EXPECT_EQ(engine::AudioPlayLog::Count("Nitro"), 2u);
}

TEST_F(NitroTest, TheNitroButtonSpendsASavedChargeAndWithoutOneChangesNothing) {
    NitroCharges::Connect();
    scene().BeginConstruction();
    auto* save = Create("Save")->AddComponent<PlayerDataController>();
    GameObject* hudObject = Create("HUD");
    auto* hud = hudObject->AddComponent<HudMenuManager>();
    hud->nitrosCount = engine::Ref<engine::Text>(Create("NitrosCount", &hudObject->transform())->AddComponent<engine::Text>());
    scene().EndConstruction();

    // Written straight into the save, so the HUD has to be refreshed by hand to show x0.
    save->playerData.NitrosCount = 0;
    hud->refreshContent();
    buttons->OnNosButton();
    Step(2);
    EXPECT_EQ(save->playerData.NitrosCount, 0);
    EXPECT_EQ(hud->nitrosCount->text, "x0");
    EXPECT_FALSE(buttons->startNitros);
    EXPECT_EQ(car()->nitroAmount, 0);
    EXPECT_FLOAT_EQ(car()->maxSpeed, 100);

    // No refresh by hand this time: the label can reach x1 only if spending the charge updates the
    // HUD itself.
    save->playerData.NitrosCount = 2;
    buttons->OnNosButton();
    EXPECT_EQ(save->playerData.NitrosCount, 1);
    EXPECT_EQ(hud->nitrosCount->text, "x1");
    EXPECT_TRUE(buttons->startNitros);
    // Checked without a frame in between, while the tank is still full; draining starts with the
    // next steps.
    EXPECT_FLOAT_EQ(car()->nitroAmount, 100);
}

TEST_F(NitroTest, ABoostRaisesTheTopSpeedByFortyUntilTheNitroIsSpent) {
    auto* flames = player->gameObject().AddComponent<NosController>();
    flames->nosParticles = engine::Ref<GameObject>(Create("Nos", &player->transform()));
    flames->defaultParticles = engine::Ref<GameObject>(Create("Flame", &player->transform()));
    Step(2);
    EXPECT_FALSE(flames->nosParticles->activeSelf());
    // Taken before the boost, as the reference for the camera dropping back and returning.
    const float normalDistance = camera->distance;

    // Starts a boost with no save in the scene and no charges connected, unlike OnNosButton in the
    // test above.
    buttons->AutoNosButton();
    StepGameSeconds(1);
    EXPECT_FLOAT_EQ(car()->maxSpeed, 140);
    // The buttons keep the truck's own top speed here during the boost, which is what it returns
    // to afterwards.
    EXPECT_FLOAT_EQ(buttons->vehicleMaxSpeed, 100);
    EXPECT_EQ(car()->appliedInputs().throttle, 1) << "flat out";
    EXPECT_EQ(car()->appliedInputs().boost, 5);
    EXPECT_TRUE(car()->isBoosting());
    EXPECT_TRUE(flames->nosParticles->activeSelf());
    EXPECT_TRUE(flames->defaultParticles->activeSelf());
    EXPECT_GT(camera->distance, normalDistance + 1.9f) << "the camera drops back 2 m";
    // One second at 25 units a second leaves about 75 of 100; the bound of 80 allows for a few
    // frames either way.
    EXPECT_LT(car()->nitroAmount, 80);

    // Together with the first second this makes 4.2, just past the 4 seconds a full tank lasts.
    StepGameSeconds(3.2);  // 100 units at 25 a second
    EXPECT_EQ(car()->nitroAmount, 0);
    EXPECT_FALSE(buttons->startNitros);
    EXPECT_FLOAT_EQ(car()->maxSpeed, 100);
    EXPECT_EQ(car()->boostInput, 1);
    EXPECT_FALSE(flames->nosParticles->activeSelf());
    // The camera eases back rather than jumping, so it gets time to settle and a small tolerance.
    StepGameSeconds(3);
    EXPECT_NEAR(camera->distance, normalDistance, 0.05f) << "and comes back in";
}

// Covers two ways of cutting a boost short, disabling the component and locking the controls. Both
// are checked without a frame in between, so the top speed has to be restored within the call
// itself.
TEST_F(NitroTest, ControlsSwitchedOffMidBoostGiveTheTruckItsOwnTopSpeedBack) {
    buttons->AutoNosButton();
    StepGameSeconds(0.5);
    ASSERT_FLOAT_EQ(car()->maxSpeed, 140);
    buttons->setEnabled(false);
    EXPECT_FLOAT_EQ(car()->maxSpeed, 100);
    EXPECT_FALSE(buttons->startNitros);
    buttons->setEnabled(true);
    // A second boost also shows that the first interruption left the buttons able to start again;
    // it must raise the speed from 100, not from a leftover 140.
    buttons->AutoNosButton();
    StepGameSeconds(0.5);
    buttons->disableControlles();
    EXPECT_FLOAT_EQ(car()->maxSpeed, 100) << "the start countdown's lock as well";
}

}  // namespace
