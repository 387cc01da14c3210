// The garage as the menu scene builds it: the truck hall with its camera behind the garage
// screen, the display trucks on the bay and their drive-off over the marked floor, buying
// through the popups' buttons, and the truck chosen there driving the next match with its
// saved stats, an upgraded one measurably faster on a straight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/GarageData.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiNavigator.h"
#include "game/core/ProcessStart.h"
#include "game/core/TruckStats.h"
#include "game/core/VehicleKit.h"
#include "game/match/VehicleSpawner.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/VehicleMenuManager.h"
#include "game/presentation/DisplayTruckAnimator.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "game/services/AdsManager.h"
#include "kits/ads/AdSettings.h"
#include "kits/rooms/RoomService.h"
#include "tests/content/MenuWorld.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/SkidmarksManager.h"

using engine::GameObject;
using engine::Vector3;
using M = MenuNames;
using S = SubMenuNames;

namespace {

// Loads the menu scene, presses its buttons by name and checks what follows in the garage, the
// player's record, the save file and the next race. Time moves only when a test ticks the engine:
// Press runs one frame after a button, and Seconds runs frames until the engine's clock has moved
// on. SetUp keeps raw pointers to the menu and garage controllers of the scene it loaded, so the
// tests that go on to another scene work from there through Press, Record and fresh lookups. The
// last test leaves the garage for a bare straight and times the same truck before and after an
// upgrade.
class GarageScene : public content_testing::MenuWorld {
protected:
    GarageScene() : MenuWorld(11, "gravelmaw-garage-scene") {}
    void SetUp() override {
        MenuWorld::SetUp();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        // The lookups below come after these frames, because the controllers belong to the scene
        // that was just asked for.
        Step(2);
        menu = MainMenuManager::Instance.get();
        ASSERT_NE(menu, nullptr);
        garage = engine::CurrentScene().FindObjectOfType<VehicleMenuManager>(true);
        ASSERT_NE(garage, nullptr);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // Waits on the engine's clock, not the wall clock, and in whole frames, so it can run over by
    // part of a frame. At 1/60 s a frame, Seconds(0.5) takes about 30 ticks.
    static void Seconds(double s) {
        const double until = engine::Time::timeAsDouble() + s;
        while (engine::Time::timeAsDouble() < until) Step();
    }
    // The ASSERT returns from this helper alone: after a missing button the test is marked failed
    // but carries on with its next line.
    static void Press(const char* name) {
        ASSERT_NE(engine::UiNavigator::PressByName(name), nullptr) << name;
        Step();
    }
    // Gives null when no truck is active. With two active it reports a failure and returns the
    // later one; it uses EXPECT because an ASSERT cannot stand in a function that returns a value.
    GameObject* ShownTruck() const {
        GameObject* shown = nullptr;
        for (auto& truck : garage->GarageCars)
            if (truck->activeInHierarchy()) {
                EXPECT_EQ(shown, nullptr) << "one truck at a time";
                shown = truck.get();
            }
        return shown;
    }
    // A reference to the live record, so a value needed for a before-and-after comparison has to
    // be copied out first, as the video test does with the gold.
    static PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }

