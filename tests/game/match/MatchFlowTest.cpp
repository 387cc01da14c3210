// The spine of a match on the offline room: loading, the start, the ready countdown, ranking
// and the end for everybody.
#include "tests/game/match/MatchFixture.h"

#include <cstdint>
#include <limits>

#include "engine/core/LogSink.h"
#include "game/match/EliminationCountDownTimer.h"
#include "game/results/EndGameModal.h"
#include "game/results/ResultsServices.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "game/results/LeaderboardElement.h"

namespace {

using rooms::RoomService;

// Drives a match through the fixture's scene by stepping frames, game seconds or real seconds,
// then checks what the manager, the HUD, the room properties and the static flags hold. The tests
// join the offline room, build the scene and step it, so that first-frame work has run before the
// main checks. From there a match begins through the start countdown, through StartByHand or
// through a direct manager->StartGame. Much of the state sits in statics and singletons, so mode
// flags are written before the room is joined and the scene is built.
class MatchFlow : public MatchFixture {};

// A missing key, a value that is not a bool and a stored false give the same answer, false. The
// pointer from get is tested before it is read, so a property of the wrong type does not crash the
// test.
bool LocalLoaded() {
    const auto& props = RoomService::Instance().LocalPlayer().customProperties;
    auto it = props.find("PlayerLoadedLevel");
    return it != props.end() && it->second.get<bool>() && *it->second.get<bool>();
}

TEST_F(MatchFlow, LoadedFlagThenStartTimeThenCountdownStartsTheMatch) {
    JoinOfflineRoom();
    BuildMatchScene();
    EXPECT_FALSE(LocalLoaded());
    Step();  // first frame of the scene
    EXPECT_TRUE(LocalLoaded());
    Step(2);  // the property change comes back: the master sets the start time
    const auto& room = RoomService::Instance().CurrentRoom()->customProperties;
    ASSERT_TRUE(room.count("StartTime"));
    EXPECT_FALSE(MConstants::isTimeStart);

    // 4.8 s stays short of the 5 s countdown and the next 0.4 s makes 5.2, so the start is pinned
    // between the two marks without relying on an exact frame.
    StepGameSeconds(4.8);
    EXPECT_FALSE(MConstants::isTimeStart);
    StepGameSeconds(0.4);  // the start countdown (5 s) expires: StartGame
    EXPECT_TRUE(MConstants::isTimeStart);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.95f);
    ASSERT_EQ(Trucks().size(), 1u);
    // offline matches always spawn at spawn point 0
    EXPECT_NEAR(Trucks()[0]->transform().position().x, 10, 0.05f);
    EXPECT_NEAR(Trucks()[0]->transform().position().z, 5, 0.05f);
    EXPECT_TRUE(Trucks()[0]->isLocalPlayer);
    // The list of trucks and the manager's own reference must name the same object, since other
    // tests reach the local truck through either one.
    EXPECT_EQ(manager->localPlayer.get(), Trucks()[0]);
}

TEST_F(MatchFlow, ReadyCountdownShowsFourCaptionsOnRealTimeWithIntroCameras) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    StartByHand();
    Level* arena = levels->Levels[0].get();
    // Gives the index of the last active caption, or -1 when none is active.
    auto visibleCaption = [&] {
        int shown = -1;
        for (size_t i = 0; i < ready->TextArray.size(); ++i)
            if (ready->TextArray[i]->activeSelf()) shown = static_cast<int>(i);
        return shown;
    };
    // Gives the camera index plus one, so that 0 can mean no active camera. Caption 0 therefore
    // goes with camera value 1.
    auto activeCamera = [&] {
        int shown = 0;
        for (size_t i = 0; i < arena->CamerasList.size(); ++i)
            if (arena->CamerasList[i]->activeSelf()) shown = static_cast<int>(i) + 1;
        return shown;
    };
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.95f);
    const double t0 = engine::Time::realtimeSinceStartupAsDouble();
    // Steps by what is left to an absolute mark counted from t0, so a frame of overshoot in one
    // call does not add up over the following ones.
    auto stepTo = [&](double t) { StepRealSeconds(t0 + t - engine::Time::realtimeSinceStartupAsDouble()); };
    // Each pass looks just after a change and just before the next. For step 1, caption 1 and
    // camera 2 are checked at 2.1 s and the caption again at 3.9 s; moving on to 4.1 s crosses
    // into step 2.
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(visibleCaption(), step);
        EXPECT_EQ(activeCamera(), step + 1);
        stepTo(2.0 * step + 1.9);
        EXPECT_EQ(visibleCaption(), step) << "a caption lasts 2 real seconds, whatever the time scale";
        stepTo(2.0 * step + 2.1);
    }
    EXPECT_EQ(visibleCaption(), -1);
    EXPECT_EQ(activeCamera(), 0);
    EXPECT_FALSE(ready->blackImage->activeSelf());
    // The stamp must come from the end of the captions. One taken when they began would be several
    // seconds old by now, far outside the 0.3 tolerance.
    EXPECT_NEAR(levels->startTime, engine::Time::time(), 0.3f);
}

