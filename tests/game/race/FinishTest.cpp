// Checkpoints and the level finish, the room races' finish line and its places and scores, the
// finish camera, the lap counter, the start hider and the reset of a stuck truck. Trucks are
// moved through real trigger volumes.
#include <vector>

#include "RaceTestSupport.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/MatchHooks.h"
#include "game/race/CheckPoint.h"
#include "game/race/FinishCameraController.h"
#include "game/race/FinishLineController.h"
#include "game/race/FinishPointMechanism.h"
#include "game/race/LevelVehicleSpawner.h"
#include "game/race/StartHider.h"
#include "kits/rooms/NetworkView.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/HoodViewReceiver.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

using engine::Vector3;
using race_test::MakeGate;
using race_test::MakeRacer;

// Fixture for trucks that cross gates. Game state lives partly in static members of MConstants and
// partly in the objects built here, so tests set both directly, move a truck with DriveTo and then
// read places, cameras and flags.
class FinishTest : public race_test::RaceTest {
protected:
    FinishTest() {
        // The mode is set before anything is created, so components that read it while starting
        // already find a numbered level. RoomFinishTest overrides it after this constructor has
        // run.
        MConstants::CurrentGameMode = MConstants::LEVEL;
        hud = CreateHud();
        engine::GameObject* o = Create("LevelsManager");
        levels = o->AddComponent<LevelsManager>();
        storyCamera = Hidden("FinishStoryCamera");
        // The story camera starts hidden, so finding it active later proves that a finish switched
        // it on.
        levels->FinishSToryCamera = engine::Ref<engine::GameObject>(storyCamera);
        checkpoints = Create("CheckPoints")->AddComponent<CheckPointController>();
        Step();
    }

    // Moves a truck to a place and runs the physics there (triggers report after a step).
    void DriveTo(engine::GameObject* truck, const Vector3& at) {
        // The truck jumps and touches nothing on the way: going from z 0 to z 100 does not set off
        // a gate at z 50.
        truck->transform().setPosition(at);
        // Fixed steps are counted instead of frames, because a frame need not contain exactly one
        // physics step. Two whole steps must pass before the caller looks at the result of a
        // trigger.
        long long steps = engine::Engine::get().fixedStepCount();
        while (engine::Engine::get().fixedStepCount() < steps + 2) Step();
    }

    // A truck at the start that has had its first frame.
    engine::GameObject* Racer(const std::string& name, bool bot = false) {
        engine::GameObject* truck = MakeRacer(scene(), name, {0, 0, 0}, bot);
        // The driver is added before the step below, so it shares the truck's first frame and is
        // ready to be stopped at a finish.
        if (bot) truck->AddComponent<vehicle::AIController>();
        Step();
        return truck;
    }
    engine::GameObject* Bot(const std::string& name) { return Racer(name, true); }

    HudMenuManager* hud = nullptr;
    LevelsManager* levels = nullptr;
    engine::GameObject* storyCamera = nullptr;
    CheckPointController* checkpoints = nullptr;
};

// --- level checkpoints ---------------------------------------------------------------------------

