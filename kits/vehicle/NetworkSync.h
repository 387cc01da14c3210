#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kits/vehicle/StateBuffer.h"
#include "kits/vehicle/SyncedState.h"

namespace vehicle {

class CarController;

// Keeps a networked truck in step across clients, without knowing the network: the glue
// between the game and its room service tells it who owns the truck, feeds it the states
// that arrive and sends the states it produces.
//
//   owner:  every physics step the owner drives; `sendRate` times a second `stateReady`
//           fires with the truck's state for the glue to send to the other clients.
//   others: ReceiveState with each state that arrives; every physics step the copy is
//           steered towards where the owner's truck was a moment ago (the state buffer's
//           delay), by setting its velocities, so it moves smoothly and still collides.
//           A copy that is far off (a respawn) is put there at once.
//
// While `isDead` is set nobody drives the truck (the owner's controls are taken, remote
// copies are left where the game puts them); when it clears, the owner drives again.
class NetworkSync : public engine::Component {
public:
    bool isDead = false;
    float sendRate = 20;          // states per second from the owner
    float snapDistance = 8;       // metres: further off than this, the copy jumps
    float positionGain = 6;       // 1/s: how fast a copy closes a gap
    float rotationGain = 8;       // 1/s

    // The server clock (seconds, the same on every client); by default the game clock.
    std::function<double()> serverTime;

    // Ownership, as the room service says.
    void SetOwner(bool mine);
    bool isMine() const { return mine_; }

    // Owner side: the truck's state now, and the event that hands it to the glue.
    SyncedState CaptureState() const;
    engine::Event<const SyncedState&> stateReady;

    // Other clients: a state from the owner, with the server time it arrived at.
    void ReceiveState(const SyncedState& state, double arrivalServerTime);
    void ReceiveState(const SyncedState& state) { ReceiveState(state, now()); }

    void Awake() override;
    void FixedUpdate() override;

    const StateBuffer& buffer() const { return buffer_; }

private:
    double now() const;
    void driveOwner();
    void followOwner();

    CarController* car_ = nullptr;
    StateBuffer buffer_;
    bool mine_ = true;
    bool wasDead_ = false;
    double nextSend_ = 0;
};

}  // namespace vehicle
