// A truck's progress along the waypoints: passing, laps and their banner, the progress value,
// the wrong-way sign, the modes in which it runs, and what it takes on its first frame.
#include <vector>

#include "RaceTestSupport.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "game/core/MatchHooks.h"
#include "game/combat/PlayerManager.h"
#include "kits/rooms/NetworkView.h"
#include "kits/vehicle/WaypointsContainer.h"

using engine::Vector3;

// Drives a truck by hand along waypoints on the z axis and checks what one physics step does to
// its progress. A test lays the track with Waypoints, makes the truck with Racer, which also runs
// its first frame, then places it with MoveTo and reads the fields or the HUD. Hooks and game-mode
// flags are static state shared with the truck, so a test sets them before the frame that uses
// them. The networked fixture further down builds on the same helpers with trucks that carry a
// network view.
class ProgressTest : public race_test::RaceTest {
protected:
    ProgressTest() {
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        MultiPlayerGame::isSinglePlayer = true;
        hud = CreateHud();
        levels = Create("LevelsManager")->AddComponent<LevelsManager>();
        levels->PlayerLaps = 3;
        checkpoints = Create("CheckPoints")->AddComponent<CheckPointController>();
        track = Create("Track")->AddComponent<vehicle::WaypointsContainer>();
        // Reads the member at call time instead of capturing the pointer, so a test that swaps in
        // a new track needs no new hook.
        RaceHooks::matchWaypoints = [this] { return track; };
    }

    // A track straight up the z axis, waypoints at these distances.
    void Waypoints(std::initializer_list<float> zs) {
        // Appends to the current track and clears nothing. A second call on the same track makes
        // it longer, which is why the lap test builds a new container for its second case.
        for (float z : zs) track->AddWaypoint({0, 0, z});
    }

    // A racer that has had its first frame.
    PlayerPositionController* Racer(float z, bool local = true) {
        engine::GameObject* o = Create("Truck");
        o->transform().setPosition({0, 0, z});
        auto* racer = o->AddComponent<PlayerPositionController>();
        // Set before Step, so the truck's first frame already knows whether it is the local one.
        racer->isLocalPlayer = local;
        Step();
        return racer;
    }

    // Puts the racer somewhere and runs exactly one physics step there.
    void MoveTo(PlayerPositionController* racer, float z, float x = 0) {
        racer->transform().setPosition({x, 0, z});
        // A frame need not contain a physics step, so frames run until the counter moves. The
        // assert then rules out two steps in one frame, which would break the tests that count
        // passes or log lines per step.
        long long steps = engine::Engine::get().fixedStepCount();
        while (engine::Engine::get().fixedStepCount() == steps) Step();
        ASSERT_EQ(engine::Engine::get().fixedStepCount(), steps + 1);
    }

    bool BannerShown() const { return hud->LapCompleteGo->activeSelf(); }
    bool WrongWayShown() const { return hud->wrongWay->activeSelf(); }

    HudMenuManager* hud = nullptr;
    LevelsManager* levels = nullptr;
    CheckPointController* checkpoints = nullptr;
    vehicle::WaypointsContainer* track = nullptr;
};

TEST_F(ProgressTest, AWaypointIsPassedOnlyCloserThanFortyUnits) {
    // The limit is strict. At z = 60 the distance is 100 - 60 = 40 and nothing happens, while at
    // 60.01 it is 39.99 and the waypoint counts. The next reference is then 300 - 60.01 = 239.99.
    Waypoints({100, 300});
    PlayerPositionController* racer = Racer(0);
    MoveTo(racer, 60);  // exactly 40 away
    EXPECT_EQ(racer->currentWaypoint, 0);
    EXPECT_EQ(racer->totalWaypointPassed, 0);
    MoveTo(racer, 60.01f);  // 39.99 away
    EXPECT_EQ(racer->currentWaypoint, 1);
    EXPECT_EQ(racer->totalWaypointPassed, 1);
    EXPECT_EQ(racer->GrandTalWaypointPassed, 1);
    // The new reference is the distance to the next waypoint, measured as it became current.
    EXPECT_NEAR(racer->lastWavePointDistance, 239.99f, 1e-3);
    EXPECT_EQ(checkpoints->resetPoint.get(), track->waypoint(0)) << "a reset returns to the waypoint passed";
}