TEST_F(FinishTest, ABotReachingTheFinishFirstStopsThereButNotAfterThePlayersFinish) {
    auto* finish = MakeGate<CheckPoint>(scene(), "Finish", {0, 0, 100});
    finish->isFinishPoint = true;
    engine::GameObject* finishedBanner = Hidden("FinishedBanner");
    // On a finish point nextPoint holds the banner to show. On an ordinary checkpoint the same
    // field holds the next gate to arm.
    finish->nextPoint = engine::Ref<engine::GameObject>(finishedBanner);

    int rankings = 0;  // the match manager's ranking, asked for by the finish
    // The hook holds a reference to a local counter, so it must not outlive this test; the Clear
    // at the end drops it.
    MatchHooks::updatePosition = [&] { ++rankings; };
    auto place = [](engine::GameObject* truck) { return truck->GetComponent<PlayerPositionController>()->playerPoisition; };

    engine::GameObject* early = Bot("EarlyBot");
    DriveTo(early, {0, 0, 100});
    // The bot arrives before the player: it is stopped, takes place 1 and asks for one ranking,
    // while the player's own finish state stays untouched.
    EXPECT_TRUE(early->GetComponent<vehicle::AIController>()->isStopped());
    EXPECT_EQ(place(early), 1) << "a bot through the finish has finished";
    EXPECT_EQ(rankings, 1);
    EXPECT_FALSE(MConstants::isAutoBrakeEnabled) << "a bot does not finish for the player";
    EXPECT_FALSE(storyCamera->activeSelf());

    engine::GameObject* player = Racer("Player");
    DriveTo(player, {0, 0, 100});
    EXPECT_TRUE(MConstants::isAutoBrakeEnabled);
    EXPECT_EQ(levels->Target.get(), &finish->gameObject());
    EXPECT_TRUE(storyCamera->activeSelf());
    // The finish hangs the story camera on the truck's root with no offset, so from here on it
    // moves with that truck.
    EXPECT_EQ(storyCamera->transform().parent(), &player->transform());
    EXPECT_EQ(storyCamera->transform().localPosition(), Vector3::zero());
    EXPECT_TRUE(finishedBanner->activeSelf());
    // The game over menu must not come up together with the finish; it follows after a delay,
    // checked further down.
    EXPECT_FALSE(hud->gameOverMenu->activeSelf());

    EXPECT_EQ(place(player), 2);

    engine::GameObject* late = Bot("LateBot");
    DriveTo(late, {0, 0, 100});
    // After the player's finish a bot still gets the next place, here 3, but its driver is left
    // running.
    EXPECT_FALSE(late->GetComponent<vehicle::AIController>()->isStopped());
    EXPECT_EQ(place(late), 3);
    // Leaving the gate and entering it again fires the trigger a second time. The place must stay
    // 3 and the ranking count must stay at 3, one for each of the three trucks.
    DriveTo(late, {0, 0, 0});
    DriveTo(late, {0, 0, 100});
    EXPECT_EQ(place(late), 3) << "one place per truck";
    EXPECT_EQ(rankings, 3);

    // Slightly more than the two-second delay, so the menu is due. The same moment hides the
    // banner and asks for a fourth ranking.
    GameSeconds(2.05);
    EXPECT_TRUE(hud->gameOverMenu->activeSelf()) << "the level is complete two seconds after the finish";
    EXPECT_FALSE(finishedBanner->activeSelf());
    EXPECT_EQ(rankings, 4) << "the place that decides the level is ranked at that moment";
    MatchHooks::Clear();
}

// Remembers whether the kit camera was still on when the truck got its body back.
class HoodLook : public engine::Component, public vehicle::HoodViewReceiver {
public:
    void showHoodCamera() override {}
    void HideHoodCamera() override {
        ++hides;
        // Sampled inside the call, because the order is what matters: if the camera were switched
        // off first, this would record false. A missing camera also counts as off.
        cameraOnAtHide = camera && camera->enabled();
    }
    vehicle::VehicleCamera* camera = nullptr;
    int hides = 0;
    bool cameraOnAtHide = false;
};