    MainMenuManager* menu = nullptr;
    VehicleMenuManager* garage = nullptr;
};

TEST_F(GarageScene, TheHallShowsBehindTheGarageWithATruckOnTheBayThatDrivesOffOverTheFloor) {
    for (const auto& line : engine::LogSink::texts()) EXPECT_EQ(line.find("interface:"), std::string::npos) << line;
    ASSERT_EQ(garage->GarageCars.size(), content::kGarageTrucks.size());
    ASSERT_TRUE(garage->target);
    // The hall is reached as the parent of the first truck; a truck without a parent gives null,
    // which the next line turns into a failure.
    GameObject* hall = garage->GarageCars[0]->transform().parent() ? &garage->GarageCars[0]->transform().parent()->gameObject() : nullptr;
    ASSERT_NE(hall, nullptr);
    EXPECT_FALSE(hall->activeSelf()) << "not behind the main menu";
    // Remembered to compare at the end: closing the garage has to bring back this very camera.
    engine::Camera* yard = engine::Camera::shown();
    ASSERT_NE(yard, nullptr);

    Press("DriveButton");
    EXPECT_TRUE(hall->activeSelf());
    ASSERT_NE(engine::Camera::shown(), nullptr);
    EXPECT_EQ(engine::Camera::shown()->gameObject().name, "GarageCamera");
    GameObject* first = ShownTruck();
    ASSERT_EQ(first, garage->GarageCars[0].get());
    auto* animator = first->GetComponent<DisplayTruckAnimator>();
    EXPECT_TRUE(animator->rollingIn());
    // it rolls in and stands on its wheels on the bay
    Seconds(2);
    EXPECT_FALSE(animator->rollingIn());
    // The truck is moved by physics and comes to rest near the parking position rather than
    // exactly on it, hence a tolerance of 0.15 units.
    EXPECT_LT(Vector3::Distance(first->transform().position(), VehicleMenuManager::kParkingPosition), 0.15f);
    auto* car = first->GetComponent<vehicle::CarController>();
    for (vehicle::CarWheel* wheel : car->wheels()) {
        vehicle::WheelHit hit;
        EXPECT_TRUE(wheel->GetGroundHit(hit)) << wheel->gameObject().name;
    }
    EXPECT_EQ(first->tag, "Untagged") << "a display truck, not the player's";

    // standing, it marks nothing; driving off, every wheel marks the floor
    auto* marks = engine::CurrentScene().FindObjectOfType<vehicle::SkidmarksManager>();
    ASSERT_NE(marks, nullptr);
    // Counted after the roll-in, so that marks left on the way to the bay do not disturb the
    // comparison a second later.
    const int parked = marks->markCount();
    Seconds(1);
    EXPECT_EQ(marks->markCount(), parked);
    // Measured before the button is pressed; the drive-off is judged by how much this distance to
    // the target shrinks.
    const float gap = Vector3::Distance(first->transform().position(), garage->target->transform().position());
    Press("NextCarButton");
    // currentCar counts from 1 and GarageCars from 0, so currentCar 2 is GarageCars[1].
    EXPECT_EQ(garage->currentCar, 2);
    Seconds(0.5);
    EXPECT_LT(Vector3::Distance(first->transform().position(), garage->target->transform().position()), gap - 5);
    // More than ten new marks for each of the four wheels within half a second: from 12 parked
    // marks the count has to pass 52.
    EXPECT_GT(marks->markCount(), parked + 4 * 10);
    Seconds(2);
    // By now the old truck has left and been switched off, so ShownTruck finds a single active
    // truck. Asked during the drive-off, it could meet two and fail.
    EXPECT_EQ(ShownTruck(), garage->GarageCars[1].get());
    EXPECT_FALSE(first->activeSelf());

    // back to the main menu: the hall goes, the yard's camera is seen again
    Press("BackButton");
    EXPECT_EQ(menu->currentMenuName, M::MAIN_MENU);
    EXPECT_FALSE(hall->activeSelf());
    EXPECT_EQ(engine::Camera::shown(), yard);
}

TEST_F(GarageScene, TheTruckBoughtAndUpgradedInTheGarageDrivesTheNextRaceWithItsStats) {
    for (int i = 0; i < 51; ++i) engine::UiNavigator::PressByName("VersionButton");  // 50000 gold and cash
    Step();
    Press("DriveButton");
    Seconds(1.6);
    Press("NextCarButton");  // the second truck, locked
    Press("BuyButton");
    ASSERT_EQ(menu->currentSubMenu, S::CAR_UNLOCK_POPUP);
    Press("UnlockConfirmButton");
    EXPECT_FALSE(menu->isSubMenuVisible) << "the confirmation closes";
    Press("UpgradeButton");
    ASSERT_EQ(menu->currentSubMenu, S::CAR_UPGRADE_POPUP);
    Press("UpgradeConfirmButton");
    const content::GarageTruck& brute = content::kGarageTrucks[1];
    // Taken from the live record after both purchases. The second truck of the price table is the
    // second entry of CarsList, so index 1 serves for both.
    const PlayerCar& bought = Record().CarsList[1];
    EXPECT_FALSE(bought.isLocked);
    EXPECT_EQ(bought.UpgradeLevel, 1);
    // Unlocking is paid in gold and upgrading in cash, so a price taken from the wrong purse shows
    // up in one of these two lines.
    EXPECT_EQ(Record().PlayerGold, 50000 - brute.unlockPrice);
    EXPECT_EQ(Record().PlayerCash, 50000 - brute.upgradePrice);
    // Read back from disk, because the record in memory would look right even if the purchases had
    // never been saved.
    auto file = SaveFile::Read(PlayerDataController::Instance->savePath());
    std::string error;
    auto saved = PlayerDataSerializer::Deserialize(file.bytes, error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->CarsList[1], bought);
    // The saved selection counts from 1 as well: 2 stands for CarsList[1], the truck that should
    // turn up in the race.
    EXPECT_EQ(saved->CurrentSelectedVehicle, 2);

    Press("RaceButton");
    Press("SingleRaceButton");
    Press("Arena1");
    // Gives the scene change at most 600 frames, so a race that never loads ends in the failed
    // ASSERT below and not in an endless loop.
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveSceneName() != "StadiumRaceTrack"; ++i) Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    // The player's truck can appear some frames after the scene does, so it gets a wait of its own
    // with the same limit.
    for (int i = 0; i < 600 && !VehicleKit::PlayerVehicleObject(); ++i) Step();
    GameObject* truck = VehicleKit::PlayerVehicleObject();
    ASSERT_NE(truck, nullptr);
    auto* car = truck->GetComponent<vehicle::CarController>();
    // One upgrade raises the top speed by a tenth: a table speed of 200 would have to arrive as
    // 220.
    EXPECT_FLOAT_EQ(car->maxSpeed, brute.speed * 1.1f);
    // The expected values come from the record through TruckStats, so these lines show that the
    // saved stats reach the car, not that the conversion formulas are right.
    EXPECT_FLOAT_EQ(car->setup.engineTorque, TruckStats::EngineTorque(bought.Acceleration));
    EXPECT_FLOAT_EQ(car->setup.tireGrip, TruckStats::TyreGrip(bought.Control));
    EXPECT_FLOAT_EQ(car->setup.nitroPower, TruckStats::NitroPower(bought.N2O));
    EXPECT_EQ(car->wheels().size(), 4u);
}