TEST_F(MatchFlow, DemolitionAndLevelMatchesSkipTheCountdown) {
    // Both modes share one test, so each pass restores the process state, the data path and the
    // room client itself. The mode flags follow the restore and precede the scene, so the scene is
    // built with them in place.
    for (bool demolition : {true, false}) {
        ProcessStart::Restore(3);
        engine::Application::setPersistentDataPath(dataDir.string());
        rooms::RoomService::Instance().client().Reset();
        MultiPlayerGame::isDemolition = demolition;
        MConstants::CurrentGameMode = demolition ? MConstants::MULTI_PLAYER : MConstants::LEVEL;
        JoinOfflineRoom();
        BuildMatchScene();
        Step();
        ready->readyToGo();
        // Caption indices run from 0 to 3, so a count of 5 is already past the last one and a
        // single call must leave them inactive.
        EXPECT_EQ(ready->count, 5);
        for (auto& caption : ready->TextArray) EXPECT_FALSE(caption->activeSelf());
        EXPECT_TRUE(engine::LogSink::Contains("MultiPlayerGame.isLevelMode = False"));
    }
}

TEST_F(MatchFlow, RankingEverySecondAndTheFinishOpensNearTheEnd) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    StartByHand();
    StepRealSeconds(8.2);  // through the ready countdown: racing starts, ranking every second
    ASSERT_EQ(Trucks().size(), 1u);
    PlayerPositionController* mine = Trucks()[0];
    auto* rival = Create("Rival")->AddComponent<PlayerPositionController>();
    rival->PlayerName = "Ann";
    // the local truck registered itself on its first frame; the rival joins
    manager->addAiPlayer(rival);
    // No frame runs between the registration and this check, so addAiPlayer itself has to refresh
    // the position text.
    EXPECT_EQ(hud->PositionText[0]->text, "POS: 1/2");

    mine->TotalDistanecPoints = 10.0f;
    rival->TotalDistanecPoints = 20.0f;
    // Just over one ranking interval, so the new distances have been read: the rival's 20 beats
    // our 10 and the local truck drops to second.
    StepGameSeconds(1.05);
    EXPECT_EQ(hud->PositionText[0]->text, "POS: 2/2");
    EXPECT_EQ(hud->lapText[0]->text, "LAP: 1/3");
    EXPECT_FALSE(MConstants::isRaceOverEnabled);

    // the truncated x100 values decide: 30.009 and 30.001 both count as 3000
    EXPECT_EQ(DemoGameManagers::RankValue(*mine), 1000);
    mine->TotalDistanecPoints = 30.009f;
    rival->TotalDistanecPoints = 30.001f;
    // A result of 0 means a tie, so this is a three-way comparison and cannot be passed as it is
    // to code that expects a less-than predicate.
    EXPECT_EQ(DemoGameManagers::LeaderboardSort2(*mine, *rival), 0);

    rival->TotalDistanecPoints = 51.9f;  // 51.9 + 4 < 56
    StepGameSeconds(1.0);
    EXPECT_FALSE(MConstants::isRaceOverEnabled);
    // The bound is inclusive: 52 + 4 reaches 56, while 51.9 + 4 gave 55.9 and left the finish
    // closed. The local truck is still at 30.009, so it is the leader's distance that opens it.
    rival->TotalDistanecPoints = 52.0f;  // the leader is four points from the end
    StepGameSeconds(1.0);
    EXPECT_TRUE(MConstants::isRaceOverEnabled);
    // The stamp is written on a ranking tick somewhere inside the last one-second step, so the
    // tolerance has to be wider than one interval.
    EXPECT_NEAR(levels->endTime, engine::Time::time(), 1.1f);
}

