/*
 * Joins the room client to the engine. Each frame start polls the client, whose listener calls
 * come back into this class and go on to components, network views or the scene manager. The
 * views_ map ties view ids to built objects: Build fills it for local and remote spawns alike, and
 * the destroy paths and Unregister take entries out. A scene load pauses the client's message
 * queue, which resumes on the scene-loaded hook or after a limited number of frames.
 */
#include "kits/rooms/RoomService.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "kits/rooms/CountdownTimer.h"
#include "kits/rooms/EngineValues.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomCallbacks.h"

namespace rooms {

namespace {
// A scene load that never reports back must not hold the room's messages for ever.
constexpr int kMaxPausedFrames = 30;
}  // namespace

RoomService& RoomService::Instance() {
    static std::shared_ptr<RoomService> instance = [] {
        // The constructor is private, so std::make_shared could not call it.
        std::shared_ptr<RoomService> s(new RoomService());
        engine::Engine::get().AddSystem(s);
        return s;
    }();
    return *instance;
}

RoomService::RoomService() {
    client_.SetListener(this);
    client_.SetLogSink([](const std::string& line) { engine::Debug::LogWarning(line); });
    // Offline matches keep the engine's pace, also on the headless virtual clock.
    client_.SetOfflineClock([] { return engine::Time::realtimeSinceStartupAsDouble(); });
}

// Accepts both spellings, and the last address wins because each valid one is applied as it is
// met. A malformed one ends the scan with false, but an address applied before it stays set.
bool RoomService::ConfigureFromArguments(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--server" && i + 1 < args.size())
            value = args[i + 1];
        else if (args[i].rfind("--server=", 0) == 0)
            value = args[i].substr(9);
        else
            continue;
        auto endpoint = Endpoint::Parse(value);
        if (!endpoint) {
            engine::Debug::LogError("bad --server address \"" + value + "\" (expected HOST:PORT)");
            return false;
        }
        SetServer(*endpoint);
    }
    return true;
}

void RoomService::CloseRoom() { client_.SetRoomFlags(false, false); }

void RoomService::LoadLevel(const std::string& sceneName) {
    if (!engine::SceneManager::Has(sceneName)) {
        engine::Debug::LogError("LoadLevel: no scene named \"" + sceneName + "\"");
        return;
    }
    if (InRoom() && IsMasterClient()) client_.SetRoomScene(sceneName);
    engine::SceneManager::LoadScene(sceneName);
    PauseUntilSceneLoaded();
}

// Looks the player up again by actor number, because the caller may hold a copy taken before the
// number changed. A player the client no longer knows gives -1.
int RoomService::GetPlayerNumber(const Player& player) const {
    const Player* p = client_.GetPlayer(player.actorNumber);
    return p ? p->playerNumber : -1;
}

// ---- networked objects --------------------------------------------------------------------

engine::GameObject* RoomService::Instantiate(const std::string& templateName, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, std::uint8_t group) {
    // Checked before the client is asked, so the room is not told of an object that cannot be
    // built here.
    if (!engine::Prefabs::Has(templateName)) {
        engine::Debug::LogError("Instantiate: no template named \"" + templateName + "\"");
        return nullptr;
    }
    auto info = client_.Instantiate(templateName, ToWire(position), ToWire(rotation), group);
    return info ? Build(*info) : nullptr;
}

// Shared by local and remote spawns. The info waits in pending_ while the template is created, so
// that a NetworkView can take it through ClaimPendingObject before Instantiate returns, and so
// know its id early.
engine::GameObject* RoomService::Build(const ObjectInfo& info) {
    pending_ = info;
    engine::GameObject* object =
        engine::Prefabs::Instantiate(info.templateName, ToEngine(info.position), ToEngine(info.rotation));
    // Empties the slot whether or not a view took the info, and even when creation failed;
    // otherwise the next object created could claim an id that is not its own. A value still
    // present means that nobody claimed it.
    bool unclaimed = std::exchange(pending_, std::nullopt).has_value();
    if (!object) return nullptr;

    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = object->GetComponentInChildren<NetworkView>(true);
    if (!view) {
        engine::Debug::LogWarning("template \"" + info.templateName + "\" has no NetworkView; one was added");
        view = object->AddComponent<NetworkView>();
    }
    // Binds when nobody claimed the info, or when the view found here carries a different id from
    // the key it is about to get in views_.
    if (unclaimed || view->viewId() != info.viewId) view->Bind(info);
    views_[info.viewId] = engine::Ref<NetworkView>(view);
    return object;
}

std::optional<ObjectInfo> RoomService::ClaimPendingObject() { return std::exchange(pending_, std::nullopt); }

