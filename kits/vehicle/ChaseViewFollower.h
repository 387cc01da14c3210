#pragma once

namespace vehicle {

class CarController;

// Implemented by a component on the camera rig's object that places the camera in the chase
// view itself (the game's smooth follow). The rig leaves its chase view to such a component:
// it switches the component on while the chase view follows a truck and off in the other
// views (or while not following), and hands it every new target.
class ChaseViewFollower {
public:
    virtual ~ChaseViewFollower() = default;
    // The truck the rig follows now; nullptr for none.
    virtual void SetChaseTarget(CarController* car) = 0;
    // Straight to the resting place behind the target, without smoothing (after a respawn).
    virtual void SnapChase() = 0;
};

}  // namespace vehicle
