/*
 * Takes the player from a menu press to a loaded match. The login and offline buttons lead to a
 * join request, the room callbacks fill playerListEntries and follow the ready marks, and Update,
 * on the master client, starts the match or brings in the bots once StartTime is far enough back.
 * currentGameState decides which of these starts is possible. isOffLine changes what the same
 * callbacks do: a disconnection then continues into an offline login, and a joined room loads its
 * level by timer instead of waiting for ready marks.
 */
#include "game/lobby/MultiLobbyPanel.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/DumyLobbyPlayerList.h"
#include "game/lobby/LobbyHooks.h"
#include "game/lobby/MultiInfoPanel.h"
#include "game/lobby/PlayerListEntry.h"
#include "kits/rooms/RoomService.h"

namespace {

rooms::RoomService& room() { return rooms::RoomService::Instance(); }
float now() { return engine::Time::time(); }

constexpr const char* kGameTypeKey = "gameType";
constexpr std::uint8_t kMaxPlayers = 4;
constexpr std::size_t kDemolitionEntry = 4;

int playersInRoom() {
    const rooms::Room* r = room().CurrentRoom();
    return r ? r->playerCount() : 0;
}

// Leaves ready untouched and answers false when the mark is absent or not a bool. Callers can so
// tell "not mentioned" from "not ready", which matters for updates that carry only the changed
// properties.
bool readyMark(const rooms::PropertyTable& props, bool& ready) {
    auto it = props.find(MultiPlayerGame::PLAYER_READY);
    if (it == props.end()) return false;
    const bool* value = it->second.get<bool>();
    if (!value) return false;
    ready = *value;
    return true;
}

bool countryCode(const rooms::PropertyTable& props, std::string& code) {
    auto it = props.find(MultiPlayerGame::PLAYER_COUNTRY);
    if (it == props.end()) return false;
    const std::string* value = it->second.get<std::string>();
    if (!value) return false;
    code = *value;
    return true;
}

}  // namespace

std::string MultiLobbyPanel::UnreachableMessage(const std::string& address) {
    return "cannot reach the room server at " + address;
}

// --- creation ------------------------------------------------------------------------------

void MultiLobbyPanel::Awake() {
    Instance = engine::Ref<MultiLobbyPanel>(this);
    room().SetAutomaticallySyncScene(true);
    currentGameState = GameState::WAITING;
}

void MultiLobbyPanel::Start() {
    room().SetNickName(MultiPlayerGame::getPlayerName());
    if (!pendingMessage.empty()) {
        showInfoPopup(pendingMessage);
        // The text is static and outlives the scene, so it is emptied here to be shown only once.
        pendingMessage.clear();
    }
}

// --- the online start ----------------------------------------------------------------------

std::int32_t MultiLobbyPanel::gameTypeOfMode() const {
    // Demolition is tested first and wins if both flags are set. The number serves as the join
    // filter and as the property of a created room, so both sides of a search must get it from
    // here.
    if (MultiPlayerGame::isDemolition) return 3;
    if (MultiPlayerGame::isLastManStandingMode) return 2;
    return 1;
}

void MultiLobbyPanel::chooseOnlineScene() {
    if (mEnvList.empty()) {
        engine::Debug::LogError("MultiLobbyPanel: no arenas in mEnvList");
        return;
    }
    // An offline start keeps the arena its caller chose (the bots' takeover keeps the one the
    // online start chose).
    if (isOffLine && engine::SceneManager::Has(levelsToLoad)) return;
    // A short list falls back to its last arena: with 3 entries, min(4, 2) picks entry 2. The
    // empty test above keeps size() - 1 from wrapping around.
    if (MultiPlayerGame::isDemolition) {
        levelsToLoad = mEnvList[std::min(kDemolitionEntry, mEnvList.size() - 1)];
        return;
    }
    // Entry 4 is the one demolition uses, so the rotation jumps to 1 instead. The modulo below
    // covers short lists: the initial 3 with two arenas gives entry 1.
    if (lastLevelLoadId == 4) lastLevelLoadId = 1;
    levelsToLoad = mEnvList[static_cast<std::size_t>(lastLevelLoadId) % mEnvList.size()];
}