TEST_F(MatchFlow, ASecondStartReplacesTheTruckWhereTheOldOneWas) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    StartByHand();
    StepGameSeconds(1);
    ASSERT_EQ(Trucks().size(), 1u);
    // The Ref tests false once its object is destroyed, which a raw pointer could not tell after
    // the second start.
    engine::Ref<PlayerPositionController> first(Trucks()[0]);
    // Far from spawn point 0 at (10, 5), so the position checked after the restart can come from
    // the old truck and not from a fresh spawn.
    first->transform().setPosition({42, 0.5f, -7});
    manager->StartGame();  // the countdown expiring after a deadline start, say
    Step();
    EXPECT_FALSE(first);
    ASSERT_EQ(Trucks().size(), 1u);
    EXPECT_NEAR(Trucks()[0]->transform().position().x, 42, 0.2f);
    EXPECT_NEAR(Trucks()[0]->transform().position().z, -7, 0.2f);
    EXPECT_EQ(ready->count, 1);  // the ready countdown began again
}

// The fallback truck must be a full replacement: it becomes manager->localPlayer, and a second
// StartGame swaps it instead of adding another.
TEST_F(MatchFlow, ASelectionWithoutATemplateStillSpawnsATruckAndARestartKeepsOne) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    PlayerDataController::Instance->playerData.CurrentSelectedVehicle = 7;  // the scene has one truck
    StartByHand();
    Step();
    ASSERT_EQ(Trucks().size(), 1u) << "the first truck stands in";
    EXPECT_EQ(manager->localPlayer.get(), Trucks()[0]);
    manager->StartGame();
    Step();
    EXPECT_EQ(Trucks().size(), 1u);
}

// Counts the room-property changes that carry one key.
class RoomPropertyCounter : public rooms::RoomCallbacks {
public:
    std::string key;
    int count = 0;
    // An update adds at most one, however many other keys it carries, and the value written under
    // the key is not looked at.
    void OnRoomPropertiesUpdate(const rooms::PropertyTable& changed) override { count += changed.count(key) ? 1 : 0; }
};

TEST_F(MatchFlow, AStartDuringTheCountdownBeginsItAgainAndReleasesOnce) {
    MultiPlayerGame::isLastManStandingMode = true;  // each release writes the elimination timer
    JoinOfflineRoom();
    BuildMatchScene();
    auto* writes = Create("Counter")->AddComponent<RoomPropertyCounter>();
    writes->key = "EliminationCountDownTimer";
    Step();
    StartByHand();
    // Three seconds in, the first countdown is on its second caption. Left running beside the new
    // one, it would release the truck 8 - 3 = 5 s after the restart.
    StepRealSeconds(3);
    manager->StartGame();  // the countdown expiring after a deadline start, say
    const double restart = engine::Time::realtimeSinceStartupAsDouble();
    // Looks the vehicle up on each call, because a start replaces the truck and a pointer kept
    // from before would go stale.
    auto car = [] { return vehicle::VehicleSceneManager::Instance()->activePlayerVehicle.get(); };
    ASSERT_NE(car(), nullptr);
    auto stepTo = [&](double t) { StepRealSeconds(restart + t - engine::Time::realtimeSinceStartupAsDouble()); };
    // The marks lie on both sides of the 5 s at which the first countdown would have ended; 7.8 s
    // is the last look before the proper release at 8 s.
    for (double t : {1.0, 3.0, 5.0, 7.8}) {
        stepTo(t);
        EXPECT_FALSE(car()->canControl) << t << " s after the restart the controls are still locked";
    }
    // No write may come before the release, so that the count taken later stands for releases
    // alone.
    EXPECT_EQ(writes->count, 0);
    stepTo(8.3);
    EXPECT_TRUE(car()->canControl) << "released 8 s after the restart";
    // Runs on well past the release, so that a second one arriving late would still be counted.
    stepTo(12);
    EXPECT_EQ(writes->count, 1) << "the racing phase began once";
}

TEST_F(MatchFlow, FinishedTruckOutranksUnfinishedAtEqualDistanceAndLocalIsYouInRed) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    auto* finished = Create("A")->AddComponent<PlayerPositionController>();
    auto* chasing = Create("B")->AddComponent<PlayerPositionController>();
    finished->PlayerName = "Finisher";
    finished->TotalDistanecPoints = 50.0f;
    finished->playerPoisition = 1;  // 5000 - 10 = 4990
    // Half a unit more distance is worth 50 points, but six places further back cost 60, which
    // puts this truck 10 points behind the finisher.
    chasing->TotalDistanecPoints = 50.5f;
    chasing->playerPoisition = 7;   // 5050 - 70 = 4980
    chasing->playerCountry = "kr";
    // The lower score is added first, so the expected order can come from sorting and not from
    // insertion.
    manager->addAiPlayer(chasing);
    manager->addAiPlayer(finished);
    // Makes the chasing truck the local one without a spawn; its row then reads "You" in place of
    // a player name.
    manager->localPlayer = engine::Ref<PlayerPositionController>(chasing);
    auto board = manager->GetLeaderboardElements();
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].description(), "Finisher");
    EXPECT_EQ(board[0].score(), 4990);
    EXPECT_EQ(board[0].rank(), 1);
    EXPECT_EQ(board[1].description(), "You");
    EXPECT_EQ(board[1].score(), 4980);
    EXPECT_EQ(board[1].color(), engine::Color::red());
    EXPECT_TRUE(board[1].isLocal);
    EXPECT_EQ(board[1].m_countryFlag, "kr");
    EXPECT_TRUE(engine::LogSink::Contains("localPlayer"));
}