TEST_F(GarageScene, TheGaragesVideoPaysFiftyGoldThroughTheRewardPopup) {
    ASSERT_TRUE(AdsManager::instance) << "the menu made the advert manager";
    Step(60);  // the networks' first adverts load
    Press("DriveButton");
    // Leaves the nitro flag standing, so that a gold video which failed to replace the earlier
    // reward would pay out nitro and fail below.
    AdsManager::isAddNitros = true;  // a nitro video came before
    const int gold = Record().PlayerGold;
    Press("GoldVideoButton");
    Step(2);
    ASSERT_EQ(menu->currentSubMenu, S::CONGRATS_POPUP) << "the video was watched";
    // Watching alone pays nothing yet; the gold arrives when the popup's button is pressed.
    EXPECT_EQ(Record().PlayerGold, gold);
    Press("CollectButton");
    EXPECT_EQ(Record().PlayerGold, gold + 50) << "gold, not nitro";
    EXPECT_EQ(menu->PlayerGoldText->text, std::to_string(gold + 50));
    EXPECT_EQ(menu->currentMenuName, M::VEHICLE_MENU) << "still in the garage";
}

// A flat run-up long enough for a truck's top speed, and the spawner of the match scenes.
void buildStraight(engine::Scene& scene) {
    GameObject* ground = scene.CreateGameObject("Ground");
    // The box is 2 high and centred at -1, so its top lies at height 0. Along z it reaches from
    // -100 to 3100; 30 s at a steady 200 km/h would cover about 1670 m of that.
    ground->transform().setPosition({0, -1, 1500});
    ground->AddComponent<engine::BoxCollider>()->setSize({60, 2, 3200});
    auto* spawner = scene.CreateGameObject("VehicleSpawner")->AddComponent<VehicleSpawner>();
    for (const content::GarageTruck& t : content::kGarageTrucks) spawner->selectableVehicles.push_back(t.name);
}