void MultiLobbyPanel::OnLoginButtonClicked() {
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    chooseOnlineScene();
    const std::string name = MultiPlayerGame::getPlayerName();
    // OnDisconnected also comes through here for an offline start, whose isSinglePlayer must stay
    // set.
    if (!isOffLine) MultiPlayerGame::isSinglePlayer = false;
    if (room().IsConnected()) {
        OnJoinRandomRoomButtonClicked();
    } else if (name.empty()) {
        engine::Debug::LogError("Player Name is invalid.");
    } else {
        room().SetNickName(name);
        if (room().ConnectUsingSettings()) {
            showInfoPopup("Connecting....");
            // Arms checkConnectTimeout; OnConnectedToMaster disarms it.
            awaitingServer_ = true;
            serverUnreachable_ = false;
            connectRequestTime_ = now();
        }
    }
    isConnecting = true;
    // The wait for other players is measured from this press, not from entering the room. With the
    // default 15 s, a connection that takes 4 s leaves 11 s before the bots come.
    StartTime = now();
    currentGameState = GameState::LOBBY;
}

void MultiLobbyPanel::OnConnectedToMaster() {
    awaitingServer_ = false;
    MultiPlayerGame::setAIData();
    engine::Debug::Log("OnConnectedToMaster");
    // Only a connection asked for by a button press goes on to a room; checkConnectTimeout clears
    // the flag when it gives up.
    if (!isConnecting) return;
    isConnecting = false;
    OnJoinRandomRoomButtonClicked();
}

void MultiLobbyPanel::OnJoinRandomRoomButtonClicked() {
    showInfoPopup("joining  room...");
    expectedCustomRoomProperties = {{kGameTypeKey, rooms::Value(gameTypeOfMode())}};
    // A refused request closes the popup at once; otherwise it stays until OnJoinedRoom hides it.
    if (!room().JoinRandomRoom(expectedCustomRoomProperties, kMaxPlayers)) hideInfoPopup();
}

void MultiLobbyPanel::OnJoinRandomFailed(std::int16_t, const std::string&) {
    rooms::RoomOptions options;
    options.maxPlayers = kMaxPlayers;
    options.isVisible = true;
    options.isOpen = true;
    // The same key and value that OnJoinRandomRoomButtonClicked filters by, and the key is listed
    // for the lobby as well, so that other players' searches can match this room.
    options.customRoomProperties = {{kGameTypeKey, rooms::Value(gameTypeOfMode())}};
    options.customRoomPropertiesForLobby = {kGameTypeKey};
    room().CreateRoom("Room " + std::to_string(engine::Random::Range(1000, 10000)), options);
}

// A server that does not answer: the player is told, and may go back to the menu.
void MultiLobbyPanel::checkConnectTimeout() {
    if (!awaitingServer_ || now() < connectRequestTime_ + kConnectTimeout) return;
    awaitingServer_ = false;
    // A server that is ready by now counts as reached, so nothing is torn down.
    if (room().IsConnectedAndReady()) return;
    // Cleared before disconnecting, so that a late OnConnectedToMaster cannot join a room after
    // the player was told of the failure.
    isConnecting = false;
    room().Disconnect();
    serverUnreachable_ = true;
    currentGameState = GameState::WAITING;
    const std::string message = UnreachableMessage(room().server().ToString());
    engine::Debug::LogWarning(message);
    showInfoPopup(message);
    setStatus(message);
    showLeave(true);
}

// --- the room ----------------------------------------------------------------------------------

