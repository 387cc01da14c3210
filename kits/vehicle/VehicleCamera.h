#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vehicle {

class CarController;
class ChaseViewFollower;

// The player's camera rig (one per scene). View modes: 0 chase from behind, 1 hood (the
// cockpit), 2 far chase, 3 from above; ChangeCamera steps to the next and wraps. The truck it
// follows is told about the hood view through its HoodViewReceiver components. With
// `isFollowing` off the camera stays where it is. `camera` is the engine component that
// draws the picture; it can be switched off on its own (during the start countdown). A
// ChaseViewFollower component on the same object takes over the chase view (mode 0).
class VehicleCamera : public engine::Component {
public:
    enum Mode { Chase = 0, Hood = 1, FarChase = 2, Top = 3, ModeCount = 4 };

    engine::Ref<engine::Component> camera;  // may be empty (headless)
    bool isFollowing = true;

    // Chase view: distance behind and height above the truck; the distance grows with speed.
    float distance = 10;
    float height = 3.8f;
    float heightDamping = 3;
    float rotationDamping = 3.5f;
    float distancePerKmh = 0.02f;
    float lookAtHeight = 1.6f;
    engine::Vector3 hoodOffset{0, 2.3f, 1.4f};  // in the truck's frame
    float topHeight = 28;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    int cameraMode() const { return mode_; }
    void SetCameraMode(int mode);
    void ChangeCamera() { SetCameraMode((mode_ + 1) % ModeCount); }

    void SetTarget(CarController* car);
    CarController* target() const { return target_.get(); }

    bool cameraEnabled() const;
    void setCameraEnabled(bool on);

    // Places the camera for the current mode at once, without smoothing (after a respawn).
    void Snap();

private:
    void place(float dt, bool snap);
    void notifyHood(bool entering);
    ChaseViewFollower* chaseFollower() const;
    // Switches the chase follower on while it places the camera, off otherwise.
    void handOverChase(ChaseViewFollower* follower, bool toFollower);

    engine::Ref<CarController> target_;
    int mode_ = Chase;
    bool selfEnabled_ = true;  // when there is no camera component
    float yaw_ = 0, currentHeight_ = 0, usedDistance_ = 0;
    bool placed_ = false;
};

}  // namespace vehicle
