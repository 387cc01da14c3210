#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/rooms/Messages.h"
#include "kits/rooms/MessageInfo.h"
#include "kits/rooms/RpcBinding.h"

namespace rooms {

// The view of a networked object: who owns it, and remote calls by method name. The
// components of the object register the methods other clients may call:
//
//   void PlayerManager::Awake() {
//       networkView = gameObject().GetComponent<rooms::NetworkView>();
//       if (networkView) networkView->RegisterRpc("RPCAddMissilePickup", this, &PlayerManager::RPCAddMissilePickup);
//   }
//   void PlayerManager::RPCAddMissilePickup(int count, const rooms::MessageInfo& info);
//
// and call them with `networkView->RPC("RPCAddMissilePickup", rooms::RpcTarget::AllViaServer, 2)`.
// Arguments are checked against the method's parameters on arrival; a mismatch is logged and
// the method is not called. Views get their id when the object is created through
// RoomService::Instantiate (a view on a template claims it while the template is built).
class NetworkView : public engine::Component {
public:
    using Handler = std::function<std::string(const std::vector<Value>& args, const MessageInfo& info)>;
    using StateWriter = std::function<std::vector<Value>()>;
    using StateReader = std::function<void(const std::vector<Value>& values, const MessageInfo& info)>;

    NetworkView();
    void OnDestroy() override;

    std::int32_t viewId() const { return viewId_; }
    bool isNetworked() const { return viewId_ != 0; }
    // Owned by the local client (false for a view that is not networked).
    bool IsMine() const;
    const Player* Owner() const;
    std::int32_t ownerActorNumber() const;
    std::int32_t creatorActorNumber() const;

    template <class C, class... Params>
    void RegisterRpc(const std::string& method, C* component, void (C::*fn)(Params...)) {
        engine::Ref<C> target(component);
        handlers_[method] = [target, fn](const std::vector<Value>& args, const MessageInfo& info) -> std::string {
            C* c = target.get();
            if (!c) return "its component is gone";
            return rpc::Call(*c, fn, args, info);
        };
    }
    void RegisterRpc(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }

    template <class... A>
    bool RPC(const std::string& method, RpcTarget target, const A&... args) {
        return RPCWithValues(method, target, std::vector<Value>{rpc::ToValue(args)...});
    }
    bool RPCWithValues(const std::string& method, RpcTarget target, const std::vector<Value>& args);

    // Streams the owner's state to the other clients' copies (unreliable, at the service's
    // serialisation rate). The writer runs on the owner, the reader on everybody else.
    void SetStateSync(StateWriter writer, StateReader reader);
    bool hasStateWriter() const { return static_cast<bool>(writer_); }
    std::vector<Value> WriteState() const { return writer_ ? writer_() : std::vector<Value>{}; }

    // Called by the room service.
    void Bind(const ObjectInfo& info) { viewId_ = info.viewId; }
    void Dispatch(const msg::RpcEvent& call);
    void ReceiveState(const msg::ViewStateEvent& state);

private:
    std::int32_t viewId_ = 0;
    std::map<std::string, Handler> handlers_;
    StateWriter writer_;
    StateReader reader_;
};

}  // namespace rooms
