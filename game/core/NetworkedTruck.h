#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "kits/rooms/Value.h"
#include "kits/vehicle/SyncedState.h"

namespace rooms {
class NetworkView;
}
namespace vehicle {
class NetworkSync;
}

// Joins a truck's network sync (the vehicle kit) to its network view (the room service): the
// owner's states go out at the sync's rate, the other clients' copies take them in, and
// ownership and the shared clock come from the room, and the owner's ranking value with them.
class NetworkedTruck : public engine::Component {
public:
    // The truck's ranking value (its race progress), connected by the game's wiring: the owner
    // sends it with each state and the other clients' copies take it over.
    static inline std::function<float*(engine::GameObject&)> rankingValueOf;

    void Start() override;
    void Update() override;

    // The state on the wire: position, rotation, velocity, angular velocity, the five
    // inputs, and the state's time as seconds after `sendTime` (the message's own stamp,
    // a double of the room clock), so that a float of it never loses precision.
    static std::vector<rooms::Value> EncodeState(const vehicle::SyncedState& state, double sendTime);
    // False when the values do not have that shape.
    static bool DecodeState(const std::vector<rooms::Value>& values, double sentServerTime, vehicle::SyncedState& out);

private:
    rooms::NetworkView* view_ = nullptr;
    vehicle::NetworkSync* sync_ = nullptr;
    bool lastMine_ = true;
};