engine::GameObject* MultiLobbyPanel::createRow(const rooms::Player& player) {
    // OnLeftRoom resets the whole map, so the first row of each room creates it again. Rows are
    // keyed by actorNumber, which property updates and departures look up; a row that cannot be
    // made is not entered.
    if (!playerListEntries) playerListEntries.emplace();
    engine::GameObject* row = engine::Prefabs::Instantiate(PlayerListEntryTemplate, engine::Vector3::zero(),
                                                           engine::Quaternion::identity(),
                                                           Insideinner ? &Insideinner->transform() : nullptr);
    if (!row) return nullptr;
    row->transform().setLocalScale(engine::Vector3::one());
    if (auto* entry = row->GetComponent<PlayerListEntry>()) entry->Initialize(player.actorNumber, player.nickName);
    (*playerListEntries)[player.actorNumber] = engine::Ref<engine::GameObject>(row);
    return row;
}

void MultiLobbyPanel::OnJoinedRoom() {
    if (!isOffLine) {
        if (LobbyHooks::openLobbyMenu) LobbyHooks::openLobbyMenu();
        if (LobbyHooks::setLeaveEnable) LobbyHooks::setLeaveEnable(false);
    }
    if (!playerListEntries) playerListEntries.emplace();
    // Players who were here earlier set their marks before this client arrived, so those are read
    // from the stored properties. Later changes come through OnPlayerPropertiesUpdate.
    for (const rooms::Player* p : room().PlayerList()) {
        engine::GameObject* row = createRow(*p);
        auto* entry = row ? row->GetComponent<PlayerListEntry>() : nullptr;
        if (!entry) continue;
        bool ready = false;
        std::string code;
        if (readyMark(p->customProperties, ready)) entry->SetPlayerReady(ready);
        if (countryCode(p->customProperties, code)) entry->SetCountry(code);
    }
    // Starts the room with the mark at false, so that a true from an earlier match does not carry
    // over.
    room().SetLocalPlayerProperties({{MultiPlayerGame::PLAYER_LOADED_LEVEL, rooms::Value(false)}});
    hideInfoPopup();
    // No ready marks are awaited offline. The popup comes after 1 s and the load after 2 s, so the
    // popup is up before loading begins.
    if (isOffLine) {
        Invoke(&MultiLobbyPanel::showLoadingMenu, 1);
        Invoke(&MultiLobbyPanel::loadSinglePlayerLevel, 2);
    }
}

void MultiLobbyPanel::OnPlayerEnteredRoom(const rooms::Player& newPlayer) {
    engine::Debug::Log("OnPlayerEnteredRoom========= ");
    createRow(newPlayer);
}

void MultiLobbyPanel::OnPlayerLeftRoom(const rooms::Player& otherPlayer) {
    if (playerListEntries) {
        auto it = playerListEntries->find(otherPlayer.actorNumber);
        if (it != playerListEntries->end()) {
            if (it->second) engine::Destroy(it->second.get());
            playerListEntries->erase(it);
        }
    }
    // Only the master runs the start, so only it rolls back. In INGAME the load is already under
    // way and the state is left alone.
    if (room().IsMasterClient() && currentGameState == GameState::READY_TO_GO && playersInRoom() <= 1)
        backToWaitingForPlayers();
}

// Everybody else left while the start was near: wait for players (and then bots) afresh.
void MultiLobbyPanel::backToWaitingForPlayers() {
    currentGameState = GameState::LOBBY;
    // The clock last marked the moment everyone was ready; without a reset, that time would be
    // taken off the wait for new players.
    StartTime = now();
    setStatus("Waiting for Players");
    showLeave(true);
    if (StartGameButton) StartGameButton->gameObject().SetActive(false);
}