TEST_F(FinishTest, TheFinishLeavesTheHoodViewBeforeSwitchingTheCameraOff) {
    struct Case {
        // The expected mode after the finish and the number of HideHoodCamera calls. Hood must
        // change to FarChase with one call; Chase is kept with none.
        int modeBefore, modeAfter, hides;
    };
    for (Case c : {Case{vehicle::VehicleCamera::Hood, vehicle::VehicleCamera::FarChase, 1},
                   Case{vehicle::VehicleCamera::Chase, vehicle::VehicleCamera::Chase, 0}}) {
        // The flag is static and the player's finish in the first case sets it, so the second case
        // has to start by clearing it.
        MConstants::isAutoBrakeEnabled = false;
        auto* finish = MakeGate<CheckPoint>(scene(), "Finish", {0, 0, 100});
        finish->isFinishPoint = true;
        engine::GameObject* player = Racer("Player");
        auto* car = player->AddComponent<vehicle::CarController>();
        auto* look = player->AddComponent<HoodLook>();
        auto* camera = Create("KitCamera")->AddComponent<vehicle::VehicleCamera>();
        look->camera = camera;
        camera->SetTarget(car);
        camera->SetCameraMode(c.modeBefore);
        // Counting starts here, so calls caused by setting the target or the mode are left out and
        // just the finish is measured.
        look->hides = 0;
        DriveTo(player, {0, 0, 100});
        EXPECT_EQ(camera->cameraMode(), c.modeAfter);
        EXPECT_EQ(look->hides, c.hides);
        // With no call expected, cameraOnAtHide keeps its initial false and says nothing, so it is
        // checked only in the Hood case.
        if (c.hides) {
            EXPECT_TRUE(look->cameraOnAtHide) << "the view changed while the camera still ran";
        }
        // Both cases end with the kit camera off, whichever view was in use.
        EXPECT_FALSE(camera->enabled());
        // The truck, the gate and the camera go before the next case, so a second player or kit
        // camera cannot be picked up by mistake.
        for (engine::GameObject* o : {player, &finish->gameObject(), &camera->gameObject()}) engine::Destroy(o);
        Step();
    }
}

TEST_F(FinishTest, PassingACheckpointArmsTheNextAndMovesTheResetPointOutsideRoomMatches) {
    struct Case {
        MConstants::GAME_MODES mode;
        bool resetPointMoves;
    };
    for (Case c : {Case{MConstants::LEVEL, true}, Case{MConstants::MULTI_PLAYER, false}}) {
        MConstants::CurrentGameMode = c.mode;
        // Emptied for each case. Otherwise the reset point set in the level case would still be
        // there when the room case expects none.
        checkpoints->resetPoint.reset();
        // The next gate is put together inside one construction block, so its CheckPoint starts
        // with both colliders already present and configured.
        scene().BeginConstruction();
        engine::GameObject* nextObject = Create("CheckPoint2");
        nextObject->transform().setPosition({0, 0, 200});
        auto* sphere = nextObject->AddComponent<engine::SphereCollider>();
        auto* box = nextObject->AddComponent<engine::BoxCollider>();
        for (engine::Collider* collider : std::initializer_list<engine::Collider*>{sphere, box}) {
            collider->setIsTrigger(true);
            // Both colliders start off. An enabled collider after the drive can then come only
            // from passing the first checkpoint.
            collider->setEnabled(false);
        }
        nextObject->AddComponent<CheckPoint>();
        scene().EndConstruction();
        auto* first = MakeGate<CheckPoint>(scene(), "CheckPoint1", {0, 0, 100});
        first->nextPoint = engine::Ref<engine::GameObject>(nextObject);
        engine::GameObject* resetPlace = Create("ResetPlace1");
        first->target = engine::Ref<engine::GameObject>(resetPlace);

        engine::GameObject* bot = Bot("Bot");
        // The bot passes first, while nothing is armed yet, so an effect caused by a bot cannot
        // hide behind the player's later pass.
        DriveTo(bot, {0, 0, 100});
        EXPECT_FALSE(sphere->enabled()) << "bots arm nothing";
        EXPECT_FALSE(levels->Target);

        engine::GameObject* player = Racer("Player");
        DriveTo(player, {0, 0, 100});
        EXPECT_TRUE(sphere->enabled());
        // With a sphere and a box on the same gate, arming picks the sphere and leaves the box
        // off.
        EXPECT_FALSE(box->enabled()) << "the sphere is the trigger when there is one";
        EXPECT_EQ(levels->Target.get(), &first->gameObject());
        // Level mode moves the reset point to the checkpoint's target. In a room match it stays
        // empty, although the gate is armed and Target is set in both modes.
        EXPECT_EQ(checkpoints->resetPoint.get(), c.resetPointMoves ? resetPlace : nullptr);
        EXPECT_FALSE(MConstants::isAutoBrakeEnabled);
        for (engine::GameObject* o : {bot, player, nextObject, &first->gameObject(), resetPlace}) engine::Destroy(o);
        // The manager outlives the loop, so its Target is emptied by hand; the next case expects
        // it to be unset after the bot's pass.
        levels->Target.reset();
        Step();
    }
}

