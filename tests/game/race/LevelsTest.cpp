// The numbered levels: the chosen level and its sky, the lap text, the level buttons, the
// rival cars' release and crash slow motion, and the level's vehicle spawner.
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "engine/core/Prefabs.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Button.h"
#include "game/race/AICarCrashSlowMotion.h"
#include "game/race/LevelUIController.h"
#include "game/race/LevelVehicleSpawner.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSceneManager.h"

using engine::Color;
using engine::Vector3;

// Fixture for the level scene. The chosen level number and the game mode are static and are read
// while the scene is being built, so a test sets them first and then calls BuildLevelScene;
// ClearScene allows a second build within one test.
class LevelsTest : public race_test::RaceTest {
protected:
    LevelsTest() { MConstants::CurrentGameMode = MConstants::LEVEL; }

    // The level scene's manager with `count` levels, all hidden until one is chosen, and the
    // three skies.
    LevelsManager* BuildLevelScene(int count) {
        // The levels and skies are filled in before construction ends, because the manager makes
        // its choice then: callers find the chosen level shown without running a step.
        scene().BeginConstruction();
        engine::GameObject* o = Create("LevelsManager");
        auto* levels = o->AddComponent<LevelsManager>();
        for (int i = 1; i <= count; ++i) {
            // Level numbers start at 1 and the list at 0, so level n is Levels[n - 1].
            engine::GameObject* levelObject = Hidden("Level" + std::to_string(i), o);
            levels->Levels.push_back(engine::Ref<Level>(levelObject->AddComponent<Level>()));
        }
        levels->skyMats = {Sky(Color::red()), Sky(Color::green()), Sky(Color::blue())};
        scene().EndConstruction();
        return levels;
    }
    static SkyMaterial Sky(const Color& top) {
        SkyMaterial sky;
        sky.skyTopColor = top;
        return sky;
    }
    void ClearScene() {
        // Destroying the roots takes their children along. The step afterwards lets the scene
        // settle before a test builds the next one.
        for (engine::GameObject* o : scene().RootObjects()) engine::Destroy(o);
        Step();
    }
};

TEST_F(LevelsTest, TheChosenLevelIsShownUnderTheSkyOfItsNumberModuloThree) {
    // The sky for level n is entry (n - 1) % 3: level 1 is red, level 3 blue, and level 4 starts
    // again at red.
    const std::vector<Color> skyByLevel = {Color::red(),  Color::green(), Color::blue(),  Color::red(), Color::green(),
                                           Color::blue(), Color::red(),   Color::green(), Color::blue()};
    for (int n = 1; n <= 9; ++n) {
        MConstants::CurrentLevelNumber = n;
        LevelsManager* levels = BuildLevelScene(9);
        const engine::RenderSettings* sky = engine::RenderSettings::active();
        // This test creates no render settings, so the manager has to supply them. The assert
        // guards the access on the next line.
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->skyTopColor, skyByLevel[static_cast<size_t>(n - 1)]) << "level " << n;
        // Checks all nine levels, so a second level left visible is noticed as well as a wrong
        // choice.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(levels->Levels[static_cast<size_t>(i - 1)]->gameObject().activeSelf(), i == n)
                << "level " << i << " when " << n << " is chosen";
        EXPECT_EQ(Level::instance.get(), levels->CurrentLevel());
        ClearScene();
    }
}

TEST_F(LevelsTest, TheScenesOwnSkySettingsTakeTheLevelsSky) {
    auto* own = Create("Sky")->AddComponent<engine::RenderSettings>();
    MConstants::CurrentLevelNumber = 2;
    BuildLevelScene(3);
    EXPECT_EQ(engine::RenderSettings::active(), own);
    EXPECT_EQ(own->skyTopColor, Color::green());
    // Exactly one settings object means that the scene's own was changed and no second one was
    // added beside it.
    EXPECT_EQ(scene().FindObjectsOfType<engine::RenderSettings>().size(), 1u);
}

TEST_F(LevelsTest, RoomMatchesKeepTheirLevelsAndSky) {
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    MConstants::CurrentLevelNumber = 2;
    LevelsManager* levels = BuildLevelScene(3);
    // In a room match no settings are created and level 2 stays hidden, even though its number is
    // chosen.
    EXPECT_EQ(engine::RenderSettings::active(), nullptr);
    EXPECT_FALSE(levels->Levels[1]->gameObject().activeSelf());
}

