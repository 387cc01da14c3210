#include "game/core/NetworkedTruck.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "kits/rooms/EngineValues.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/NetworkSync.h"

namespace {
using rooms::Value;

// A state is captured just before it is sent; anything further off than this is not a
// state's age but a bad value.
constexpr double kMaxStateAge = 1.0;
// The state's values; the owner's ranking value may follow.
constexpr std::size_t kStateValues = 10;
}  // namespace

std::vector<Value> NetworkedTruck::EncodeState(const vehicle::SyncedState& s, double sendTime) {
    return {Value(rooms::ToWire(s.position)),        Value(rooms::ToWire(s.rotation)),
            Value(rooms::ToWire(s.velocity)),        Value(rooms::ToWire(s.angularVelocity)),
            Value(s.inputs.throttle),                Value(s.inputs.brake),
            Value(s.inputs.steer),                   Value(s.inputs.handbrake),
            Value(s.inputs.boost),                   Value(static_cast<float>(s.serverTime - sendTime))};
}

bool NetworkedTruck::DecodeState(const std::vector<Value>& v, double sentServerTime, vehicle::SyncedState& s) {
    if (v.size() != kStateValues && v.size() != kStateValues + 1) return false;
    auto* p = v[0].get<rooms::Vec3>();
    auto* r = v[1].get<rooms::Quat>();
    auto* vel = v[2].get<rooms::Vec3>();
    auto* ang = v[3].get<rooms::Vec3>();
    if (!p || !r || !vel || !ang) return false;
    const float* f[6];
    for (int i = 0; i < 6; ++i)
        if (!(f[i] = v[static_cast<size_t>(4 + i)].get<float>())) return false;
    s.position = rooms::ToEngine(*p);
    s.rotation = rooms::ToEngine(*r);
    s.velocity = rooms::ToEngine(*vel);
    s.angularVelocity = rooms::ToEngine(*ang);
    s.inputs.throttle = *f[0];
    s.inputs.brake = *f[1];
    s.inputs.steer = *f[2];
    s.inputs.handbrake = *f[3];
    s.inputs.boost = *f[4];
    const double age = *f[5];
    s.serverTime = sentServerTime + (std::fabs(age) <= kMaxStateAge ? age : 0.0);
    return true;
}

void NetworkedTruck::Start() {
    view_ = gameObject().GetComponent<rooms::NetworkView>();
    sync_ = gameObject().GetComponent<vehicle::NetworkSync>();
    if (!view_ || !sync_ || !view_->isNetworked()) return;
    sync_->serverTime = [] { return rooms::RoomService::Instance().Time(); };
    lastMine_ = view_->IsMine();
    sync_->SetOwner(lastMine_);
    vehicle::NetworkSync* sync = sync_;
    engine::GameObject* truck = &gameObject();
    // The writer runs as the state goes out, so the message's stamp is the room clock now.
    view_->SetStateSync(
        [sync, truck] {
            std::vector<Value> values = EncodeState(sync->CaptureState(), rooms::RoomService::Instance().Time());
            // the owner's ranking value rides along, so every client ranks the truck alike
            if (float* ranking = rankingValueOf ? rankingValueOf(*truck) : nullptr) values.emplace_back(*ranking);
            return values;
        },
        [sync, truck](const std::vector<Value>& values, const rooms::MessageInfo& info) {
            vehicle::SyncedState s;
            if (!DecodeState(values, info.SentServerTime, s)) return;
            sync->ReceiveState(s);
            const float* owners = values.size() > kStateValues ? values[kStateValues].get<float>() : nullptr;
            float* ranking = rankingValueOf ? rankingValueOf(*truck) : nullptr;
            if (owners && ranking && std::isfinite(*owners)) *ranking = *owners;
        });
}

void NetworkedTruck::Update() {
    // ownership can pass to the master client when a player leaves
    if (!view_ || !sync_ || !view_->isNetworked()) return;
    bool mine = view_->IsMine();
    if (mine != lastMine_) {
        lastMine_ = mine;
        sync_->SetOwner(mine);
    }
}