void MultiLobbyPanel::OnPlayerPropertiesUpdate(const rooms::Player& target, const rooms::PropertyTable& changedProps) {
    if (!playerListEntries) playerListEntries.emplace();
    auto it = playerListEntries->find(target.actorNumber);
    if (it != playerListEntries->end() && it->second) {
        if (auto* entry = it->second->GetComponent<PlayerListEntry>()) {
            bool ready = false;
            std::string code;
            if (readyMark(changedProps, ready)) entry->SetPlayerReady(ready);
            if (countryCode(changedProps, code)) entry->SetCountry(code);
        }
    }
    if (playersInRoom() >= 2 && LeaveButton) {
        showLeave(false);
        setStatus("Connecting....");
    } else {
        setStatus("Waiting for Players");
    }
    // Any property update that finds everyone ready restarts the clock, so the start follows the
    // latest update by kStartDelay. All ready at 40 s and a country change at 43 s move the start
    // from 45 s to 48 s.
    if (playersInRoom() >= 2 && CheckPlayersReady()) {
        StartTime = now();
        setStatus("Ready....");
        currentGameState = GameState::READY_TO_GO;
    }
}

// False on every client but the master, and a missing mark counts as not ready. A single ready
// player passes, so OnPlayerPropertiesUpdate asks for two players separately.
bool MultiLobbyPanel::CheckPlayersReady() const {
    if (!room().IsMasterClient()) return false;
    for (const rooms::Player* p : room().PlayerList()) {
        bool ready = false;
        if (!readyMark(p->customProperties, ready) || !ready) return false;
    }
    return true;
}

void MultiLobbyPanel::OnMasterClientSwitched(const rooms::Player&) {
    if (room().IsMasterClient() && StartGameButton) StartGameButton->gameObject().SetActive(CheckPlayersReady());
}

// The receiving end of OnStartGameButtonClicked: the master sets PLAYER_LOADING on the room, and
// clients open the loading popup when they hear of it.
void MultiLobbyPanel::OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) {
    auto it = changedProps.find(MultiPlayerGame::PLAYER_LOADING);
    if (it == changedProps.end()) return;
    const bool* loading = it->second.get<bool>();
    if (loading && *loading) showLoadingMenu();
}

void MultiLobbyPanel::OnLeftRoom() {
    if (playerListEntries) {
        for (auto& [actor, row] : *playerListEntries)
            if (row) engine::Destroy(row.get());
        playerListEntries.reset();
    }
    currentGameState = GameState::WAITING;
    // During the bots' takeover the room is left on purpose while the player stays on the lobby
    // screen, so the steps back to the menu are skipped.
    if (isOffLine) return;
    if (LobbyHooks::setLeaveEnable) LobbyHooks::setLeaveEnable(true);
    if (LobbyHooks::handleBackMenu) LobbyHooks::handleBackMenu();
}

void MultiLobbyPanel::OnDisconnected(rooms::DisconnectCause) {
    if (!isOffLine) return;  // an online disconnection while waiting is not the lobby's business
    // Here the disconnection is an awaited step: takeOverWithBots and OnOffLineButtonClicked both
    // disconnect and rely on this callback to carry on offline.
    room().SetOfflineMode(true);
    OnLoginButtonClicked();
}

// --- every frame -------------------------------------------------------------------------------

void MultiLobbyPanel::Update() {
    // Comes before the room test, because there is no room yet while the server is awaited.
    checkConnectTimeout();
    if (!room().InRoom() || !room().IsMasterClient()) return;
    const int players = playersInRoom();
    if (now() >= StartTime + waitToStartGame && currentGameState == GameState::LOBBY && players <= 1) {
        takeOverWithBots();
        return;
    }
    if (now() >= StartTime + kStartDelay && currentGameState == GameState::READY_TO_GO && players >= 2) {
        // Set before the start, so that the following frames do not start the match again.
        currentGameState = GameState::INGAME;
        OnStartGameButtonClicked();
    }
}

// Nobody came: the line-up's bots appear as players and the match is played offline.
void MultiLobbyPanel::takeOverWithBots() {
    currentGameState = GameState::INGAME;
    setStatus("Connecting....");
    if (dumyLobbyPlayerList) dumyLobbyPlayerList->DrawDummyPlayerList();
    showLeave(false);
    // Must be set before leaving and disconnecting, since OnLeftRoom and OnDisconnected read it.
    // Otherwise the player would be sent back a menu and no offline match would follow.
    isOffLine = true;
    room().LeaveRoom(true);
    room().Disconnect();
}