TEST_F(LevelsTest, TheLapTextShowsTheLevelsLapsOutsideRoomMatches) {
    for (auto mode : {MConstants::LEVEL, MConstants::MULTI_PLAYER}) {
        MConstants::CurrentGameMode = mode;
        // The HUD comes before the level scene, so the lap text already exists when the manager
        // starts and wants to write to it.
        HudMenuManager* hud = CreateHud();
        BuildLevelScene(1);
        Step();
        // The test sets no lap count, so the 2 is the value the game code itself supplies. In a
        // room match the text stays empty.
        EXPECT_EQ(hud->lapText[0]->text, mode == MConstants::LEVEL ? "LAP: 1/2" : "");
        ClearScene();
    }
}

// --- level buttons ---------------------------------------------------------------------------------

class LevelButtonsTest : public LevelsTest {
protected:
    // With 4 as both the last unlocked and the selected level, 3 is open, 4 is current, 5 is the
    // next to unlock and 6 is out of reach.
    LevelButtonsTest() {
        PlayerDataSerializeable& record = CreateSaveController();
        record.LastUnlockedLevel = 4;
        record.currentSelectLevel = 4;
        // The hook reads the flag on every call, so a test can change advertReady and refresh a
        // button it has already built.
        RaceHooks::isRewardedAdReady = [this] { return advertReady; };
    }

    // Inside this fixture the plain name Button means this struct, so the UI class has to be
    // written as engine::Button.
    struct Button {
        LevelUIController* controller;
        engine::GameObject *current, *advertLock, *lock;
        engine::Button* button;
        bool operable() const { return button->IsOperable(); }
    };
    Button MakeButton(int level) {
        scene().BeginConstruction();
        engine::GameObject* o = Create("Level" + std::to_string(level) + "Button");
        // The values are filled in by position and must follow the member order. The three image
        // pointers share a type, so swapping two would still compile and mix up the results of
        // Look.
        Button b{o->AddComponent<LevelUIController>(), Create("Current", &o->transform()),
                 Create("FreeLocked", &o->transform()), Create("Locked", &o->transform()),
                 o->AddComponent<engine::Button>()};
        b.controller->levelID = level;
        b.controller->currentImage = engine::Ref<engine::GameObject>(b.current);
        b.controller->freeLockedImage = engine::Ref<engine::GameObject>(b.advertLock);
        b.controller->lockImage = engine::Ref<engine::GameObject>(b.lock);
        b.controller->levelButton = engine::Ref<engine::Button>(b.button);
        b.controller->levelNoText = engine::Ref<engine::Text>(Create("Number", &o->transform())->AddComponent<engine::Text>());
        // All references are set by now. The controller fills in the number and the look as it
        // starts, so tests can read them without a refresh.
        scene().EndConstruction();
        return b;
    }
    // Turns the visible state into words in a fixed order, such as "advert-lock enabled". One
    // comparison then also catches an image that should not be showing.
    static std::string Look(const Button& b) {
        std::string look;
        if (b.current->activeSelf()) look += "current ";
        if (b.advertLock->activeSelf()) look += "advert-lock ";
        if (b.lock->activeSelf()) look += "lock ";
        look += b.operable() ? "enabled" : "disabled";
        return look;
    }

    bool advertReady = false;
};

TEST_F(LevelButtonsTest, ButtonsFollowTheLastUnlockedLevelAndTheAdvertReadiness) {
    struct Case {
        int level;
        const char* withoutAdvert;
        const char* withAdvert;
    };
    // Level 5, right after the last unlocked one, is the sole level that an advert can open; level
    // 6 stays locked either way.
    const Case cases[] = {
        {3, "enabled", "enabled"},
        {4, "current enabled", "current enabled"},
        {5, "lock disabled", "advert-lock enabled"},
        {6, "lock disabled", "lock disabled"},
    };
    for (const Case& c : cases) {
        // The previous case left the flag on, and the button reads it while it is being built.
        advertReady = false;
        Button b = MakeButton(c.level);
        EXPECT_EQ(b.controller->levelNoText->text, std::to_string(c.level));
        EXPECT_EQ(Look(b), c.withoutAdvert) << "level " << c.level << ", no advert ready";
        advertReady = true;
        b.controller->RefreshState();
        EXPECT_EQ(Look(b), c.withAdvert) << "level " << c.level << ", an advert ready";
    }
}

TEST_F(LevelButtonsTest, AnUnlockShowsOnTheNextRefresh) {
    Button b = MakeButton(5);
    EXPECT_EQ(Look(b), "lock disabled");
    PlayerDataController::Instance->playerData.LastUnlockedLevel = 5;
    b.controller->RefreshState();
    // Unlocked but not yet current, because the selected level in the record is still 4.
    EXPECT_EQ(Look(b), "enabled");
    PlayerDataController::Instance->playerData.currentSelectLevel = 5;
    // Switching the object off and on refreshes the button by itself, so no RefreshState call is
    // needed after the selection changes.
    b.controller->gameObject().SetActive(false);
    b.controller->gameObject().SetActive(true);
    EXPECT_EQ(Look(b), "current enabled");
}