// zeroToHundred stays at -1 when the run never gets to 100 km/h. Callers have to check that it is
// above 0 first, or a failed run would count as the quickest.
struct StraightRun {
    float zeroToHundred = -1;  // seconds
    float topSpeed = 0;        // km/h after the run
};

// The selected truck from a standing start at full throttle.
StraightRun driveTheStraight(float seconds) {
    // The scene must have been registered under this name before the function is called.
    engine::SceneManager::LoadScene("GarageStraight");
    engine::Engine::get().Tick();
    // An offline room stands in for a match, and it is joined before the spawner is asked for a
    // truck.
    rooms::RoomService::Instance().SetOfflineMode(true);
    rooms::RoomService::Instance().JoinRandomRoom({}, 1);
    engine::Engine::get().Tick();
    engine::FindObjectOfType<VehicleSpawner>()->Spawn(1);
    auto* car = VehicleKit::PlayerVehicleObject()->GetComponent<vehicle::CarController>();
    for (int i = 0; i < 50; ++i) engine::Engine::get().Tick();  // settled on its wheels
    // Full throttle comes after the settling frames and the clock starts right after it, so
    // neither the drop onto the wheels nor any rolling counts as part of the run.
    engine::Input::SetAxisOverride("Vertical", 1);
    StraightRun run;
    const double start = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - start < seconds) {
        engine::Engine::get().Tick();
        // The test for a negative value keeps the first crossing and ignores later frames. The
        // time is as fine as one frame, so 0.02 s here.
        if (run.zeroToHundred < 0 && car->forwardSpeed() >= 100)
            run.zeroToHundred = static_cast<float>(engine::Time::timeAsDouble() - start);
    }
    // Read while the throttle is still held, before the override goes back to 0.
    run.topSpeed = car->forwardSpeed();
    engine::Input::SetAxisOverride("Vertical", 0);
    // The function runs twice in one test; leaving the room lets the next run join one afresh.
    rooms::RoomService::Instance().LeaveRoom();
    engine::Engine::get().Tick();
    return run;
}

TEST_F(GarageScene, AnUpgradedTruckIsFasterAndQuickerToAHundredOnAStraight) {
    engine::SceneManager::Register("GarageStraight", buildStraight);
    // Both runs use the same step, so their times can be compared. 30 s take 1500 frames this way,
    // against 1800 at 1/60 s.
    engine::Engine::get().setVirtualFrameSeconds(0.02);
    const StraightRun before = driveTheStraight(30);
    // one upgrade of the first truck through the garage
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Step(2);
    Press("DriveButton");
    Press("UpgradeButton");
    Press("UpgradeConfirmButton");
    ASSERT_EQ(Record().CarsList[0].UpgradeLevel, 1);
    const StraightRun after = driveTheStraight(30);
    // Put back ahead of the checks below, since a failing ASSERT there ends the test at once.
    engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0);

    ASSERT_GT(before.zeroToHundred, 0);
    ASSERT_GT(after.zeroToHundred, 0);
    std::printf("0-100 km/h %.2f s -> %.2f s, speed after 30 s %.1f -> %.1f km/h\n", before.zeroToHundred,
                after.zeroToHundred, before.topSpeed, after.topSpeed);
    // At least 3 percent quicker: a first run of 5.00 s needs a second one under 4.85 s.
    EXPECT_LT(after.zeroToHundred, before.zeroToHundred * 0.97f);
    EXPECT_GT(after.topSpeed, before.topSpeed + 8);
    EXPECT_LT(before.topSpeed, content::kGarageTrucks[0].speed) << "the top speed holds";
    // The ceiling rises by the same tenth as the upgraded truck's maxSpeed in the race test.
    EXPECT_LT(after.topSpeed, content::kGarageTrucks[0].speed * 1.1f);
}

}  // namespace
