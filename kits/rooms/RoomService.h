#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/rooms/Endpoint.h"
#include "kits/rooms/RoomClient.h"

namespace engine {
class GameObject;
}

namespace rooms {

class NetworkView;
class RoomCallbacks;

// The game's way to the room service: one per process, plugged into the engine so that the
// client is polled at the start of every frame. Callbacks go to enabled RoomCallbacks
// components; remote calls and state to the objects' NetworkViews; networked objects are
// built from the engine's templates; scene changes of the room load through SceneManager.
class RoomService : public engine::EngineSystem, private RoomClientListener {
public:
    // The process-wide service; joins the engine's frame on first use.
    static RoomService& Instance();

    RoomClient& client() { return client_; }
    const RoomClient& client() const { return client_; }

    // ---- settings: the server address, from a setting or "--server HOST:PORT" ----
    void SetServer(const Endpoint& server) { client_.SetServer(server); }
    const Endpoint& server() const { return client_.server(); }
    // Reads "--server HOST:PORT" (or "--server=HOST:PORT"); false on a malformed address.
    bool ConfigureFromArguments(const std::vector<std::string>& args);

    // ---- connection ----
    bool ConnectUsingSettings() { return client_.Connect(); }
    void Disconnect() { client_.Disconnect(); }
    bool IsConnected() const { return client_.IsConnected(); }
    bool IsConnectedAndReady() const { return client_.IsConnectedAndReady(); }
    bool OfflineMode() const { return client_.offlineMode(); }
    bool SetOfflineMode(bool offline) { return client_.SetOfflineMode(offline); }
    const std::string& NickName() const { return client_.nickName(); }
    void SetNickName(const std::string& name) { client_.SetNickName(name); }
    bool AutomaticallySyncScene() const { return client_.automaticallySyncScene(); }
    void SetAutomaticallySyncScene(bool on) { client_.SetAutomaticallySyncScene(on); }

    // ---- lobby ----
    bool JoinLobby() { return client_.JoinLobby(); }
    bool LeaveLobby() { return client_.LeaveLobby(); }
    bool InLobby() const { return client_.InLobby(); }
    const std::vector<RoomInfo>& RoomList() const { return client_.RoomList(); }

    // ---- matchmaking ----
    bool JoinRandomRoom(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) {
        return client_.JoinRandomRoom(expected, expectedMaxPlayers);
    }
    bool CreateRoom(const std::string& name, const RoomOptions& options) { return client_.CreateRoom(name, options); }
    bool JoinRoom(const std::string& name) { return client_.JoinRoom(name); }
    bool LeaveRoom(bool becomeInactive = true) { return client_.LeaveRoom(becomeInactive); }
    bool SetRoomOpen(bool open) { return client_.SetRoomOpen(open); }
    bool SetRoomVisible(bool visible) { return client_.SetRoomVisible(visible); }
    // Not open and not visible: nobody else joins.
    void CloseRoom();
    // Loads a scene here and, on the master client, for the whole room.
    void LoadLevel(const std::string& sceneName);

    // ---- room state ----
    bool InRoom() const { return client_.InRoom(); }
    const Room* CurrentRoom() const { return client_.CurrentRoom(); }
    const Player& LocalPlayer() const { return client_.LocalPlayer(); }
    bool IsMasterClient() const { return client_.IsMasterClient(); }
    const Player* MasterClient() const { return client_.MasterClient(); }
    std::vector<const Player*> PlayerList() const { return client_.PlayerList(); }
    std::vector<const Player*> PlayerListOthers() const { return client_.PlayerListOthers(); }
    const Player* GetPlayer(std::int32_t actor) const { return client_.GetPlayer(actor); }
    bool SetLocalPlayerProperties(const PropertyTable& p) {
        return client_.SetPlayerProperties(client_.LocalPlayer().actorNumber, p);
    }
    bool SetPlayerProperties(const Player& player, const PropertyTable& p) {
        return client_.SetPlayerProperties(player.actorNumber, p);
    }
    bool SetRoomProperties(const PropertyTable& p) { return client_.SetRoomProperties(p); }
    // Seconds on the server's clock, equal on every client.
    double Time() const { return client_.ServerTime(); }

    // ---- scores and player numbers ----
    bool SetScore(const Player& player, int score) { return client_.SetScore(player.actorNumber, score); }
    bool AddScore(const Player& player, int delta) { return client_.AddScore(player.actorNumber, delta); }
    int GetScore(const Player& player) const { return RoomClient::GetScore(player); }
    // The player's small per-room index, -1 when none.
    int GetPlayerNumber(const Player& player) const;

    // ---- networked objects ----
    // Builds a copy of a template owned by the local player and creates it on every client.
    engine::GameObject* Instantiate(const std::string& templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, std::uint8_t group = 0);
    // Destroys a networked object here and everywhere; only its owner may.
    bool Destroy(engine::GameObject* object);
    NetworkView* FindView(std::int32_t viewId) const;
    // State sends per second for views with a state writer.
    void SetSerializationRate(float perSecond) { serializationInterval_ = perSecond > 0 ? 1.0 / perSecond : 0.05; }

    // ---- engine hooks ----
    void OnFrameStart() override;
    void OnSceneLoaded(const std::string& name) override;
    void OnEngineReset() override;

    // ---- for NetworkView ----
    std::optional<ObjectInfo> ClaimPendingObject();
    void Unregister(const NetworkView& view);

private:
    RoomService();

    engine::GameObject* Build(const ObjectInfo& info);
    void DestroyAllNetworkedObjects();
    void SendStates();
    void PauseUntilSceneLoaded();
    template <class F>
    void Deliver(F&& call);

    // RoomClientListener
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnLeftLobby() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinRandomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const Player& player) override;
    void OnPlayerLeftRoom(const Player& player) override;
    void OnMasterClientSwitched(const Player& player) override;
    void OnPlayerPropertiesUpdate(const Player& player, const PropertyTable& changed) override;
    void OnRoomPropertiesUpdate(const PropertyTable& changed) override;
    void OnPlayerNickNameChanged(const Player& player) override;
    void OnOperationRefused(Operation op, std::int16_t code, const std::string& message) override;
    void OnRpc(const msg::RpcEvent& call) override;
    void OnObjectSpawned(const ObjectInfo& object) override;
    void OnObjectDestroyed(std::int32_t viewId) override;
    void OnViewState(const msg::ViewStateEvent& state) override;
    void OnSceneChangeRequested(const std::string& sceneName) override;

    RoomClient client_;
    std::optional<ObjectInfo> pending_;
    std::map<std::int32_t, engine::Ref<NetworkView>> views_;
    double serializationInterval_ = 0.05;
    double nextStateSend_ = 0;
    int pausedFrames_ = 0;
};

}  // namespace rooms