// --- rival cars ------------------------------------------------------------------------------------

class RivalCarsTest : public LevelsTest {
protected:
    // A level with three rival cars whose AI drivers wait switched off, and four intro cameras.
    Level* BuildLevel() {
        // The rivals and cameras are listed before construction ends, so the level finds them when
        // it starts.
        scene().BeginConstruction();
        engine::GameObject* o = Create("Level1");
        Level* level = o->AddComponent<Level>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* car = Create("Rival" + std::to_string(i), &o->transform());
            car->AddComponent<engine::Rigidbody>();
            auto* driver = car->AddComponent<vehicle::AIController>();
            // Drivers start switched off; an enabled one later means that the level released it.
            driver->setEnabled(false);
            level->smartCarList.push_back(engine::Ref<engine::Component>(driver));
            // BuildLevel adds to this list and never empties it, so a test that builds twice must
            // clear it in between.
            drivers.push_back(driver);
        }
        for (int i = 0; i < 4; ++i) level->CamerasList.push_back(engine::Ref<engine::GameObject>(Hidden("Intro" + std::to_string(i), o)));
        scene().EndConstruction();
        return level;
    }
    std::vector<vehicle::AIController*> drivers;
};

TEST_F(RivalCarsTest, RivalsAreReleasedOneASecondFromTheRaceStart) {
    Level* level = BuildLevel();
    // Camera numbers start at 1: number 3 shows CamerasList[2].
    level->ActiveCamera(3);
    EXPECT_TRUE(level->CamerasList[2]->activeSelf());
    // Some frames pass between building the level and starting the race, so the release times
    // below count from DeActiveCameras and not from the build.
    Step(10);
    const double start = engine::Time::timeAsDouble();
    level->DeActiveCameras();
    for (auto& camera : level->CamerasList) EXPECT_FALSE(camera->activeSelf());
    // -1 marks a rival not yet released, and just the first frame in which its driver is enabled
    // gets recorded.
    std::vector<double> releasedAt(3, -1);
    for (int frame = 0; frame < 200; ++frame) {
        for (size_t i = 0; i < 3; ++i)
            if (releasedAt[i] < 0 && drivers[i]->enabled()) releasedAt[i] = engine::Time::timeAsDouble() - start;
        Step();
    }
    EXPECT_NEAR(releasedAt[0], 0.0, 0.021);
    // One release per second: at 0, 1 and 2 seconds, with a margin of about a frame.
    EXPECT_NEAR(releasedAt[1], 1.0, 0.021);
    EXPECT_NEAR(releasedAt[2], 2.0, 0.021);
    // The index points past the last of the three rivals, so none is left to release.
    EXPECT_EQ(level->index, 3);
}

TEST_F(RivalCarsTest, NoArenaRivalIsEverActiveInARoomMatch) {
    // Set before the build, because the level decides about its rivals as it starts.
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    Level* level = BuildLevel();
    level->DeActiveCameras();
    // Longer than the two seconds the last rival would need, so a release that still ran would
    // show up.
    GameSeconds(3);
    for (auto* driver : drivers) EXPECT_FALSE(driver->isActiveAndEnabled());
    // A driver could be off while its car still stands in the arena, so the car objects are
    // checked too.
    for (auto* driver : drivers) EXPECT_FALSE(driver->gameObject().activeInHierarchy());
}

TEST_F(RivalCarsTest, RivalsStayParkedWhenTheSavedModeIsOne) {
    // The saved CurrentMode is separate from MConstants::CurrentGameMode, which stays at LEVEL
    // here. It has to be stored before the level is built.
    CreateSaveController().CurrentMode = 1;
    BuildLevel();
    for (auto* driver : drivers) EXPECT_FALSE(driver->gameObject().activeSelf());
    ClearScene();
    // ClearScene has destroyed these drivers, so the old pointers must go before the second build
    // adds new ones.
    drivers.clear();
    CreateSaveController().CurrentMode = 2;
    BuildLevel();
    for (auto* driver : drivers) EXPECT_TRUE(driver->gameObject().activeSelf());
}