// --- the finish line of room races ---------------------------------------------------------------

class RoomFinishTest : public FinishTest {
protected:
    RoomFinishTest() {
        // The base constructor has already built and stepped its objects in level mode. What is
        // created from here on sees a room match.
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        MultiPlayerGame::isDemolition = true;  // no waypoint tracking in the way: these trucks only cross the line
        // The name given here must match the one OwnTruck passes to the room service. The body is
        // kinematic, so trucks stay exactly where DriveTo puts them.
        engine::Prefabs::Register("RaceTruck", [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<PlayerPositionController>();
            engine::GameObject* shell = root.scene().CreateGameObject("Body", &root.transform());
            // The tagged collider sits on a child, while the view and the position controller sit
            // on the root, so a gate has to go from the collider it meets up to the truck.
            shell->tag = "PlayerCollider";
            shell->AddComponent<engine::BoxCollider>()->setSize({2.5f, 2, 6});
        });
        finishLine = MakeGate<FinishPointMechanism>(scene(), "FinishLine", {0, 0, 100});
    }
    void SetUp() override { JoinOfflineRoom(); }

    // The local player's truck, marked as the vehicle spawner marks it (`own` false: a truck
    // this client owns that is not the player's, one taken over from a player who left).
    engine::GameObject* OwnTruck(bool own = true) {
        engine::GameObject* truck = rooms::RoomService::Instance().Instantiate("RaceTruck", Vector3::zero(), {});
        // Set before the first step, so the truck's components already know in their first frame
        // whether it is the player's own.
        truck->GetComponent<PlayerPositionController>()->isLocalPlayer = own;
        Step();
        return truck;
    }
    engine::GameObject* RemoteTruck() {
        engine::GameObject* truck = MakeRacer(scene(), "RemoteTruck", {0, 0, 0});
        truck->AddComponent<rooms::NetworkView>();  // a view another client owns
        Step();  // its first frame
        return truck;
    }
    int LocalScore() {
        auto& room = rooms::RoomService::Instance();
        // Tests compare this with an earlier reading, so they do not depend on the score a player
        // starts with.
        return room.GetScore(room.LocalPlayer());
    }
    static int Place(engine::GameObject* truck) { return truck->GetComponent<PlayerPositionController>()->playerPoisition; }

    FinishPointMechanism* finishLine = nullptr;
};

TEST_F(RoomFinishTest, TheLineIsClosedUntilTheMatchManagerOpensIt) {
    engine::GameObject* truck = OwnTruck();
    DriveTo(truck, {0, 0, 100});
    // 7 is the place of a truck that has not finished. The closed line neither changes it nor uses
    // up a place: the next one to give is still 1.
    EXPECT_EQ(Place(truck), 7);
    EXPECT_EQ(finishLine->position, 1);
    EXPECT_FALSE(MConstants::isRaceOver);
}

