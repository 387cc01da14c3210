// The lobby panel of the menu scene as the game builds it: its arena list, the scene rotation,
// the offline start, the name panel, the message popup and an online room that empties while
// the start is near.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "content/GameContent.h"
#include "content/scenes/LobbyScreen.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiInfoPanel.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/PlayerNameHandler.h"
#include "game/match/DemoGameManagers.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/Timer.h"
#include "kits/rooms/RoomServerThread.h"
#include "kits/rooms/RoomService.h"
#include "tests/kits/rooms/RoomTestSupport.h"

namespace {

using rooms::Value;

// Each test starts from a freshly loaded menu scene with an empty save directory, calls the
// panel's handlers directly and then ticks the engine until their delayed effects show. State that
// can outlast a scene, such as the static rotation id and the rooms client, is set to known values
// before each test and put back afterwards. Waits are counted in frames at 60 to a second, except
// in the online test, which also needs wall-clock time because a server thread has to answer. The
// lobby pointer belongs to the menu scene, so tests must not use it once an arena has been loaded.
class LobbyPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(5);
        // Set after the restore, so the rotation starts from 3 whatever the restore does to it;
        // the offline test relies on this.
        MultiLobbyPanel::lastLevelLoadId = 3;
        // The process id keeps test programs running side by side out of each other's saves, and
        // the removal below clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("gravelmaw-lobby-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        Step(2);
        lobby = MultiLobbyPanel::Instance.get();
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null panel; TearDown still runs.
        ASSERT_NE(lobby, nullptr);
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        MultiLobbyPanel::lastLevelLoadId = 3;
        ProcessStart::Restore();
        std::filesystem::remove_all(dir);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // Adding 0.5 rounds to the nearest frame, since the cast alone would cut a product such as
    // 125.999 down to 125. So 2.1 s gives 126 frames and 9.8 s gives 588.
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    std::filesystem::path dir;
    MultiLobbyPanel* lobby = nullptr;
};

TEST_F(LobbyPanel, EveryArenaOfTheListIsASceneThatBuildsAMatch) {
    const std::vector<std::string> arenas = lobby->mEnvList;  // the panel goes with the menu scene
    ASSERT_GE(arenas.size(), 5u);
    for (size_t i = 0; i < arenas.size(); ++i) {
        // The mode must be set before the load, because the arena is built under it. Index 4 is
        // the demolition entry and the one arena expected to have a timed mission and a Timer.
        MultiPlayerGame::isDemolition = i == 4;
        ASSERT_TRUE(engine::SceneManager::Has(arenas[i])) << arenas[i];
        engine::SceneManager::LoadScene(arenas[i]);
        Step();
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), arenas[i]);
        EXPECT_NE(DemoGameManagers::Instance.get(), nullptr) << arenas[i] << " has no match manager";
        // the demolition entry is fought against the clock
        Level* arena = LevelsManager::instance ? LevelsManager::instance->multiPlayer.get() : nullptr;
        ASSERT_NE(arena, nullptr);
        EXPECT_EQ(arena->isTimedMission, i == 4) << arenas[i];
        EXPECT_EQ(engine::FindObjectOfType<Timer>() != nullptr, i == 4) << arenas[i];
    }
}

TEST_F(LobbyPanel, TheOnlineStartRotatesThroughTheArenas) {
    lobby->mEnvList = {"A0", "A1", "A2", "A3", "A4"};
    rooms::RoomService::Instance().SetOfflineMode(true);  // connected, so no connection is asked for
    // An id from 0 to 3 picks its own arena and stays as it is. Id 4 wraps to 1, not to 0, because
    // the last entry is kept for demolition. A demolition start takes A4 whatever the id is and
    // leaves the id at 2.
    struct Case {
        int lastLevelLoadId;
        bool demolition;
        const char* scene;
        int idAfter;
    } cases[] = {{3, false, "A3", 3}, {4, false, "A1", 1}, {0, false, "A0", 0}, {2, true, "A4", 2}};
    for (const Case& c : cases) {
        MultiLobbyPanel::lastLevelLoadId = c.lastLevelLoadId;
        MultiPlayerGame::isDemolition = c.demolition;
        lobby->OnLoginButtonClicked();
        EXPECT_EQ(lobby->levelsToLoad, c.scene) << "from " << c.lastLevelLoadId;
        EXPECT_EQ(MultiLobbyPanel::lastLevelLoadId, c.idAfter);
        EXPECT_EQ(lobby->currentGameState, MultiLobbyPanel::GameState::LOBBY);
    }
}

TEST_F(LobbyPanel, TheOfflineStartLoadsTheChosenArenaTwoSecondsAfterTheLocalRoom) {
    lobby->levelsToLoad = "StadiumRaceTrack";
    lobby->OnOffLineButtonClicked();
    EXPECT_TRUE(MultiPlayerGame::isSinglePlayer);
    ASSERT_TRUE(MultiPlayerGame::TempNamesList.has_value());
    Step(2);
    EXPECT_TRUE(rooms::RoomService::Instance().InRoom());
    // Brackets the two seconds: 2 + 108 = 110 frames, about 1.83 s, must still show the menu, and
    // 24 more, about 2.23 s in all, must have loaded the arena.
    StepSeconds(1.8);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), content::kMenuSceneName);
    StepSeconds(0.4);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    // SetUp left the id at 3. It is static, so it can still be read here, after the panel's scene
    // has gone.
    EXPECT_EQ(MultiLobbyPanel::lastLevelLoadId, 4);  // every offline load advances the rotation
}