TEST_F(ProgressTest, TheLastWaypointWrapsToTheFirstWithALapAndTheBannerForAllButTheLastLap) {
    struct Case {
        bool lastManStanding;
        // Indexed by lap - 1. With PlayerLaps at 3 the banner is due after laps 1 and 2 but not
        // after the last, and in last man standing after none.
        std::vector<bool> bannerAfterLap;  // laps 1, 2, 3
    };
    for (const Case& c : {Case{false, {true, true, false}}, Case{true, {false, false, false}}}) {
        MultiPlayerGame::isLastManStandingMode = c.lastManStanding;
        Waypoints({100, 200, 300});
        PlayerPositionController* racer = Racer(0);
        for (int lap = 1; lap <= 3; ++lap) {
            // Each move lands right on a waypoint, so one step is enough for one pass. Three moves
            // make a lap.
            MoveTo(racer, 100);
            MoveTo(racer, 200);
            MoveTo(racer, 300);
            EXPECT_EQ(racer->lap, lap);
            EXPECT_EQ(racer->currentWaypoint, 0);
            EXPECT_EQ(BannerShown(), c.bannerAfterLap[static_cast<size_t>(lap - 1)])
                << "lap " << lap << (c.lastManStanding ? " in last man standing" : "");
            GameSeconds(2.1);  // the banner goes after two seconds
            // Back at the start the first waypoint is 100 away, outside the 40 units, so this move
            // adds no pass and the total stays at 3 laps x 3 waypoints = 9.
            MoveTo(racer, 0);
        }
        EXPECT_EQ(racer->totalWaypointPassed, 9);
        // The second case needs a truck with zero counters and a track without the first case's
        // waypoints. The closing Step lets the destroyed objects go before the next truck is made.
        engine::Destroy(&racer->gameObject());
        engine::Destroy(&track->gameObject());
        track = Create("Track")->AddComponent<vehicle::WaypointsContainer>();
        Step();
    }
}

TEST_F(ProgressTest, TheRankingRunsAtEachPassWithThePreviousStepsValues) {
    struct Seen {
        int lap;
        float progress;
    };
    std::vector<Seen> seen;
    // The hook below captures this variable by reference and would read it while still null if a
    // pass came during Racer. None does, because the truck starts 100 units from the first
    // waypoint.
    PlayerPositionController* racer = nullptr;
    MatchHooks::updatePosition = [&] { seen.push_back({racer->lap, racer->TotalDistanecPoints}); };
    Waypoints({100, 200});
    racer = Racer(0);
    MoveTo(racer, 50);
    const float halfWay = racer->TotalDistanecPoints;
    // Progress is the waypoints passed plus the covered share of the way to the next one: 0 + (1 -
    // 50 / 100) = 0.5.
    EXPECT_FLOAT_EQ(halfWay, 0.5f);
    MoveTo(racer, 100);
    MoveTo(racer, 200);
    ASSERT_EQ(seen.size(), 2u);
    // The hook runs inside the passing step before the progress is recomputed, so it still sees
    // 0.5 from the step at z = 50.
    EXPECT_FLOAT_EQ(seen[0].progress, halfWay);
    EXPECT_EQ(seen[1].lap, 0) << "the lap wraps after the ranking";
    EXPECT_EQ(racer->lap, 1);
}

