#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/rooms/RoomCallbacks.h"

namespace engine {
class Text;
class Button;
}  // namespace engine
class MultiInfoPanel;
class DumyLobbyPlayerList;

// The menus' way into a match. Online it connects to the room server, joins a random open room
// of the chosen mode (or creates one), lists the players with their flags and ready marks, and
// on the master client loads the match for the whole room once everybody is ready; a master
// left alone for 15 s shows two bots as players and plays the match offline against them.
// Offline modes pass through the same steps in the room service's offline mode.
class MultiLobbyPanel : public rooms::RoomCallbacks {
public:
    enum class GameState { WAITING = 0, LOBBY = 1, READY_TO_GO = 2, INGAME = 3 };

    static constexpr float kStartDelay = 5;       // all ready: the master starts 5 s later
    static constexpr float kConnectTimeout = 10;  // no answer from the server: give up

    engine::Ref<engine::Text> waitingText;
    engine::Ref<engine::GameObject> Insideinner;
    engine::Ref<engine::Button> StartGameButton;
    engine::Ref<engine::GameObject> LeaveButton;
    std::string PlayerListEntryTemplate;  // the row template's name
    std::optional<std::map<std::int32_t, engine::Ref<engine::GameObject>>> playerListEntries;
    rooms::PropertyTable expectedCustomRoomProperties;
    engine::Ref<MultiInfoPanel> multiInfoPanel;
    bool isConnecting = false;
    float waitToStartGame = 15;
    float StartTime = 0;
    GameState currentGameState = GameState::WAITING;
    std::vector<std::string> mEnvList;
    engine::Ref<DumyLobbyPlayerList> dumyLobbyPlayerList;
    engine::Ref<engine::GameObject> setNamePanel;
    bool isOffLine = false;
    static inline int lastLevelLoadId = 3;
    std::string levelsToLoad;

    static inline engine::Ref<MultiLobbyPanel> Instance;
    // A message for the next menu scene (a match that lost its connection leaves one here).
    static inline std::string pendingMessage;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Controls and the menus' calls.
    void OnLoginButtonClicked();
    void OnOffLineButtonClicked();
    void OnJoinRandomRoomButtonClicked();
    void OnStartGameButtonClicked();
    void OnLeaveGameButtonClicked();
    void DisconnectGame();
    void showNamePanel(bool isHide);
    void showNameMenu();
    void showInfoPopup(const std::string& message);
    void hideInfoPopup();
    // The message popup's close control: closes it, and outside a room goes back a menu.
    void OnCloseInfoClicked();
    void showLoadingMenu();
    void loadSinglePlayerLevel();
    bool CheckPlayersReady() const;

    // The room server did not answer within kConnectTimeout seconds.
    bool serverUnreachable() const { return serverUnreachable_; }
    static std::string UnreachableMessage(const std::string& address);

    // Room callbacks.
    void OnConnectedToMaster() override;
    void OnDisconnected(rooms::DisconnectCause cause) override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(std::int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const rooms::Player& newPlayer) override;
    void OnPlayerLeftRoom(const rooms::Player& otherPlayer) override;
    void OnPlayerPropertiesUpdate(const rooms::Player& target, const rooms::PropertyTable& changedProps) override;
    void OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) override;
    void OnMasterClientSwitched(const rooms::Player& newMasterClient) override;

private:
    std::int32_t gameTypeOfMode() const;
    void chooseOnlineScene();
    engine::GameObject* createRow(const rooms::Player& player);
    void setStatus(const std::string& text);
    void showLeave(bool on);
    void checkConnectTimeout();
    void takeOverWithBots();
    void backToWaitingForPlayers();

    bool awaitingServer_ = false;
    float connectRequestTime_ = 0;
    bool serverUnreachable_ = false;
};