TEST_F(RoomFinishTest, FinishersTakePlacesInTurnAndOnlyTheOwnTrucksOwnerScores) {
    // Opens the line by hand, in place of the match manager.
    MConstants::isRaceOverEnabled = true;
    engine::GameObject* bot = Racer("Bot", true);
    DriveTo(bot, {0, 0, 100});
    EXPECT_EQ(Place(bot), 1);
    EXPECT_TRUE(MConstants::isRaceOver) << "the first finisher, bot or not, ends the race here";
    EXPECT_EQ(storyCamera->transform().parent(), &bot->transform());
    EXPECT_TRUE(storyCamera->activeSelf());
    EXPECT_EQ(levels->Target.get(), &finishLine->gameObject());

    const int scoreBefore = LocalScore();
    engine::GameObject* own = OwnTruck();
    DriveTo(own, {0, 0, 100});
    EXPECT_EQ(Place(own), 2);
    Step();
    // Second place is worth 5 - 2 = 3 points.
    EXPECT_EQ(LocalScore(), scoreBefore + 3);

    engine::GameObject* remote = RemoteTruck();
    DriveTo(remote, {0, 0, 100});
    EXPECT_EQ(Place(remote), 3);
    Step();
    // Third place would be worth 5 - 3 = 2, so counting the remote truck here would show as
    // scoreBefore + 5.
    EXPECT_EQ(LocalScore(), scoreBefore + 3) << "another client's truck is scored by its own client";

    engine::GameObject* leftBehind = OwnTruck(false);
    DriveTo(leftBehind, {0, 0, 100});
    // The truck still takes a place in the order. Fourth would be worth one point, so an unchanged
    // score shows that the isLocalPlayer mark decides, not ownership of the view.
    EXPECT_EQ(Place(leftBehind), 4);
    Step();
    EXPECT_EQ(LocalScore(), scoreBefore + 3) << "a truck taken over from a leaver scores nobody";

    // Back out and across again: a finished truck takes no second place.
    DriveTo(own, {0, 0, 0});
    DriveTo(own, {0, 0, 100});
    EXPECT_EQ(Place(own), 2);
    // Four trucks took places 1 to 4, which leaves 5 as the next to give. Counting the repeated
    // crossing would have made it 6.
    EXPECT_EQ(finishLine->position, 5);
    EXPECT_EQ(storyCamera->transform().parent(), &bot->transform()) << "the camera stays with the winner";
}

// In a race the open line finishes only the trucks that have driven the laps: one a lap down
// crosses it and drives on.
TEST_F(RoomFinishTest, ATruckALapDownCrossesTheOpenLineWithoutFinishing) {
    // Switches progress tracking back on after the fixture turned it off; without this the line
    // would finish trucks whatever distance they had driven.
    MultiPlayerGame::isDemolition = false;
    MConstants::isRaceOverEnabled = true;
    levels->MultiPlayerMAXRound = 36;
    struct Case {
        float progress;
        int place;  // 7: not finished
    };
    // With 36 points for the whole race, the cases stand at 24, 31.5 and 32.5. Falling 4.5 short
    // is too much and 3.5 is accepted. The finishing case must come last, since isRaceOver and the
    // next place carry over; its place 1 also proves that the first two used none up.
    for (const Case c : {Case{36 - 12, 7}, Case{36 - 4.5f, 7}, Case{36 - 3.5f, 1}}) {
        engine::GameObject* truck = OwnTruck();
        truck->GetComponent<PlayerPositionController>()->TotalDistanecPoints = c.progress;
        DriveTo(truck, {0, 0, 100});
        EXPECT_EQ(Place(truck), c.place) << "progress " << c.progress;
        EXPECT_EQ(MConstants::isRaceOver, c.place != 7) << "progress " << c.progress;
    }
}

TEST_F(RoomFinishTest, TheOwnersScoreGrowsByFiveLessThePlace) {
    MConstants::isRaceOverEnabled = true;
    // The gain is 5 minus the place and is not held at zero: first gives 4, fifth gives 0 and
    // sixth takes one point away.
    for (auto [place, gain] : std::vector<std::pair<int, int>>{{1, 4}, {2, 3}, {3, 2}, {5, 0}, {6, -1}}) {
        // Setting the next place directly lets a single truck finish fifth or sixth without
        // sending others over the line first.
        finishLine->position = place;
        // Read again in each round, because the local player's score adds up over the loop.
        const int before = LocalScore();
        engine::GameObject* own = OwnTruck();
        DriveTo(own, {0, 0, 100});
        Step();
        EXPECT_EQ(Place(own), place);
        EXPECT_EQ(LocalScore() - before, gain) << "place " << place;
        rooms::RoomService::Instance().Destroy(own);
        Step();
    }
}

// --- the finish camera -----------------------------------------------------------------------------