TEST_F(ProgressTest, ProgressGoesBelowTheWaypointsPassedWhenDrivingAwayFromTheWaypoint) {
    Waypoints({100});
    PlayerPositionController* racer = Racer(0);
    ASSERT_FLOAT_EQ(racer->lastWavePointDistance, 100);
    // Three units backwards make the distance 103 against a reference of 100, so the share is 1 -
    // 103 / 100 = -0.03. It is not clamped at zero, and the total drops below the count of passed
    // waypoints.
    MoveTo(racer, -3);
    EXPECT_NEAR(racer->percentAhead, -0.03f, 1e-6);
    EXPECT_LT(racer->TotalDistanecPoints, static_cast<float>(racer->GrandTalWaypointPassed));
}

TEST_F(ProgressTest, TheWrongWaySignShowsBeyondTheSlackUnlessTheTruckIsDestroyed) {
    Waypoints({100});
    // Built by hand instead of with Racer, because the PlayerManager and both hooks have to be
    // there before the truck's first frame looks up its combat controller.
    engine::GameObject* truck = Create("Truck");
    truck->AddComponent<PlayerManager>();
    // How race code finds the combat controller and its dead flag (the combat code connects
    // the same when its controllers are created).
    bool dead = false;
    RaceHooks::combatControllerOf = [](engine::GameObject& o) {
        return engine::Ref<PlayerManager>(o.GetComponent<PlayerManager>());
    };
    // Captures the flag by reference, so the test can wreck and revive the truck between steps
    // without touching the hook.
    RaceHooks::isCombatDead = [&](const PlayerManager&) { return dead; };
    auto* racer = truck->AddComponent<PlayerPositionController>();
    racer->isLocalPlayer = true;
    Step();
    ASSERT_TRUE(racer->networkPlayer);
    ASSERT_FLOAT_EQ(racer->lastWavePointDistance, 100);

    // The slack is 5 units on top of the reference of 100. A distance of exactly 105 is still
    // allowed, and 105.1 shows the sign.
    MoveTo(racer, -5);  // 105: within reference + slack
    EXPECT_FALSE(WrongWayShown());
    MoveTo(racer, -5.1f);  // 105.1
    EXPECT_TRUE(WrongWayShown());
    dead = true;
    MoveTo(racer, -50);
    EXPECT_FALSE(WrongWayShown()) << "hidden while the truck is destroyed";
    dead = false;
    // The position is the same as in the step before. Only the flag changed, which shows that the
    // sign is decided anew in each step and not just when the truck moves.
    MoveTo(racer, -50);
    EXPECT_TRUE(WrongWayShown());
    MoveTo(racer, 0);
    EXPECT_FALSE(WrongWayShown());
}

TEST_F(ProgressTest, OnlyTheLocalTrucksProgressTouchesTheSign) {
    Waypoints({100});
    PlayerPositionController* other = Racer(0, false);
    // Switched on by hand first, so that hiding it would be noticed too. For a local truck the
    // move to -50 would show the sign and the move back to 0 would hide it.
    hud->wrongWay->SetActive(true);
    MoveTo(other, -50);
    MoveTo(other, 0);
    EXPECT_TRUE(WrongWayShown());
    EXPECT_EQ(checkpoints->resetPoint.get(), nullptr) << "nor the reset point";
    EXPECT_FALSE(BannerShown());
}

TEST_F(ProgressTest, InDemolitionTheStepNeverRunsAndLogsNothing) {
    MultiPlayerGame::isDemolition = true;
    // Without a track a running step would log an error, as the missing-track test below shows. An
    // empty log therefore proves that the step did not run at all.
    RaceHooks::matchWaypoints = nullptr;
    PlayerPositionController* racer = Racer(0);
    racer->TotalDistanecPoints = 7;  // hit bonuses
    engine::LogSink::Clear();
    Step(20);
    EXPECT_EQ(engine::LogSink::lines().size(), 0u);
    EXPECT_FLOAT_EQ(racer->TotalDistanecPoints, 7);
    EXPECT_EQ(racer->playerPoisition, 7) << "not finished";
}