TEST_F(RivalCarsTest, AHardCrashIntoThePlayerPlaysInSlowMotionForASecond) {
    BuildLevel();
    // BuildLevel does not add this component, so finding it shows that the level equips its rivals
    // itself.
    auto* crash = drivers[0]->gameObject().GetComponent<AICarCrashSlowMotion>();
    ASSERT_NE(crash, nullptr) << "every rival car has it";
    auto* body = drivers[0]->gameObject().GetComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    engine::GameObject* player = Create("Player");
    player->tag = "Player";
    engine::GameObject* crate = Create("Crate");
    engine::Time::setTimeScale(MConstants::TIME_SCALE);
    Step();

    struct Case {
        engine::GameObject* hit;
        float speed;
        bool slowMotion;
    };
    // The crate is hit much faster than needed but is not the player; the player at 9 is too slow
    // and at 10.5 fast enough. The case that starts slow motion must be last, or the others would
    // not begin at the normal scale.
    for (Case c : {Case{crate, 20, false}, Case{player, 9, false}, Case{player, 10.5f, true}}) {
        body->setVelocity({c.speed, 0, 0});
        engine::Collision collision;
        collision.gameObject = c.hit;
        // Called directly, with a collision that carries just the object hit, so the speed has to
        // come from the rival's body, set just above.
        crash->OnCollisionEnter(collision);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.slowMotion ? 0.5f : MConstants::TIME_SCALE)
            << c.hit->name << " at " << c.speed;
    }
    // At 0.9 seconds slow motion is still on; 0.15 more makes 1.05, past the one second it lasts,
    // and the former scale is back.
    GameSeconds(0.9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    GameSeconds(0.15);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), MConstants::TIME_SCALE);
}

// --- the level's vehicle spawner -------------------------------------------------------------------

TEST_F(LevelsTest, TheLevelSpawnerPutsTheGarageTruckOnTheLevelsStart) {
    MConstants::isAutoBrakeEnabled = true;  // left over from the last level's finish
    // The saved vehicle number starts at 1, so 2 becomes selectedIndex 1 and picks "LevelTruck"
    // from the list below.
    CreateSaveController().CurrentSelectedVehicle = 2;
    std::vector<std::string> adverts;
    // Both hooks write to one list, so the order of the requests is checked too: the banner first,
    // then the interstitial.
    RaceHooks::requestBanner = [&] { adverts.push_back("banner"); };
    RaceHooks::requestInterstitial = [&] { adverts.push_back("interstitial"); };
    engine::Prefabs::Register("LevelTruck", [](engine::GameObject& root) {
        root.AddComponent<engine::Rigidbody>()->setUseGravity(false);
        root.AddComponent<vehicle::CarController>();
    });
    MConstants::CurrentLevelNumber = 1;
    LevelsManager* levels = BuildLevelScene(1);
    engine::GameObject* start = Create("Start", &levels->Levels[0]->transform());
    start->transform().SetPositionAndRotation({30, 1, -40}, engine::Quaternion::Euler(0, 45, 0));
    levels->Levels[0]->LastKnownPosition = engine::Ref<engine::GameObject>(start);
    auto* checkpoints = Create("CheckPoints")->AddComponent<CheckPointController>();
    auto* spawner = Create("LevelVehicleSpawner")->AddComponent<LevelVehicleSpawner>();
    spawner->selectableVehicles = {"OtherTruck", "LevelTruck"};
    // Checked before any step, so the flag is cleared as soon as the spawner is created.
    EXPECT_FALSE(MConstants::isAutoBrakeEnabled) << "a new level starts without the finish braking";
    Step();
    EXPECT_EQ(spawner->selectedIndex, 1);
    EXPECT_EQ(vehicle::VehicleSettings::Instance().behaviorType(), vehicle::BehaviorType::Fun);
    EXPECT_EQ(adverts, (std::vector<std::string>{"banner", "interstitial"}));

    spawner->Spawn();
    vehicle::CarController* truck = vehicle::VehicleSceneManager::Instance()->activePlayerVehicle.get();
    ASSERT_NE(truck, nullptr);
    // rfind with position 0 tests just the beginning of the name, so anything appended to a
    // spawned object's name does not matter.
    EXPECT_EQ(truck->gameObject().name.rfind("LevelTruck", 0), 0u);
    // The truck stands exactly on the start marker, without the three-unit lift that ResetCar
    // adds.
    EXPECT_EQ(truck->transform().position(), Vector3(30, 1, -40));
    EXPECT_NEAR(engine::Quaternion::Angle(truck->transform().rotation(), start->transform().rotation()), 0, 0.01);
    EXPECT_FALSE(start->activeSelf());
    // The marker is hidden after the spawn but still serves as the first reset point, so it must
    // not be destroyed.
    EXPECT_EQ(checkpoints->resetPoint.get(), start);
}