TEST_F(FinishTest, TheFinishCameraToursItsCamerasInSlowMotionThenFreezesTheTarget) {
    engine::GameObject* truck = Racer("Winner");
    auto* body = truck->GetComponent<engine::Rigidbody>();
    // The freeze is recognised by the body turning kinematic, so it has to start as a moving one.
    // Gravity is off to keep the truck from falling meanwhile.
    body->setIsKinematic(false);
    body->setUseGravity(false);
    // The target is the truck's child, not its root, so the tour must find the body above the
    // target in order to freeze it.
    levels->Target = engine::Ref<engine::GameObject>(&truck->transform().GetChild(0)->gameObject());
    auto* kitCamera = Create("KitCamera")->AddComponent<vehicle::VehicleCamera>();
    // The rig has to find the kit camera through the scene manager. If it were not registered, the
    // check that it is switched off would prove nothing.
    ASSERT_EQ(vehicle::VehicleSceneManager::Instance()->activePlayerCamera.get(), kitCamera);

    // The rig is hidden while its camera list is filled; activating it later starts the tour with
    // the complete list.
    engine::GameObject* rig = Hidden("FinishRig");
    auto* tour = rig->AddComponent<FinishCameraController>();
    std::vector<engine::GameObject*> cameras;
    for (int i = 0; i < 3; ++i) {
        cameras.push_back(Hidden("TourCamera" + std::to_string(i), rig));
        tour->CamerasList.push_back(engine::Ref<engine::GameObject>(cameras.back()));
    }
    engine::Time::setTimeScale(MConstants::TIME_SCALE);
    Step();

    const double start = engine::Time::timeAsDouble();
    // Both clocks are noted, since slow motion makes them drift apart: the tour is timed in game
    // time, and real time shows the speed it ran at.
    const double realStart = engine::Time::realtimeSinceStartupAsDouble();
    rig->SetActive(true);
    EXPECT_FALSE(kitCamera->enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    std::vector<double> shownAt(3, -1);
    double frozenAt = -1, frozenAtReal = -1;
    // The loop ends at the freeze or after 400 frames. If no freeze comes, frozenAt stays -1 and
    // the checks below fail instead of the test hanging.
    for (int frame = 0; frame < 400 && frozenAt < 0; ++frame) {
        for (int i = 0; i < 3; ++i) {
            bool onlyThis = true;
            // True if camera i is on and the other two are off. A frame with two cameras on, or
            // with none, counts for no camera.
            for (int j = 0; j < 3; ++j) onlyThis = onlyThis && cameras[static_cast<size_t>(j)]->activeSelf() == (i == j);
            if (onlyThis && shownAt[static_cast<size_t>(i)] < 0) shownAt[static_cast<size_t>(i)] = engine::Time::timeAsDouble() - start;
        }
        if (body->isKinematic()) {
            frozenAt = engine::Time::timeAsDouble() - start;
            frozenAtReal = engine::Time::realtimeSinceStartupAsDouble() - realStart;
        }
        // The step comes after the sampling, so the first pass sees the state right after
        // activation and the first camera is recorded at time 0.
        Step();
    }
    EXPECT_NEAR(shownAt[0], 0.0, 1e-9);
    // Each camera lasts half a second of game time, so switches fall at 0.5 and 1.0 and the freeze
    // at 1.5, within a small margin for frame length.
    EXPECT_NEAR(shownAt[1], 0.5, 0.02);
    EXPECT_NEAR(shownAt[2], 1.0, 0.02);
    EXPECT_NEAR(frozenAt, 1.5, 0.02);
    // 1.5 / 0.5 = 3.0 real seconds. The margin is doubled as well, because 0.02 of game time takes
    // 0.04 of real time.
    EXPECT_NEAR(frozenAtReal, 3.0, 0.04) << "1.5 s of game time at half speed";
    EXPECT_TRUE(cameras[2]->activeSelf()) << "the last camera stays";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FinishTest, AFinishCameraWithoutCamerasSchedulesNothing) {
    engine::GameObject* rig = Hidden("FinishRig");
    auto* tour = rig->AddComponent<FinishCameraController>();
    rig->SetActive(true);
    // With an empty list there is no next camera to schedule and index stays 0. This test sets no
    // Target and creates no kit camera either, so the rig has to manage without them.
    EXPECT_FALSE(tour->IsInvoking(&FinishCameraController::ActiveNextCamera));
    EXPECT_EQ(tour->index, 0);
    // Just past the 1.5 seconds after which the freeze is due.
    GameSeconds(1.6);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the freeze still ends the slow motion";
}

// --- lap counter, start hider, reset ---------------------------------------------------------------

TEST_F(FinishTest, TheLapCounterStopsAtTheLevelsLapsButShowsTheBannerEachTime) {
    levels->currentLevelsNumbersOfLaps = 3;
    auto* counter = Create("FinishLine")->AddComponent<FinishLineController>();
    // One lap more than the level has: the fourth call must leave the text at 3/3 and the counter
    // at 3, yet still show the banner.
    for (int lap = 1; lap <= 4; ++lap) {
        counter->IncreamentRoundLaps();
        EXPECT_EQ(hud->lapText[0]->text, "LAP: " + std::to_string(std::min(lap, 3)) + "/3");
        EXPECT_TRUE(hud->LapCompleteGo->activeSelf()) << "lap " << lap;
        // Long enough for the banner to go away, so finding it active in the next round is the
        // work of that round's call.
        GameSeconds(2.1);
        EXPECT_FALSE(hud->LapCompleteGo->activeSelf());
    }
    EXPECT_EQ(counter->currentRountLaps, 3);
}

TEST_F(FinishTest, TheStartHiderGoesWhenThePlayerDrivesThrough) {
    auto* hider = MakeGate<StartHider>(scene(), "StartGate", {0, 0, 50});
    scene().BeginConstruction();
    engine::GameObject* crate = Create("Crate");
    // The crate has a body and a collider like a truck and enters the same trigger, but lacks the
    // player's tag, so the gate must stay.
    crate->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    crate->AddComponent<engine::BoxCollider>();
    scene().EndConstruction();
    DriveTo(crate, {0, 0, 50});
    EXPECT_TRUE(hider->gameObject().activeSelf()) << "only the player's collider counts";
    engine::GameObject* player = Racer("Player");
    DriveTo(player, {0, 0, 50});
    EXPECT_FALSE(hider->gameObject().activeSelf());
}

TEST_F(FinishTest, AResetLiftsTheTruckThreeUnitsAboveTheResetPointAndStopsIt) {
    auto* spawner = Create("LevelVehicleSpawner")->AddComponent<LevelVehicleSpawner>();
    engine::GameObject* truck = Racer("Player");
    auto* body = truck->GetComponent<engine::Rigidbody>();
    // The body must be able to carry a velocity for the stop to be seen. Gravity is off so that
    // the height after the reset stays exact.
    body->setIsKinematic(false);
    body->setUseGravity(false);
    auto* car = truck->AddComponent<vehicle::CarController>();
    auto* camera = Create("KitCamera")->AddComponent<vehicle::VehicleCamera>();
    camera->SetTarget(car);
    Step();
    body->setVelocity({5, 0, 8});
    Step();

    // Without a reset point the call must change neither place nor speed, so the truck is still
    // moving and has left the start afterwards.
    spawner->ResetCar();  // no reset point yet: nothing happens
    Step();
    EXPECT_GT(truck->transform().position().z, 0.1f);
    EXPECT_GT(body->velocity().magnitude(), 1.0f);

    engine::GameObject* point = Create("ResetPoint");
    // The point lies at height 0 and is turned by 90 degrees, so the lift (0 + 3 = 3) and the
    // copied rotation can both be told from the truck's old state.
    point->transform().SetPositionAndRotation({10, 0, 20}, engine::Quaternion::Euler(0, 90, 0));
    checkpoints->setResetPoint(point);
    spawner->ResetCar();
    // Checked before any step: ResetCar moves the truck and clears its velocity at once.
    EXPECT_EQ(truck->transform().position(), Vector3(10, 3, 20));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_NEAR(engine::Quaternion::Angle(truck->transform().rotation(), point->transform().rotation()), 0, 0.01);
    Step();
    // One frame later the truck is still there. A remaining speed of 5 along x, or a physics body
    // left at the old place, would show here.
    EXPECT_NEAR(truck->transform().position().x, 10, 1e-3) << "it stays where it was put";
}