TEST_F(ProgressTest, AMissingOrEmptyTrackIsReportedOnEveryStep) {
    struct Case {
        bool withTrack;
        const char* error;
    };
    for (Case c : {Case{false, "Waypoints Container Couldn't Found!"},
                   Case{true, "Waypoints Container Doesn't Have Any Waypoints!"}}) {
        // Captures the loop variable by reference, so the truck has to be gone before the
        // iteration ends. The Destroy and Step at the bottom see to that.
        RaceHooks::matchWaypoints = [&] { return c.withTrack ? track : nullptr; };
        PlayerPositionController* racer = Racer(0);
        // Cleared after the truck's first frame, so that only the five counted steps below can add
        // lines.
        engine::LogSink::Clear();
        for (int i = 0; i < 5; ++i) MoveTo(racer, 0);
        EXPECT_EQ(engine::LogSink::Count(c.error), 5u);
        EXPECT_EQ(racer->currentWaypoint, 0);
        engine::Destroy(&racer->gameObject());
        Step();
    }
}

TEST_F(ProgressTest, NothingMovesOnceTheRaceIsOver) {
    Waypoints({100, 200});
    PlayerPositionController* racer = Racer(0);
    MoveTo(racer, 50);
    MConstants::isRaceOver = true;
    // With the race running, this spot would pass the first waypoint. Both the waypoint index and
    // the 0.5 from z = 50 must stay.
    MoveTo(racer, 100);
    EXPECT_EQ(racer->currentWaypoint, 0);
    EXPECT_FLOAT_EQ(racer->TotalDistanecPoints, 0.5f);
}

TEST_F(ProgressTest, AFinishersProgressStaysWhereItWasWhenItsTruckIsWreckedAfterTheLine) {
    Waypoints({100, 200});
    PlayerPositionController* racer = Racer(0);
    MoveTo(racer, 150);
    // A place other than 7, the value of a truck that has not finished, is what freezes the
    // progress.
    racer->playerPoisition = 1;  // through the finish, first
    const float atTheLine = racer->TotalDistanecPoints;
    // If the step still counted, the distance of 1000 would give 1 - 1000 / 100 = -9.
    MoveTo(racer, -900);  // a wrecked truck waits far off the track for its respawn
    EXPECT_FLOAT_EQ(racer->TotalDistanecPoints, atTheLine);
    EXPECT_GT(racer->TotalDistanecPoints, 0) << "a winner's score is never negative";
}

TEST_F(ProgressTest, EachModeTakesItsTrack) {
    Waypoints({100});
    // Levels: the current level's own track.
    MConstants::CurrentGameMode = MConstants::LEVEL;
    // Level numbers start at 1, so level 2 reads Levels[1]. The first level gets no track, and an
    // index off by one would show up.
    MConstants::CurrentLevelNumber = 2;
    engine::GameObject* levelTrack = Create("LevelTrack");
    auto* levelWaypoints = levelTrack->AddComponent<vehicle::WaypointsContainer>();
    levelWaypoints->AddWaypoint({0, 0, 30});
    for (int i = 0; i < 2; ++i) levels->Levels.push_back(engine::Ref<Level>(Create("Level")->AddComponent<Level>()));
    levels->Levels[1]->myWayPointsContainerForLevelsMode = engine::Ref<vehicle::WaypointsContainer>(levelWaypoints);
    EXPECT_EQ(Racer(0)->waypointsContainer.get(), levelWaypoints);
    // A mode without its own track: a bot keeps the one its creator gave it.
    MConstants::CurrentGameMode = MConstants::FREE;
    engine::GameObject* bot = Create("Bot");
    auto* botProgress = bot->AddComponent<PlayerPositionController>();
    // Assigned before the first frame, which is when a truck takes its track. In this mode that
    // frame must leave the field alone.
    botProgress->waypointsContainer = engine::Ref<vehicle::WaypointsContainer>(track);
    Step();
    EXPECT_EQ(botProgress->waypointsContainer.get(), track);
    EXPECT_EQ(botProgress->playerPoisition, 7);
}

// --- networked trucks ----------------------------------------------------------------------------

