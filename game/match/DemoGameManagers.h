#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/RoomCallbacks.h"

class VehicleSpawner;
class EndGameModal;
class LevelsManager;
class LeaderboardElement;
namespace vehicle {
class WaypointsContainer;
}

// The match manager of every match scene: starts the match once every player has loaded (or
// at a deadline, with bots), ranks the trucks every second, runs the elimination steps, ends
// the match for everybody through the room property "gameOver" and builds the leaderboard.
class DemoGameManagers : public rooms::RoomCallbacks {
public:
    static inline engine::Ref<DemoGameManagers> Instance;
    static constexpr const char* PLAYER_LOADED_LEVEL = "PlayerLoadedLevel";
    static constexpr const char* IS_GAME_OVER = "gameOver";
    // Online, the master names the truck each elimination takes (its view id), so that every
    // client takes the same one: each client's ranking sees the others' progress a state late,
    // and two trucks side by side would otherwise be last on different clients.
    static constexpr const char* ELIMINATED_TRUCK = "EliminatedTruck";
    static constexpr const char* kConnectionLostMessage = "The connection to the room server was lost. The match is over.";

    engine::Ref<VehicleSpawner> vehicleSpawner;
    engine::Ref<engine::GameObject> mLoadingScreen;
    engine::Ref<engine::GameObject> m_EndGameUiParent;
    std::string m_MultiplayerGameModal;  // template name of the results modal
    engine::Ref<EndGameModal> m_EndGameModal;
    std::vector<engine::Ref<PlayerPositionController>> aiPlayersLis;
    engine::Ref<PlayerPositionController> localPlayer;
    int MultiPlayerMAXRound = 56;
    engine::Ref<vehicle::WaypointsContainer> waypointsContainer;
    engine::Ref<LevelsManager> levelManager;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> nitroSoundClip;
    std::vector<std::string> msgsList;
    int lastPosition = 1;
    int currentPosition = 1;
    bool isFirstTime = true;
    bool isShowingLastPlaceMsg = false;
    float waitToStartGame = 20;
    float StartTime = 0;
    engine::Ref<engine::GameObject> StoryCamera;
    bool PlayerReadyDone = false;
    bool gameOver = false;

    EndGameModal* endGameModal() const { return m_EndGameModal.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void addAiPlayer(PlayerPositionController* player);
    void updatePosition();
    void StartGame();
    void StartElimantionTime();
    void OnEliminationTimeEnd();
    void OnCountdownTimerIsExpired();
    void GameOver();
    void EndOfGame();
    void endLastManGame();
    void endLastManGameWin();
    void showLastPlaceMessage();
    std::vector<LeaderboardElement> GetLeaderboardElements();
    void CreateEndGameModal(const std::string& templateName);
    void playNitroSound();
    void Leave();

    // Comparisons: the second value minus the first, so larger values come first.
    static int LeaderboardSort2(const PlayerPositionController& a, const PlayerPositionController& b);
    static int LeaderboardSort(const LeaderboardElement& a, const LeaderboardElement& b);
    // The truncated ranking value of a truck: TotalDistanecPoints x 100 as a 32-bit integer.
    static int RankValue(const PlayerPositionController& p);
    // The order of the ranking: trucks that crossed the finish first, in the order they
    // crossed, then the others by LeaderboardSort2.
    static bool RanksAhead(const PlayerPositionController& a, const PlayerPositionController& b);

    // Room callbacks.
    void OnPlayerPropertiesUpdate(const rooms::Player& target, const rooms::PropertyTable& changedProps) override;
    void OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) override;
    void OnPlayerLeftRoom(const rooms::Player& otherPlayer) override;
    void OnLeftRoom() override;
    void OnDisconnected(rooms::DisconnectCause cause) override;

private:
    void setLocalLoaded();
    void fillWithBotsAndStart();
    bool everyPlayerLoaded() const;
    int localIndex() const;
    void setHudLaps();
    void startRanking();
    void eliminate(std::size_t index);

    bool endScheduled_ = false;  // the results are on their way
    bool ended_ = false;         // the results were shown
};
