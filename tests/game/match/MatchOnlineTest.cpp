// The match manager against a second, raw room client on an in-process server.
#include "tests/game/match/MatchFixture.h"

#include "engine/core/LogSink.h"
#include "game/match/EliminationCountDownTimer.h"
#include "game/match/EliminationModeController.h"
#include "game/results/AnnouncerModal.h"
#include "kits/rooms/RoomServerThread.h"
#include "tests/kits/rooms/RoomTestSupport.h"
#include "tests/kits/rooms/ServiceRoomSupport.h"

namespace {

using rooms::RoomService;
using rooms::Value;
using rooms::testing::TestClient;

// Runs the local match manager and a second bare client against a server inside the test process,
// so that what one side writes into the room can be watched on the other. The fixture's tests host
// the room through LocalMasterWithRemote, build the scene and step it, and then wait in Run, which
// drives both sides until a condition holds. StepGameSeconds moves the local side alone and serves
// for delays once the message has arrived. The spawn-point test at the end needs neither server
// nor match.
class MatchOnline : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        rooms::RoomServerConfig config;
        // Port 0 lets the system pick a free port, so the real number has to be read from
        // server->port() after Start.
        config.port = 0;
        server = std::make_unique<rooms::RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
        remote = std::make_unique<TestClient>("Remote");
    }
    // Both clients disconnect while the server still runs, and two frames let the local side
    // handle it. The remote and the server go next, and the base fixture is torn down last.
    void TearDown() override {
        remote->client.Disconnect();
        RoomService::Instance().Disconnect();
        Step(2);
        remote.reset();
        server.reset();
        MatchFixture::TearDown();
    }
    void Pump() { remote->client.Poll(); }
    // The remote handles its traffic when polled, so waiting has to poll it between local frames.
    // The result tells whether the condition held before the time ran out.
    bool Run(const std::function<bool()>& done, double seconds = 5) {
        return RunUntil(done, [this] { Pump(); }, seconds);
    }

    // The local client creates the room (and so is the master); the remote joins it.
    void LocalMasterWithRemote() {
        rooms::RoomOptions options;
        options.maxPlayers = 4;
        options.customRoomProperties = {{"gameType", Value(1)}};
        options.customRoomPropertiesForLobby = {"gameType"};
        ASSERT_TRUE(rooms::testing::ServiceHostsRoomWithRemote(*remote, server->port(), "Room 1234", options,
                                                               [this](const auto& done) { return Run(done); }));
    }

    // False both outside a room and for an absent key; the stored value is not examined.
    bool RoomHas(const std::string& key) {
        auto* r = RoomService::Instance().CurrentRoom();
        return r && r->customProperties.count(key);
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    std::unique_ptr<TestClient> remote;
};

TEST_F(MatchOnline, MasterSetsStartTimeOnlyWhenEveryPlayerHasLoaded) {
    LocalMasterWithRemote();
    BuildMatchScene();
    Step();  // local "PlayerLoadedLevel" = true
    // The condition never holds, so this is simply 0.3 s of traffic on both sides, in which a
    // start time set too early would show up.
    Run([] { return false; }, 0.3);
    EXPECT_FALSE(RoomHas("StartTime"));
    remote->client.SetPlayerProperties(remote->client.LocalPlayer().actorNumber, {{"PlayerLoadedLevel", Value(true)}});
    ASSERT_TRUE(Run([&] { return RoomHas("StartTime"); }));
    // the countdown then starts the match on this client too
    ASSERT_TRUE(Run([] { return MConstants::isTimeStart; }, 8));
    ASSERT_EQ(Trucks().size(), 1u);
    // online, the truck takes the spawn point of its actor number
    int actor = RoomService::Instance().LocalPlayer().actorNumber;
    // Actor 1 is expected at x = 20 and actor 2 at 30. From actor 3 on, the check expects x = 10,
    // where spawn point 0 stands.
    float x = 10.0f * static_cast<float>(actor + 1);
    EXPECT_NEAR(Trucks()[0]->transform().position().x, actor < 3 ? x : 10.0f, 1e-3);
}