class NetworkedProgressTest : public ProgressTest {
protected:
    // The prefab puts the view on the root before the progress component, so the truck can find it
    // in its first frame. The two waypoints are laid here because both tests use them.
    NetworkedProgressTest() {
        MultiPlayerGame::isSinglePlayer = false;
        engine::Prefabs::Register("RaceTruck", [](engine::GameObject& root) {
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<PlayerPositionController>();
        });
        MatchHooks::addAiPlayer = [this](PlayerPositionController* p) { registered.push_back(p); };
        Waypoints({100, 200});
    }
    PlayerPositionController* OwnTruck(bool local) {
        engine::GameObject* o = rooms::RoomService::Instance().Instantiate("RaceTruck", Vector3::zero(), {});
        auto* racer = o->GetComponent<PlayerPositionController>();
        // Instantiate hands back the truck before its first frame, so the flag is still in time
        // for the registration and the country lookup that happen in the Step.
        racer->isLocalPlayer = local;
        Step();
        return racer;
    }
    std::vector<PlayerPositionController*> registered;
};

TEST_F(NetworkedProgressTest, ATruckWithAViewRegistersAndTakesItsDriversCountry) {
    JoinOfflineRoom();
    PlayerDataSerializeable& record = CreateSaveController();
    record.countryCode = "PK";
    // The room property and the save record differ on purpose, so the result tells which of the
    // two was read.
    rooms::RoomService::Instance().SetLocalPlayerProperties({{MultiPlayerGame::PLAYER_COUNTRY, rooms::Value("DE")}});
    Step();

    PlayerPositionController* remoteLooking = OwnTruck(false);
    EXPECT_EQ(remoteLooking->playerCountry, "DE") << "the owner's country";
    PlayerPositionController* local = OwnTruck(true);
    EXPECT_EQ(local->playerCountry, "PK") << "the local truck shows the saved country";
    EXPECT_EQ(registered, (std::vector<PlayerPositionController*>{remoteLooking, local}));

    // A country that is not a text is not taken.
    rooms::RoomService::Instance().SetLocalPlayerProperties({{MultiPlayerGame::PLAYER_COUNTRY, rooms::Value(5)}});
    Step();
    PlayerPositionController* odd = OwnTruck(false);
    EXPECT_EQ(odd->playerCountry, "");

    // A truck without a view (a bot) is registered by its creator, not here.
    Racer(0, false);
    // Three trucks with a view have registered by now: the first, the local one and the odd one.
    // The bot adds none.
    EXPECT_EQ(registered.size(), 3u);
}

TEST_F(NetworkedProgressTest, OnlineOnlyTheTrucksDrivenHereUpdateTheirProgress) {
    JoinOfflineRoom();
    PlayerPositionController* own = OwnTruck(true);
    engine::GameObject* remoteObject = Create("RemoteTruck");
    remoteObject->AddComponent<rooms::NetworkView>();  // a view this client does not own
    auto* remote = remoteObject->AddComponent<PlayerPositionController>();
    Step();
    // A value that the progress formula would not give here, so an overwrite by this client would
    // show.
    remote->TotalDistanecPoints = 2.5f;  // hit bonuses
    MoveTo(own, 50);
    EXPECT_FLOAT_EQ(own->TotalDistanecPoints, 0.5f);
    // Only placed, not stepped. The MoveTo on the next line runs the one physics step in which
    // both trucks pass the first waypoint.
    remote->transform().setPosition({0, 0, 100});
    MoveTo(own, 100);
    EXPECT_EQ(remote->GrandTalWaypointPassed, 1) << "its waypoints still count";
    EXPECT_FLOAT_EQ(remote->TotalDistanecPoints, 2.5f) << "but its value is its owner's business";
    // In the step of a pass the distance is the one to the waypoint just passed: 1 + (1 - 0).
    EXPECT_FLOAT_EQ(own->TotalDistanecPoints, 2.0f);
}