void MultiLobbyPanel::OnStartGameButtonClicked() {
    // Moves the rotation on for the next match; this one keeps the levelsToLoad already chosen.
    // With 5 arenas and no demolition the entries run 3, 1, 2, 3, as chooseOnlineScene turns 4
    // into 1.
    if (!mEnvList.empty()) lastLevelLoadId = (lastLevelLoadId + 1) % static_cast<int>(mEnvList.size());
    // Closed ahead of the load, so that nobody joins a match that is starting.
    room().CloseRoom();
    showLoadingMenu();
    room().SetRoomProperties({{MultiPlayerGame::PLAYER_LOADING, rooms::Value(true)}});
    room().LoadLevel(levelsToLoad);
    MConstants::isRaceOver = false;
}

// --- the offline start -------------------------------------------------------------------------

void MultiLobbyPanel::OnOffLineButtonClicked() {
    if (MultiPlayerGame::isLevelMode) {
        MConstants::CurrentGameMode = MConstants::LEVEL;
        levelsToLoad = MConstants::Env_1;
    } else {
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    }
    isOffLine = true;
    MultiPlayerGame::isSinglePlayer = true;
    MultiPlayerGame::setAIData();
    // A live connection has to end first, and OnDisconnected then resumes through
    // OnLoginButtonClicked. Level mode must not take that way, because the login sets
    // CurrentGameMode to MULTI_PLAYER and would overwrite LEVEL.
    if (room().IsConnected() && MConstants::CurrentGameMode == MConstants::MULTI_PLAYER) {
        room().Disconnect();
    } else {
        room().SetOfflineMode(true);
        OnJoinRandomRoomButtonClicked();
        isConnecting = true;
    }
    StartTime = now();
    currentGameState = GameState::LOBBY;
}

// Run by the timer set in OnJoinedRoom. Unlike the online start it neither closes the room nor
// sets PLAYER_LOADING, as no other client has to be told.
void MultiLobbyPanel::loadSinglePlayerLevel() {
    if (!mEnvList.empty()) lastLevelLoadId = (lastLevelLoadId + 1) % static_cast<int>(mEnvList.size());
    room().LoadLevel(levelsToLoad);
    MConstants::isRaceOver = false;
    setStatus("Ready....");
}

// --- controls ------------------------------------------------------------------------------------

void MultiLobbyPanel::showLoadingMenu() {
    if (LobbyHooks::showLoadingMenu) LobbyHooks::showLoadingMenu();
}

void MultiLobbyPanel::OnLeaveGameButtonClicked() { room().LeaveRoom(true); }

void MultiLobbyPanel::DisconnectGame() { room().Disconnect(); }

void MultiLobbyPanel::showNamePanel(bool isHide) {
    // isHide goes straight to SetActive, so true shows the panel; showNameMenu relies on that.
    if (setNamePanel) setNamePanel->SetActive(isHide);
}

void MultiLobbyPanel::showNameMenu() { showNamePanel(true); }

void MultiLobbyPanel::showInfoPopup(const std::string& message) {
    if (multiInfoPanel) multiInfoPanel->ShowMessage(message);
}

void MultiLobbyPanel::hideInfoPopup() {
    if (multiInfoPanel) multiInfoPanel->HideInfo();
}

void MultiLobbyPanel::OnCloseInfoClicked() {
    hideInfoPopup();
    // Inside a room the popup is only a notice, and the state and the running countdown must
    // survive its closing.
    if (room().InRoom()) return;
    currentGameState = GameState::WAITING;
    if (LobbyHooks::setLeaveEnable) LobbyHooks::setLeaveEnable(true);
    if (LobbyHooks::handleBackMenu) LobbyHooks::handleBackMenu();
}

void MultiLobbyPanel::setStatus(const std::string& text) {
    if (waitingText) waitingText->text = text;
}

void MultiLobbyPanel::showLeave(bool on) {
    if (LeaveButton) LeaveButton->SetActive(on);
}