TEST_F(MatchOnline, GameOverFromAnyClientEndsTheMatchFourSecondsLater) {
    LocalMasterWithRemote();
    BuildMatchScene();
    Step();
    manager->StartGame();
    // Written by the client that is not the master, so the local manager has to react to the
    // property whoever set it.
    remote->client.SetRoomProperties({{"gameOver", Value(true)}});
    ASSERT_TRUE(Run([&] { return manager->gameOver; }));
    EXPECT_TRUE(MConstants::isRaceOver);
    // The flag's arrival starts the delay and does not end the match at once: the scale is still
    // the match's own, and becomes 1 after the four seconds.
    EXPECT_NE(engine::Time::timeScale(), 1.0f);
    StepGameSeconds(4.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MatchOnline, LeavingBeforeTheStartStartsWithBotsAfterItAnnounces) {
    LocalMasterWithRemote();
    BuildMatchScene();
    Step();
    // The remote has not reported its level as loaded, so no start time exists and the start
    // checked below must come from its departure.
    remote->client.LeaveRoom(false);
    ASSERT_TRUE(Run([] { return engine::LogSink::Contains("PlayerLeft"); }));
    EXPECT_TRUE(MConstants::isTimeStart);  // started alone, bots prepared
    EXPECT_TRUE(MultiPlayerGame::TempNamesList.has_value());
}

TEST_F(MatchOnline, LeavingAfterTheStartAnnouncesAndShowsResults) {
    LocalMasterWithRemote();
    BuildMatchScene();
    // The label is attached inside the construction bracket, ahead of the step that gives the
    // announcer its first frame.
    scene().BeginConstruction();
    auto* announcer = Create("Announcer")->AddComponent<AnnouncerModal>();
    announcer->m_Body = engine::Ref<engine::Text>(Label("AnnouncerBody"));
    scene().EndConstruction();
    Step();
    manager->StartGame();
    remote->client.LeaveRoom(false);
    ASSERT_TRUE(Run([] { return engine::LogSink::Contains("PlayerLeft"); }));
    EXPECT_EQ(announcer->m_Body->text, "Every one left the room");
    // 1.9 s and then 0.2 s more enclose the 2 s delay, which is half of what a "gameOver" property
    // leads to.
    StepGameSeconds(1.9);
    EXPECT_NE(engine::Time::timeScale(), 1.0f);
    StepGameSeconds(0.2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the results came 2 s later
}

TEST_F(MatchOnline, InLastManTheMasterNamesTheTruckAnEliminationTakesForEveryClient) {
    MultiPlayerGame::isLastManStandingMode = true;
    LocalMasterWithRemote();
    BuildMatchScene();
    Step();
    manager->StartGame();
    Step();
    // The remote is a bare client without a truck, so the local truck is the one entry an
    // elimination can take.
    ASSERT_EQ(manager->aiPlayersLis.size(), 1u);
    // Read before the expiry, while the truck is sure to exist, and compared later with the id the
    // room was told.
    const std::int32_t ownTruck = manager->aiPlayersLis[0]->networkView->viewId();

    EliminationCountDownTimer::OnCountdownTimerHasExpired.Invoke();
    EXPECT_FALSE(MConstants::isRaceOver) << "the elimination waits for the room, as every other client does";
    // Reads the remote's copy of the room, which proves the id travelled through the server. No
    // room, no key and a value of another type give 0, taken here as no truck named yet.
    auto named = [this] {
        const rooms::Room* room = remote->client.CurrentRoom();
        if (!room) return 0;
        auto it = room->customProperties.find(DemoGameManagers::ELIMINATED_TRUCK);
        const std::int32_t* id = it == room->customProperties.end() ? nullptr : it->second.get<std::int32_t>();
        return id ? *id : 0;
    };
    // Waits for both ends: the remote has seen the id and the local race is over. Either may come
    // first.
    ASSERT_TRUE(Run([&] { return named() != 0 && MConstants::isRaceOver; }));
    EXPECT_EQ(named(), ownTruck) << "the other clients are told which truck went";
    EXPECT_EQ(EliminationModeController::Instance->showing(), "YOU HAVE BEEN ELIMINATED.");
}

// This test has no fixture, so it restores the process state itself, before building its objects
// and again at the end.
TEST(SpawnPlaces, AnIndexPastTheListFallsBackToTheCounter) {
    ProcessStart::Restore();
    auto* o = engine::CurrentScene().CreateGameObject("spawns");
    auto* spawns = o->AddComponent<SpawnManager>();
    std::vector<engine::GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        auto* p = engine::CurrentScene().CreateGameObject("p" + std::to_string(i));
        points.push_back(p);
        spawns->spawnPoints.push_back(engine::Ref<SpawnPoint>(p->AddComponent<SpawnPoint>()));
    }
    EXPECT_EQ(spawns->GetSpawnPointByIndex(1), points[1]);  // counter 0 -> 1
    // The first call returned the entry at its own index yet still moved the counter from 0 to 1,
    // so this fallback gives points[1] and moves it to 2.
    EXPECT_EQ(spawns->GetSpawnPointByIndex(3), points[1]);  // past the end: the counter's entry
    EXPECT_EQ(spawns->GetSpawnPointByIndex(7), points[2]);
    EXPECT_EQ(spawns->GetSpawnPointByIndex(9), points[0]);  // the counter wraps
    ProcessStart::Restore();
}

}  // namespace