bool RoomService::Destroy(engine::GameObject* object) {
    if (!object) return false;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view || !view->isNetworked()) {
        engine::Debug::LogError("Destroy: \"" + object->name + "\" is not a networked object");
        return false;
    }
    // The client decides first: if it refuses, the object and its map entry stay as they were.
    if (!client_.Destroy(view->viewId())) return false;
    views_.erase(view->viewId());
    engine::Destroy(object);
    return true;
}

NetworkView* RoomService::FindView(std::int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.get();
}

// Compares the pointer as well as the id, so a view going away does not remove the entry of
// another view that has since been registered under the same id.
void RoomService::Unregister(const NetworkView& view) {
    auto it = views_.find(view.viewId());
    if (it != views_.end() && it->second.get() == &view) views_.erase(it);
}

// Entries whose view is already gone are skipped, then the whole map is dropped.
void RoomService::DestroyAllNetworkedObjects() {
    for (auto& [id, ref] : views_)
        if (NetworkView* view = ref.get()) engine::Destroy(&view->gameObject());
    views_.clear();
}

// ---- frame ------------------------------------------------------------------------------------

void RoomService::OnFrameStart() {
    // Zero means not paused. The count starts at 1, so the 30th frame start after the pause makes
    // it 31 and lifts the pause, before the poll below.
    if (pausedFrames_ > 0 && ++pausedFrames_ > kMaxPausedFrames) {
        pausedFrames_ = 0;
        client_.SetMessageQueuePaused(false);
    }
    client_.Poll();
    SendStates();
}

void RoomService::SendStates() {
    if (!InRoom() || OfflineMode()) return;
    double now = client_.ServerTime();
    // The clock starts afresh in every room: a time left over from the last one is dropped.
    if (nextStateSend_ > now + serializationInterval_) nextStateSend_ = now;
    if (now < nextStateSend_) return;
    // Counted from now, not from the missed due time, so a long frame is not followed by a burst
    // of catch-up sends. The interval is a minimum gap: with 20 ms frames and 0.05, sends fall at
    // 0, 0.06 and 0.12.
    nextStateSend_ = now + serializationInterval_;
    for (auto& [id, ref] : views_) {
        NetworkView* view = ref.get();
        // Only the owner's copy writes state; the other clients receive it through OnViewState.
        if (view && view->hasStateWriter() && view->IsMine()) client_.SendViewState(id, view->WriteState());
    }
}

// Keeps calls and spawns meant for the new scene from being handled in the old one. Another load
// during a pause starts the frame count again at 1.
void RoomService::PauseUntilSceneLoaded() {
    client_.SetMessageQueuePaused(true);
    pausedFrames_ = 1;
}

void RoomService::OnSceneLoaded(const std::string&) {
    pausedFrames_ = 0;
    client_.SetMessageQueuePaused(false);
}

// Returns the service to its starting values, including the 0.05 second send interval that
// SetSerializationRate may have changed. The views are forgotten here, not destroyed. The
// countdown event is static, so its subscribers would otherwise outlive the reset.
void RoomService::OnEngineReset() {
    client_.Reset();
    pending_.reset();
    views_.clear();
    pausedFrames_ = 0;
    nextStateSend_ = 0;
    serializationInterval_ = 0.05;
    CountdownTimer::OnCountdownTimerHasExpired.Clear();
}

// ---- callbacks to components ------------------------------------------------------------------

template <class F>
void RoomService::Deliver(F&& call) {
    // Taken up front: a callback may enable, disable or destroy others.
    std::vector<engine::Ref<RoomCallbacks>> targets;
    for (RoomCallbacks* c : engine::FindObjectsOfType<RoomCallbacks>()) targets.emplace_back(c);
    for (auto& ref : targets) {
        // Checked again just before each call, so a component that an earlier callback disabled or
        // destroyed is passed over.
        RoomCallbacks* c = ref.get();
        if (c && c->isActiveAndEnabled() && !c->isPendingDestroy()) call(*c);
    }
}

void RoomService::OnConnectedToMaster() { Deliver([](RoomCallbacks& c) { c.OnConnectedToMaster(); }); }

void RoomService::OnDisconnected(DisconnectCause cause) {
    // Cleared before the callbacks run, so a component that calls FindView from OnDisconnected
    // gets null rather than an object of the lost room.
    DestroyAllNetworkedObjects();
    Deliver([cause](RoomCallbacks& c) { c.OnDisconnected(cause); });
}

