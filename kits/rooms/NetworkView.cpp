/*
 * Connects a networked object to the room client. Ownership is looked up in the client by view id
 * at each question, so the view keeps no copy that could go stale. Calls leave through
 * RPCWithValues and arrive through Dispatch, which picks the handler by method name; state arrives
 * through ReceiveState. The id comes from the constructor or a later Bind, and while it is 0
 * outgoing calls are refused.
 */
#include "kits/rooms/NetworkView.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "kits/rooms/RoomService.h"

namespace rooms {

namespace rpc {
const Player* FindPlayer(std::int32_t actor) { return RoomService::Instance().client().GetPlayer(actor); }
}  // namespace rpc

NetworkView::NetworkView() {
    // Built inside RoomService::Instantiate: take the id it is creating.
    if (auto pending = RoomService::Instance().ClaimPendingObject()) viewId_ = pending->viewId;
}

void NetworkView::OnDestroy() { RoomService::Instance().Unregister(*this); }

bool NetworkView::IsMine() const { return isNetworked() && RoomService::Instance().client().IsMine(viewId_); }

// Null when the client knows no object under this id, and also when it finds no player for the
// owner's actor number.
const Player* NetworkView::Owner() const {
    const RoomClient& client = RoomService::Instance().client();
    const ObjectInfo* o = client.Object(viewId_);
    return o ? client.GetPlayer(o->ownerActor) : nullptr;
}

std::int32_t NetworkView::ownerActorNumber() const {
    const ObjectInfo* o = RoomService::Instance().client().Object(viewId_);
    return o ? o->ownerActor : 0;
}

std::int32_t NetworkView::creatorActorNumber() const {
    const ObjectInfo* o = RoomService::Instance().client().Object(viewId_);
    return o ? o->creatorActor : 0;
}

bool NetworkView::RPCWithValues(const std::string& method, RpcTarget target, const std::vector<Value>& args) {
    if (!isNetworked()) {
        engine::Debug::LogError("RPC \"" + method + "\" on \"" + gameObject().name + "\": the object is not networked");
        return false;
    }
    return RoomService::Instance().client().Rpc(viewId_, method, target, args);
}

void NetworkView::SetStateSync(StateWriter writer, StateReader reader) {
    writer_ = std::move(writer);
    reader_ = std::move(reader);
}

void NetworkView::Dispatch(const msg::RpcEvent& call) {
    auto it = handlers_.find(call.method);
    if (it == handlers_.end()) {
        engine::Debug::LogError("RPC \"" + call.method + "\" on view " + std::to_string(viewId_) + " (\"" +
                                gameObject().name + "\"): no such method");
        return;
    }
    // The sender may have left by now, so the actor number goes in beside the pointer and a
    // handler can still tell who called.
    MessageInfo info{RoomService::Instance().client().GetPlayer(call.senderActor), call.senderActor, call.timestamp,
                     this};
    std::string refused = it->second(call.args, info);
    if (!refused.empty())
        engine::Debug::LogError("RPC \"" + call.method + "\" on view " + std::to_string(viewId_) + " refused: " + refused);
}

void NetworkView::ReceiveState(const msg::ViewStateEvent& state) {
    // State for a view without a reader is dropped silently, unlike a call without a handler,
    // which is logged.
    if (!reader_) return;
    MessageInfo info{RoomService::Instance().client().GetPlayer(state.senderActor), state.senderActor, state.timestamp,
                     this};
    reader_(state.values, info);
}

}  // namespace rooms