TEST_F(LobbyPanel, TheNamePanelStoresTypedAndGuestNames) {
    lobby->showNamePanel(true);
    auto* handler = lobby->setNamePanel->GetComponent<PlayerNameHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->m_NameInput->text(), "");  // the default "Player" is not offered
    EXPECT_FALSE(handler->okButton->activeSelf());
    StepSeconds(2.1);
    EXPECT_TRUE(handler->okButton->activeSelf());
    // With the field still empty the handler makes up a guest name instead of refusing.
    handler->OnNameChanged();
    const std::string guest = PlayerDataController::Instance->playerData.playerName;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(guest.rfind("Guest ", 0), 0u) << guest;
    handler->m_NameInput->setText("Ann");
    handler->OnNameChanged();
    EXPECT_EQ(PlayerDataController::Instance->playerData.playerName, "Ann");
    EXPECT_TRUE(PlayerDataController::Instance->playerData.isPlayerNameSet);
    EXPECT_EQ(rooms::RoomService::Instance().NickName(), "Ann");
    // kept in the file at once
    PlayerDataController::Instance->playerData.playerName = "changed in memory";
    // Reloading must replace the name spoilt in memory, which works only if OnNameChanged had
    // already written "Ann" to disk.
    PlayerDataController::Instance->Load();
    EXPECT_EQ(PlayerDataController::Instance->playerData.playerName, "Ann");
}

TEST_F(LobbyPanel, TheMessagePopupOffersItsCloseControlAfterTenSeconds) {
    MultiInfoPanel* popup = lobby->multiInfoPanel.get();
    lobby->showInfoPopup("Connecting....");
    EXPECT_EQ(popup->message(), "Connecting....");
    EXPECT_FALSE(popup->cancelBtn->activeSelf());
    StepSeconds(9.8);
    EXPECT_FALSE(popup->cancelBtn->activeSelf());
    // a new message starts the ten seconds again
    lobby->showInfoPopup("joining  room...");
    // By the end of this wait 19.6 s have passed since the first message but only 9.8 s since the
    // second, so a timer left running from the first would already have shown the button.
    StepSeconds(9.8);
    EXPECT_FALSE(popup->cancelBtn->activeSelf());
    StepSeconds(0.4);
    EXPECT_TRUE(popup->cancelBtn->activeSelf());
    lobby->hideInfoPopup();
    EXPECT_EQ(popup->message(), "");
}

TEST_F(LobbyPanel, ARoomThatEmptiesBeforeTheStartWaitsForPlayersAgain) {
    rooms::RoomServerConfig config;
    // Port 0 lets the system choose a free port; the real number is read from the server after it
    // has started.
    config.port = 0;
    rooms::RoomServerThread server(config);
    ASSERT_TRUE(server.Start());
    rooms::RoomService::Instance().SetServer({"127.0.0.1", server.port()});
    rooms::testing::TestClient remote("Remote");
    // Ticks the game and polls the remote client in turn, since the remote is not part of the
    // engine and moves only when polled. The short sleep gives the server thread time to answer.
    // The limit is wall time, unlike StepSeconds, and the condition is tried once more when it
    // runs out.
    auto run = [&](const std::function<bool()>& done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Step();
            remote.client.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    lobby->OnLoginButtonClicked();  // connects, finds no room and makes one: the master
    ASSERT_TRUE(run([] { return rooms::RoomService::Instance().InRoom(); }, 5));
    ASSERT_TRUE(remote.client.Connect({"127.0.0.1", server.port()}));
    ASSERT_TRUE(run([&] { return remote.client.IsConnectedAndReady(); }, 5));
    // The remote searches only after the game is in its room; earlier there would be nothing to
    // find.
    remote.client.JoinRandomRoom({{"gameType", Value(1)}}, 4);
    ASSERT_TRUE(run([&] { return remote.client.InRoom(); }, 5));
    remote.client.SetPlayerProperties(remote.client.LocalPlayer().actorNumber, {{"IsPlayerReady", Value(true)}});
    ASSERT_TRUE(run([&] { return lobby->currentGameState == MultiLobbyPanel::GameState::READY_TO_GO; }, 5));
    EXPECT_FALSE(lobby->LeaveButton->activeSelf());
    // Taken before the disconnect, so a StartTime at or after it proves that the wait was
    // restarted and not kept from the first entry.
    const float beforeLeaving = engine::Time::time();
    remote.client.Disconnect();
    ASSERT_TRUE(run([&] { return lobby->currentGameState == MultiLobbyPanel::GameState::LOBBY; }, 15));
    EXPECT_GE(lobby->StartTime, beforeLeaving);  // the bots' wait runs afresh from here
    EXPECT_TRUE(lobby->LeaveButton->activeSelf());
    // the match does not start alone 5 s after the ready marks
    run([] { return false; }, 0.5);
    // These 300 frames, on top of the half second above, carry the game past the moment at which
    // the cancelled start would have loaded an arena.
    StepSeconds(5);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), content::kMenuSceneName);
    EXPECT_EQ(lobby->currentGameState, MultiLobbyPanel::GameState::LOBBY);
    // Leaves while the server is still running, as the server and the remote client are destroyed
    // at the end of this scope.
    rooms::RoomService::Instance().Disconnect();
    Step(2);
}

}  // namespace