void RoomService::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    // The lambda holds its own copy, so every component sees the same list even if a callback
    // makes the client change its own.
    Deliver([rooms](RoomCallbacks& c) { c.OnRoomListUpdate(rooms); });
}

void RoomService::OnLeftLobby() { Deliver([](RoomCallbacks& c) { c.OnLeftLobby(); }); }

void RoomService::OnCreatedRoom() { Deliver([](RoomCallbacks& c) { c.OnCreatedRoom(); }); }

void RoomService::OnCreateRoomFailed(std::int16_t code, const std::string& message) {
    Deliver([code, message](RoomCallbacks& c) { c.OnCreateRoomFailed(code, message); });
}

void RoomService::OnJoinRoomFailed(std::int16_t code, const std::string& message) {
    Deliver([code, message](RoomCallbacks& c) { c.OnJoinRoomFailed(code, message); });
}

void RoomService::OnJoinRandomFailed(std::int16_t code, const std::string& message) {
    Deliver([code, message](RoomCallbacks& c) { c.OnJoinRandomFailed(code, message); });
}

void RoomService::OnJoinedRoom() { Deliver([](RoomCallbacks& c) { c.OnJoinedRoom(); }); }

void RoomService::OnLeftRoom() {
    // Same order as on a disconnect: the room's objects go first, then the components hear of it.
    DestroyAllNetworkedObjects();
    Deliver([](RoomCallbacks& c) { c.OnLeftRoom(); });
}

// The player and the changes are copied before delivery: a component may leave the room
// inside its callback, which clears the client's tables the others would still read.
void RoomService::OnPlayerEnteredRoom(const Player& player) {
    Deliver([p = player](RoomCallbacks& c) { c.OnPlayerEnteredRoom(p); });
}

void RoomService::OnPlayerLeftRoom(const Player& player) {
    Deliver([p = player](RoomCallbacks& c) { c.OnPlayerLeftRoom(p); });
}

void RoomService::OnMasterClientSwitched(const Player& player) {
    Deliver([p = player](RoomCallbacks& c) { c.OnMasterClientSwitched(p); });
}

void RoomService::OnPlayerPropertiesUpdate(const Player& player, const PropertyTable& changed) {
    Deliver([p = player, changed](RoomCallbacks& c) { c.OnPlayerPropertiesUpdate(p, changed); });
}

void RoomService::OnRoomPropertiesUpdate(const PropertyTable& changed) {
    Deliver([changed](RoomCallbacks& c) { c.OnRoomPropertiesUpdate(changed); });
}

void RoomService::OnPlayerNickNameChanged(const Player& player) {
    Deliver([p = player](RoomCallbacks& c) { c.OnPlayerNickNameChanged(p); });
}

// Refusals reported here end in the log; no component is called.
void RoomService::OnOperationRefused(Operation, std::int16_t, const std::string& message) {
    engine::Debug::LogWarning("room server refused: " + message);
}

// ---- objects, calls and scenes from the room ------------------------------------------------

void RoomService::OnRpc(const msg::RpcEvent& call) {
    // A call for an object this client no longer has (destroyed, or left with the last
    // scene) is dropped.
    if (NetworkView* view = FindView(call.viewId)) view->Dispatch(call);
}

void RoomService::OnObjectSpawned(const ObjectInfo& object) {
    // Without the template there is no view to register, so later calls and states for this id
    // find nothing and are dropped.
    if (!engine::Prefabs::Has(object.templateName)) {
        engine::Debug::LogError("networked object " + std::to_string(object.viewId) + ": no template named \"" +
                                object.templateName + "\"");
        return;
    }
    Build(object);
}

void RoomService::OnObjectDestroyed(std::int32_t viewId) {
    // Looked up before the erase, as FindView reads the same map. The entry goes even when its
    // view no longer exists.
    NetworkView* view = FindView(viewId);
    views_.erase(viewId);
    if (view) engine::Destroy(&view->gameObject());
}

void RoomService::OnViewState(const msg::ViewStateEvent& state) {
    if (NetworkView* view = FindView(state.viewId)) view->ReceiveState(state);
}

void RoomService::OnSceneChangeRequested(const std::string& sceneName) {
    // The active scene's name settles it only while no load is pending. If "A" is active, "B" is
    // loading and the room asks for "A", the request must go through, or this client would end up
    // in "B".
    if (sceneName == engine::SceneManager::GetActiveSceneName() && !engine::SceneManager::loadPending()) return;
    if (!engine::SceneManager::Has(sceneName)) {
        engine::Debug::LogError("the room loads scene \"" + sceneName + "\", which this client does not have");
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
    PauseUntilSceneLoaded();
}

}  // namespace rooms