TEST_F(MatchFlow, ATruckThatCrossedTheFinishIsNeverRankedBehindOneThatHadNot) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    StartByHand();
    StepRealSeconds(8.2);
    ASSERT_EQ(Trucks().size(), 1u);
    PlayerPositionController* mine = Trucks()[0];
    auto* second = Create("Second")->AddComponent<PlayerPositionController>();
    auto* onward = Create("Onward")->AddComponent<PlayerPositionController>();
    // Gives the two new trucks their first frame before the places are written below, so that
    // start-up work cannot overwrite those values.
    Step();
    manager->addAiPlayer(second);
    manager->addAiPlayer(onward);
    // we crossed first and brake; a finisher behind us; a truck still driving has gone further
    mine->TotalDistanecPoints = 50.0f;
    mine->playerPoisition = 1;
    second->TotalDistanecPoints = 49.0f;
    second->playerPoisition = 2;
    // Its score is 5150 - 70 = 5080 against our 5000 - 10 = 4990, so ordering by score alone would
    // put this truck first.
    onward->TotalDistanecPoints = 51.5f;
    // and one that joined the list before its first frame: its place is the field's default
    auto* fresh = Create("Fresh")->AddComponent<PlayerPositionController>();
    manager->addAiPlayer(fresh);
    // Called directly instead of waiting for the ranking tick: a step here would give the fresh
    // truck its first frame and lose the case being tested.
    manager->updatePosition();
    // currentPosition counts from 0 while the HUD text counts from 1, so 0 here belongs with "POS:
    // 1/4".
    EXPECT_EQ(manager->currentPosition, 0);
    EXPECT_EQ(hud->PositionText[0]->text, "POS: 1/4");
    EXPECT_EQ(manager->aiPlayersLis[1].get(), second);
    EXPECT_EQ(manager->aiPlayersLis[3].get(), fresh) << "it has not finished anything";
    auto board = manager->GetLeaderboardElements();
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(board[0].description(), "You");
    // 4880 stands above the 5080 of the next row, so the board does not simply fall by score and
    // must not be sorted again by it.
    EXPECT_EQ(board[1].score(), 4900 - 20);
    EXPECT_EQ(board[2].score(), 5150 - 70) << "its score is kept, behind the finishers";
}

TEST_F(MatchFlow, RaceOverSetsGameOverAndResultsFollowFourSecondsLater) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    manager->StartGame();
    MConstants::isRaceOver = true;
    Step(3);  // the property round trip
    EXPECT_TRUE(manager->gameOver);
    const auto& room = RoomService::Instance().CurrentRoom()->customProperties;
    ASSERT_TRUE(room.count("gameOver"));
    StepGameSeconds(3.8);
    // The match runs at a scale of 0.95, so a scale of 1 serves as the sign that the end has run.
    // At 3.8 s it must not have; 0.4 s later the four seconds are over.
    EXPECT_NE(engine::Time::timeScale(), 1.0f);
    StepGameSeconds(0.4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // EndOfGame ran
    EXPECT_FALSE(MultiPlayerGame::TempNamesList.has_value());
}

// A results screen that counts how often it is shown.
class CountingModal : public EndGameModal {
public:
    int shown = 0;
    // Counts first and then runs the real Show, so the screen opens as it would without the
    // counter.
    void Show() override {
        ++shown;
        EndGameModal::Show();
    }
};

TEST_F(MatchFlow, TwoGameOversAtOnceShowTheResultsOnce) {
    engine::Prefabs::Register("CountingModal", [](engine::GameObject& root) { root.AddComponent<CountingModal>(); });
    JoinOfflineRoom();
    BuildMatchScene();
    // The name must equal the registered prefab's, or the cast further down gives null. It can be
    // set only now, because the manager comes with the scene.
    manager->m_MultiplayerGameModal = "CountingModal";
    Step();
    StartByHand();
    // this client's race ends and another client's "gameOver" arrives in the same moment
    auto& room = RoomService::Instance();
    room.SetRoomProperties({{"gameOver", rooms::Value(true)}});
    room.SetRoomProperties({{"gameOver", rooms::Value(true)}});
    StepGameSeconds(4.5);
    auto* modal = dynamic_cast<CountingModal*>(manager->endGameModal());
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->shown, 1);
    // Longer than another four-second delay, so a second showing queued behind the first would
    // have appeared by the check below.
    StepGameSeconds(5);
    EXPECT_EQ(modal->shown, 1);
}

TEST_F(MatchFlow, DeadlineResendsTheFlagThenStartsAlone) {
    JoinOfflineRoom();
    BuildMatchScene();
    // A 20 s deadline gives two marks. PlayerReadyDone flips between 14.9 and 15.1 s, five seconds
    // before the deadline, and the match has started by 15.1 + 5.0 = 20.1 s.
    manager->waitToStartGame = 20;
    // keep the master from starting: the countdown never runs in this test
    scene().Find("StartCountdown")->SetActive(false);
    Step();
    StepGameSeconds(14.9);
    EXPECT_FALSE(manager->PlayerReadyDone);
    StepGameSeconds(0.2);
    EXPECT_TRUE(manager->PlayerReadyDone);
    EXPECT_FALSE(MConstants::isTimeStart);
    StepGameSeconds(5.0);
    EXPECT_TRUE(MConstants::isTimeStart);
    EXPECT_TRUE(MultiPlayerGame::TempNamesList.has_value());  // bot identities were prepared
}

TEST_F(MatchFlow, AnEliminationWinRewardsAndRanksUpWhateverTheSaveHeld) {
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t rank, experience, gold;
        std::int32_t goldAfter;
        int rankUps;
    } cases[] = {
        {1, 250, 100, 500, 1},             // 550 experience after the win: above 1 x 500
        {2, 250, 100, 500, 0},             // 550 is not above 2 x 500
        {kMost, 250, kMost - 1, kMost, 0},  // rank x 500 beyond 32 bits; gold stops at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        int rankUps = 0;
        // The callback refers to a counter local to this pass. The next pass replaces it, and the
        // Reset after the loop drops the last one before it could be called with the counter gone.
        ResultsServices::setRankUp = [&] { ++rankUps; };
        // A reference to the live save record, so the values set here are the ones showEndRace
        // reads and changes.
        PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
        record.Rank = c.rank;
        record.xpoints = c.experience;
        record.PlayerGold = c.gold;
        // A win adds 300 experience and 400 gold. In the first case 250 becomes 550 and 100
        // becomes 500; in the last, kMost - 1 + 400 does not fit in 32 bits and must stop at
        // kMost.
        EliminationModeController::Instance->showEndRace(true);
        EXPECT_EQ(record.xpoints, c.experience + 300);
        EXPECT_EQ(record.PlayerGold, c.goldAfter);
        EXPECT_EQ(rankUps, c.rankUps);
    }
    ResultsServices::Reset();
}

TEST_F(MatchFlow, AnEliminationExpiringBeforeTheStartEliminatesNobody) {
    MultiPlayerGame::isLastManStandingMode = true;
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    // a rival registered and then left before this client started
    auto* rival = Create("Rival")->AddComponent<PlayerPositionController>();
    rival->PlayerName = "Ann";
    auto* stays = Create("Stays")->AddComponent<PlayerPositionController>();
    manager->addAiPlayer(stays);
    manager->addAiPlayer(rival);
    // The rival was put on the manager's list first, so the expiry has to cope with an entry whose
    // object is gone.
    engine::Destroy(&rival->gameObject());
    Step();
    // Raises the event by hand, which separates the expiry from the timer and lets it come before
    // StartGame.
    EliminationCountDownTimer::OnCountdownTimerHasExpired.Invoke();
    Step();
    EXPECT_FALSE(MConstants::isRaceOver);
    EXPECT_TRUE(stays->gameObject().activeSelf()) << "nobody is eliminated before the start";
    EXPECT_EQ(EliminationModeController::Instance->showing(), "");
}

TEST_F(MatchFlow, DisconnectLoadsTheMenuScene) {
    // A one-object scene under the menu's name gives the load something to open, and the active
    // scene's name then proves the switch.
    engine::SceneManager::Register("UIscene", [](engine::Scene& s) { s.CreateGameObject("Menu"); });
    JoinOfflineRoom();
    BuildMatchScene();
    Step();
    RoomService::Instance().Disconnect();
    // Leaves a few frames for the disconnect to be reported and the scene change to take effect.
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "UIscene");
}

}  // namespace
